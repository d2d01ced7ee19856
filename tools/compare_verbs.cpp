// compare_verbs.cpp - vsldump --compare --verbs: every word that chooses a
// function of the old library (each beginning of its name as stored, up to
// a "/") must choose the function of the same name in the new one, as the
// runtime's own choice of commands decides.
#include "compare.h"

#include <algorithm>
#include <map>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "spelling_runs.h"
#include "token_reading.h"
#include "verbs.h"

namespace {

// The functions' names as the runtime's choice sees them.
class Verbs {
public:
    explicit Verbs(const std::vector<LibraryFunction> &library)
    {
        vski_verb_list_start(&list_, 0, nullptr, 0);
        for (const LibraryFunction &f : library)
            if (!vski_add_verb(&list_, f.name.c_str())) {
                vski_free_verbs(&list_);
                throw std::bad_alloc();
            }
    }
    ~Verbs() { vski_free_verbs(&list_); }
    Verbs(const Verbs &) = delete;
    Verbs &operator=(const Verbs &) = delete;

    // The name word chooses (as stored), or none: then *match says why.
    std::string choose(std::string_view word, Match *match) const
    {
        VerbChoice choice;
        *match = vski_choose_verb(&list_, word.data(), word.size(), &choice);
        return *match == MATCH_ONE ? std::string(choice.name) : std::string();
    }

private:
    VerbList list_;
};

// Whether name begins with word, letters a-z folded.
bool begins(std::string_view name, std::string_view word)
{
    if (word.size() > name.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (vski_fold_letter(name[i]) != vski_fold_letter(word[i]))
            return false;
    return true;
}

// One line's findings: the reading, what the new library makes of it, and
// the spellings, in the order first met.
struct Finding {
    bool breaking;
    std::string reading;        // the name chosen (old, or new when accepted)
    std::string outcome;
    std::vector<std::string> spellings;
};

// What the new library makes of word, which the old one read as name.
std::string outcome(const std::string &word, const std::string &name, const Verbs &now,
                    const std::vector<LibraryFunction> &new_library)
{
    Match match;
    std::string chosen = now.choose(word, &match);
    if (match == MATCH_ONE)
        return same_folded(chosen, name) ? std::string() : "now chooses " + chosen;
    if (match == MATCH_NONE)
        return "now refused: ?VSK18";
    std::string text = "now ambiguous with ";
    bool first = true;
    for (const LibraryFunction &f : new_library)
        if (begins(f.name, word) && !same_folded(f.name, name)) {
            text += first ? "" : ", ";
            text += f.name;
            first = false;
        }
    return text;
}

} // namespace

void compare_verbs(const std::vector<LibraryFunction> &old_library,
                   const std::vector<LibraryFunction> &new_library, Comparison &out)
{
    Verbs before(old_library), now(new_library);
    std::vector<Finding> findings;
    std::map<std::pair<std::string, std::string>, size_t> found;    // reading, outcome
    std::set<std::string> seen;
    for (const LibraryFunction &f : old_library) {
        for (size_t n = 1; n <= f.name.size() && f.name[n - 1] != '/'; ++n) {
            std::string word = f.name.substr(0, n);
            if (word == "-" || !seen.insert(word).second)
                continue;
            Match match;
            std::string reading = before.choose(word, &match), result;
            bool breaking = match == MATCH_ONE;
            if (breaking) {
                result = outcome(word, reading, now, new_library);
            } else {
                reading = now.choose(word, &match);
                if (match == MATCH_ONE)
                    result = "now accepted";
            }
            if (result.empty())
                continue;
            auto [at, added] = found.try_emplace({reading, result}, findings.size());
            if (added)
                findings.push_back({breaking, reading, result, {}});
            findings[at->second].spellings.push_back(word);
        }
    }
    for (Finding &f : findings) {
        std::stable_sort(f.spellings.begin(), f.spellings.end(),
                         [](const std::string &a, const std::string &b) {
                             return a.size() < b.size();
                         });
        out.lines += f.breaking ? "! " : "  ";
        out.lines += spelling_runs(f.spellings, "", f.reading);
        out.lines += " (" + f.reading + ") " + f.outcome + "\n";
        ++(f.breaking ? out.breaking : out.other);
    }
}
