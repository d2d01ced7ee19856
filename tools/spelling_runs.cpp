// spelling_runs.cpp - a finding's spellings as vsldump --compare writes
// them: "/O /OU ... /OUTPUT=x", "/NOV /NOVE /NOVER ...", "S SH".
#include "spelling_runs.h"

#include "token_reading.h"

// Splits the list in one pass into runs of steadily growing length and appends each, in full or
// shortened, to one text; an empty list gives an empty text.
std::string spelling_runs(const std::vector<std::string> &s, std::string_view mark,
                          std::string_view whole)
{
    std::string text;
    auto add = [&text, mark](std::string_view piece, bool marked) {
        text += text.empty() ? "" : " ";
        if (marked)
            text += mark;
        text += piece;
    };
    for (size_t start = 0, end; start < s.size(); start = end) {
        end = start + 1;
        // Only lengths are compared, not letters: lengths 2, 3, 4, 6 give a run of three and a run
        // of one.
        while (end < s.size() && s[end].size() == s[end - 1].size() + 1)
            ++end;
        // Both shortened forms take four pieces, "..." included, so a run of four would get no
        // shorter.
        if (end - start < 5) {
            for (size_t i = start; i < end; ++i)
                add(s[i], true);
        } else if (!whole.empty() && same_folded(s[end - 1], whole)) {
            add(s[start], true), add(s[start + 1], true), add(s[start + 2], true);
            add("...", false);
        } else {
            add(s[start], true), add(s[start + 1], true), add("...", false);
            add(s[end - 1], true);
        }
    }
    return text;
}
