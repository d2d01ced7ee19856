// fuzz_words - the word splitter of environment variables, response files
// and typed commands over any bytes: the first byte chooses a response
// file's text (odd) or a variable's (even), the rest is the text. The
// splitter must read nothing beyond the text (it gets a buffer of exactly
// its length), give the words, their lines and an unclosed quote exactly
// as a plain model of the rules does, and cut the text in place alike.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "words.h"

namespace {

struct Cut {
    std::vector<std::pair<std::string, unsigned long>> words;   // each with its line
    bool unclosed = false;
    unsigned long unclosed_line = 0;
    bool operator==(const Cut &other) const
    {
        return words == other.words && unclosed == other.unclosed &&
               unclosed_line == other.unclosed_line;
    }
};

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// The rules, line by line: the text ends at a NUL or 0x1A; a file's
// byte-order mark is skipped; lines end at LF, a CR right before it
// belonging to the line end; a file's line whose first non-blank is "!"
// is a comment; blanks separate words; a quoted part runs to the next
// quote, "" in it one quote, and must close on its line.
Cut model(std::string_view text, bool file)
{
    Cut cut;
    size_t end = text.find_first_of(std::string_view("\0\x1a", 2));
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    if (file && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    unsigned long line = 1;
    for (;;) {
        size_t lf = text.find('\n');
        std::string_view l = text.substr(0, lf);
        if (lf != std::string_view::npos && !l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        size_t first = l.find_first_not_of(" \t");
        if (!(file && first != std::string_view::npos && l[first] == '!')) {
            size_t i = 0;
            while (i < l.size()) {
                if (blank(l[i])) {
                    ++i;
                    continue;
                }
                std::string word;
                while (i < l.size() && !blank(l[i])) {
                    if (l[i] != '"') {
                        word += l[i++];
                        continue;
                    }
                    for (++i;;) {
                        if (i == l.size()) {
                            cut.unclosed = true;
                            cut.unclosed_line = line;
                            return cut;
                        }
                        if (l[i] != '"') {
                            word += l[i++];
                        } else if (i + 1 < l.size() && l[i + 1] == '"') {
                            word += '"';
                            i += 2;
                        } else {
                            ++i;
                            break;
                        }
                    }
                }
                cut.words.emplace_back(word, line);
            }
        }
        if (lf == std::string_view::npos)
            return cut;
        text.remove_prefix(lf + 1);
        ++line;
    }
}

// What the splitter gives for text[0..length), out its output buffer.
Cut split(const char *text, size_t length, bool file, char *out)
{
    Cut cut;
    WordCut w;
    size_t word_length;
    unsigned long line;
    WordResult result;
    vski_words_start(&w, text, length, file ? 1 : 0);
    while ((result = vski_next_word(&w, out, &word_length, &line)) == WORD_FOUND) {
        FUZZ_CHECK(out[word_length] == '\0');
        FUZZ_CHECK(w.at <= length);
        cut.words.emplace_back(std::string(out, word_length), line);
        out += word_length + 1;
    }
    if (result == WORD_UNCLOSED) {
        cut.unclosed = true;
        cut.unclosed_line = line;
    }
    return cut;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    bool file = (data[0] & 1) != 0;
    size_t length = size - 1;
    // Exactly the text, so that a read beyond it is caught.
    char *text = static_cast<char *>(std::malloc(length > 0 ? length : 1));
    char *out = static_cast<char *>(std::malloc(length + 1));
    char *in_place = static_cast<char *>(std::malloc(length + 1));
    FUZZ_CHECK(text != nullptr && out != nullptr && in_place != nullptr);
    if (length > 0) {
        std::memcpy(text, data + 1, length);
        std::memcpy(in_place, data + 1, length);
    }
    Cut expected = model(std::string_view(text, length), file);
    Cut got = split(text, length, file, out);
    FUZZ_CHECK(got == expected);
    FUZZ_CHECK(vski_text_length(text, length) <= length);
    Cut cut_in_place = split(in_place, length, file, in_place);
    FUZZ_CHECK(cut_in_place == expected);
    std::free(text);
    std::free(out);
    std::free(in_place);
    return 0;
}
