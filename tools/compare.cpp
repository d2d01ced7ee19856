// compare.cpp - the findings of vsldump --compare: every spelling of a
// function read by the old and the new definition alike, through the
// runtime's own switch resolution, and the parameters and keywords that
// changed beside them.
#include "compare.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include <voskar/params.h>

#include "function_names.h"
#include "letter_case.h"
#include "spelling_runs.h"
#include "token_reading.h"

using Records = std::vector<LibraryRecord>;

namespace {

// What sets one group of token findings apart: the reading (of OLD when it
// breaks, of NEW when it is newly accepted), the form, and what NEW does.
struct GroupKey {
    bool breaking;
    size_t record;              // the reading's switch in its function's list
    bool negated, value;
    int code;                   // NEW's code when it breaks
    std::ptrdiff_t new_record;  // NEW's reading, when it selects a switch
    bool new_negated;
    std::vector<const LibraryRecord *> others;     // ?VSK07: the other switches
    auto operator<=>(const GroupKey &) const = default;
};

// The token findings of one reading, form and outcome.
struct Group {
    bool breaking;
    size_t order;               // the reading's switch in its function's list
    bool negated, value;
    const LibraryRecord *record;
    std::string reading, outcome;
    std::vector<std::string> spellings;     // the tokens, without "/"
};

} // namespace

static std::string_view field(const char *bytes, size_t size)
{
    return std::string_view(bytes, strnlen(bytes, size));
}

static std::string_view name_of(const LibraryRecord &r)
{
    return field(r.name, sizeof r.name);
}

// Call spell(texts, values, count) for every spelling of a function, in
// runs of count that one buffer holds: every non-empty beginning of every
// switch name of both definitions that holds no "/", NO followed by each,
// each without and with a value ("=x"), and the empty name with a value
// alone.
template <class Spell>
static void for_each_token(const Records &a, const Records &b, Spell spell)
{
    std::vector<std::string_view> names;
    names.reserve(a.size() + b.size());
    for (const Records *records : {&a, &b})
        for (const LibraryRecord &r : *records)
            if (r.flags & PF_SWITCH) {
                std::string_view name = name_of(r);
                names.push_back(name.substr(0, std::min(name.size(), name.find('/'))));
            }
    // In sorted order a beginning two names share is met at the first.
    std::sort(names.begin(), names.end());
    bool some_no = std::any_of(names.begin(), names.end(),
                               [](std::string_view n) { return n.substr(0, 2) == "NO"; });
    auto is_beginning = [&names, some_no](std::string_view text) {
        if (!some_no)                           // only a name beginning with NO can be
            return false;
        auto at = std::lower_bound(names.begin(), names.end(), text);
        return at != names.end() && at->substr(0, text.size()) == text;
    };
    // "NO", a beginning, "=x": the four spellings of the beginning in one.
    char text[2 + VSL_RECORD_NAME_SIZE + 2] = {'N', 'O'};
    static const bool values[4] = {false, true, false, true};
    std::string_view alone[1] = {"=x"};
    spell(alone, values + 1, 1);
    for (size_t i = 0; i < names.size(); ++i) {
        std::string_view name = names[i];
        size_t shared = 0;
        if (i > 0)
            while (shared < name.size() && shared < names[i - 1].size() &&
                   name[shared] == names[i - 1][shared])
                ++shared;
        for (size_t n = shared + 1; n <= name.size(); ++n) {
            std::memcpy(text + 2, name.data(), n);
            std::memcpy(text + 2 + n, "=x", 2);
            std::string_view four[4] = {{text + 2, n}, {text + 2, n + 2}, {text, n + 2},
                                        {text, n + 4}};
            // NO and it, a beginning itself, is spelled there.
            spell(four, values, is_beginning(four[2]) ? 2 : 4);
        }
    }
}

// READING: NAME or "negation of NAME", and " with a value" for the
// spellings typed with one.
static std::string reading_text(const Reading &r, bool value)
{
    std::string text = r.negated ? "negation of " : "";
    text += name_of(*r.record);
    if (value)
        text += " with a value";
    return text;
}

// The other switches an ambiguous token of NEW abbreviates: all but the
// one OLD read it as.
static std::vector<const LibraryRecord *> others(std::string_view token, const Reading &old_reading,
                                                 SwitchReader &new_reader)
{
    std::vector<const LibraryRecord *> found = abbreviated(new_reader, token);
    std::erase_if(found, [&old_reading](const LibraryRecord *r) {
        return same_folded(name_of(*r), name_of(*old_reading.record));
    });
    return found;
}

// What NEW makes of the spellings that OLD reads otherwise.
static std::string outcome(const Reading &new_reading, bool value,
                           const std::vector<const LibraryRecord *> &ambiguous_with)
{
    if (new_reading.code == 0)
        return "now read as " + reading_text(new_reading, value);
    if (new_reading.code != VSK_AMBIGUOUS_SWITCH) {
        char text[32];
        std::snprintf(text, sizeof text, "now refused: ?VSK%02d", new_reading.code);
        return text;
    }
    std::string text = "now ambiguous with ";
    for (size_t i = 0; i < ambiguous_with.size(); ++i) {
        text += i > 0 ? ", " : "";
        text += name_of(*ambiguous_with[i]);
    }
    return text;
}

static bool shorter(const std::string &a, const std::string &b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// SPELLINGS: shortest first, runs shortened as spelling_runs does, up to
// the whole spelling (the name, after NO for a negation) typed without a
// value.
static std::string spellings_text(const Group &g)
{
    std::string whole = g.negated ? "NO" : "";
    whole += name_of(*g.record);
    return spelling_runs(g.spellings, "/", g.value ? std::string_view() : std::string_view(whole));
}

// One finding of function: its pieces after "F: ".
template <class... Pieces>
static void add_line(Comparison &out, bool breaking, std::string_view function,
                     const Pieces &...pieces)
{
    out.lines += breaking ? "! " : "  ";
    out.lines += function;
    out.lines += ": ";
    (out.lines += ... += pieces);
    out.lines += '\n';
    ++(breaking ? out.breaking : out.other);
}

// A record's kind and name with the letters a-z folded: what pairs a
// record of OLD with one of NEW.
using PairingKey = std::array<char, 1 + VSL_RECORD_NAME_SIZE>;

static PairingKey pairing_key(const LibraryRecord &r)
{
    PairingKey key{};
    key[0] = (r.flags & PF_SWITCH) ? '/' : '$';
    std::string_view name = name_of(r);
    for (size_t i = 0; i < name.size(); ++i)
        key[1 + i] = vski_fold_letter(name[i]);
    return key;
}

// For each record of OLD, the index of its namesake of the same kind in
// NEW, or -1: the k-th record of a name in OLD is paired with the k-th of
// that name in NEW.
static std::vector<long> pairs(const Records &from, const Records &to)
{
    std::vector<std::pair<PairingKey, long>> waiting;   // by name, then list order
    waiting.reserve(to.size());
    for (size_t j = 0; j < to.size(); ++j)
        waiting.emplace_back(pairing_key(to[j]), static_cast<long>(j));
    std::sort(waiting.begin(), waiting.end());
    std::vector<long> partner(from.size(), -1);
    std::vector<bool> taken(to.size(), false);
    for (size_t i = 0; i < from.size(); ++i) {
        PairingKey key = pairing_key(from[i]);
        auto at = std::lower_bound(waiting.begin(), waiting.end(), std::pair{key, -1L});
        while (at != waiting.end() && at->first == key && taken[static_cast<size_t>(at->second)])
            ++at;
        if (at != waiting.end() && at->first == key) {
            partner[i] = at->second;
            taken[static_cast<size_t>(at->second)] = true;
        }
    }
    return partner;
}

// The token findings of one function, read by old_reader and new_reader
// (loaded here with its records); partner[i] is the namesake in NEW of
// OLD's record i (or -1), and reached[i] tells whether a token OLD accepts
// selects that record.
static void compare_tokens(std::string_view function, const Records &old_records,
                           const Records &new_records, const std::vector<long> &partner,
                           SwitchReader &old_reader, SwitchReader &new_reader,
                           std::vector<bool> &reached, Comparison &out)
{
    load_switches(old_reader, old_records);
    load_switches(new_reader, new_records);
    std::vector<Group> groups;
    std::map<GroupKey, size_t> group_of;
    struct Recent {
        const GroupKey *key = nullptr;
        const size_t *group = nullptr;
    } recent[4];
    Reading old_readings[4], new_readings[4];
    auto compare_token = [&](std::string_view token, bool value, const Reading &old_reading,
                             const Reading &new_reading) {
        if (old_reading.code == 0)
            reached[static_cast<size_t>(old_reading.record - old_records.data())] = true;
        if (old_reading.code != 0 && new_reading.code != 0)
            return;                             // refused before and after
        if (old_reading.code == 0 && new_reading.code == 0 &&
            old_reading.negated == new_reading.negated &&
            partner[static_cast<size_t>(old_reading.record - old_records.data())] ==
                new_reading.record - new_records.data())
            return;                             // the same switch, the same way
        bool breaking = old_reading.code == 0;
        const Reading &r = breaking ? old_reading : new_reading;
        const Records &records = breaking ? old_records : new_records;
        GroupKey key = {breaking, static_cast<size_t>(r.record - records.data()), r.negated,
                        value, 0, -1, false, {}};
        if (breaking) {
            key.code = new_reading.code;
            if (new_reading.code == 0) {
                key.new_record = new_reading.record - new_records.data();
                key.new_negated = new_reading.negated;
            } else if (new_reading.code == VSK_AMBIGUOUS_SWITCH) {
                key.others = others(token, old_reading, new_reader);
            }
        }
        // The next beginning of a name mostly finds what the one before did,
        // in each of the four forms.
        Recent &hint = recent[(value ? 1u : 0u) + (r.negated ? 2u : 0u)];
        if (hint.group == nullptr || !(*hint.key == key)) {
            auto [at, added] = group_of.try_emplace(std::move(key), groups.size());
            if (added)
                groups.push_back({breaking, at->first.record, r.negated, value, r.record,
                                  reading_text(r, value),
                                  breaking ? outcome(new_reading, value, at->first.others)
                                           : "now accepted",
                                  {}});
            hint = {&at->first, &at->second};
        }
        groups[*hint.group].spellings.emplace_back(token);
    };
    for_each_token(old_records, new_records,
                   [&](const std::string_view *tokens, const bool *values, size_t count) {
                       read_tokens_twice(old_reader, new_reader, tokens, count, old_readings,
                                         new_readings);
                       for (size_t k = 0; k < count; ++k)
                           compare_token(tokens[k], values[k], old_readings[k], new_readings[k]);
                   });
    for (Group &g : groups)
        std::sort(g.spellings.begin(), g.spellings.end(), shorter);
    std::sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
        if (a.breaking != b.breaking)
            return a.breaking;
        if (a.order != b.order)
            return a.order < b.order;
        if (a.negated != b.negated)
            return !a.negated;
        if (a.value != b.value)
            return !a.value;
        return shorter(a.spellings[0], b.spellings[0]);
    });
    for (const Group &g : groups)
        add_line(out, g.breaking, function, spellings_text(g) + " (" + g.reading + ") " + g.outcome);
}

// The HELP text of record i of f ("" for none).
static std::string_view help_of(const LibraryFunction &f, size_t i)
{
    return i < f.help.size() ? std::string_view(f.help[i]) : std::string_view();
}

// Whether two functions' records have the same HELP texts.
static bool same_help(const LibraryFunction &a, const LibraryFunction &b)
{
    for (size_t i = 0; i < a.records.size() || i < b.records.size(); ++i)
        if (help_of(a, i) != help_of(b, i))
            return false;
    return true;
}

// A parameter that the parse prompts for when a command line leaves it out.
static bool prompted(const LibraryRecord &r)
{
    return !(r.flags & PF_SWITCH) && (r.flags & PF_REQUIRED) &&
           (r.flags & PF_DEFAULT) == DEFAULT_NONE;
}

// The keywords that give a record's flags, in the order a source line
// writes them.
static std::vector<std::string_view> keywords_of(const LibraryRecord &r)
{
    std::vector<std::string_view> keywords;
    unsigned value = r.flags & PF_VALUE, default_mode = r.flags & PF_DEFAULT;
    if (r.flags & PF_SWITCH) {
        if (r.flags & PF_NEGATABLE)
            keywords.push_back("NEGATABLE");
        if (value != VALUE_NONE)
            keywords.push_back("VALUE");
        if (value == VALUE_REQUIRED)
            keywords.push_back("REQUIRED");
        if (default_mode == DEFAULT_ON)
            keywords.push_back("DEFAULT");
        if (default_mode == DEFAULT_STRING)
            keywords.push_back("DEFAULT=");
    } else {
        if (default_mode != DEFAULT_NONE)
            keywords.push_back("DEFAULT=");
        if (r.flags & PF_REQUIRED)
            keywords.push_back("REQUIRED");
    }
    return keywords;
}

// FLAGS: the keywords joined by ";", or "plain" for none.
static std::string flags_text(const std::vector<std::string_view> &keywords)
{
    std::string text;
    for (std::string_view k : keywords) {
        if (!text.empty())
            text += ';';
        text += k;
    }
    return text.empty() ? "plain" : text;
}

// The parameters gone or newly prompted for, then every other change.
static void compare_records(std::string_view function, const LibraryFunction &old_function,
                            const LibraryFunction &new_function,
                            const std::vector<long> &old_partner,
                            const std::vector<bool> &reached, Comparison &out)
{
    const Records &old_records = old_function.records, &new_records = new_function.records;
    std::vector<long> new_partner(new_records.size(), -1);
    for (size_t i = 0; i < old_records.size(); ++i)
        if (old_partner[i] >= 0)
            new_partner[static_cast<size_t>(old_partner[i])] = static_cast<long>(i);
    for (size_t i = 0; i < old_records.size(); ++i) {
        const LibraryRecord &r = old_records[i];
        if (r.flags & PF_SWITCH)
            continue;
        if (old_partner[i] < 0)
            add_line(out, true, function, name_of(r), " removed");
        else if (prompted(new_records[static_cast<size_t>(old_partner[i])]) && !prompted(r))
            add_line(out, true, function, name_of(r), " must now be given");
    }
    for (size_t j = 0; j < new_records.size(); ++j)
        if (new_partner[j] < 0 && prompted(new_records[j]))
            add_line(out, true, function, name_of(new_records[j]), " must now be given");

    for (size_t i = 0; i < old_records.size(); ++i) {
        const LibraryRecord &r = old_records[i];
        bool is_switch = (r.flags & PF_SWITCH) != 0;
        std::string_view name = name_of(r);
        if (old_partner[i] < 0) {
            if (is_switch && !reached[i])
                add_line(out, false, function, "/", name, " removed");
            continue;
        }
        const LibraryRecord &n = new_records[static_cast<size_t>(old_partner[i])];
        if (r.flags != n.flags) {
            std::vector<std::string_view> now = keywords_of(n);
            if (keywords_of(r) != now)
                add_line(out, false, function, is_switch ? "switch " : "parameter ", name, " now ",
                         flags_text(now));
        }
        if (field(r.default_text, sizeof r.default_text) != field(n.default_text, sizeof n.default_text))
            add_line(out, false, function, name, " default changed");
        if (field(r.prompt, sizeof r.prompt) != field(n.prompt, sizeof n.prompt))
            add_line(out, false, function, name, " prompt changed");
        if (help_of(old_function, i) != help_of(new_function, static_cast<size_t>(old_partner[i])))
            add_line(out, false, function, name, " help changed");
    }
    for (size_t j = 0; j < new_records.size(); ++j)
        if (new_partner[j] < 0)
            add_line(out, false, function, (new_records[j].flags & PF_SWITCH) ? "/" : "",
                     name_of(new_records[j]), " added");
}

void compare_libraries(const std::vector<LibraryFunction> &old_library,
                       const std::vector<LibraryFunction> &new_library, Comparison &out)
{
    FunctionNames old_names, new_names;
    SwitchReader old_reader({}), new_reader({});       // loaded for each function
    for (size_t i = 0; i < old_library.size(); ++i)
        add_name(old_names, old_library[i].name.c_str(), i);
    for (size_t j = 0; j < new_library.size(); ++j)
        add_name(new_names, new_library[j].name.c_str(), j);
    for (const LibraryFunction &f : old_library) {
        long now = find_name(new_names, f.name.c_str());
        if (now < 0) {
            add_line(out, true, f.name, "function removed");
            continue;
        }
        const LibraryFunction &n = new_library[static_cast<size_t>(now)];
        const Records &old_records = f.records, &new_records = n.records;
        bool same_records = old_records.size() == new_records.size() &&
                            (old_records.empty() ||
                             std::memcmp(old_records.data(), new_records.data(),
                                         old_records.size() * sizeof(LibraryRecord)) == 0);
        if (!same_records || !same_help(f, n)) {    // the same bytes read every token alike
            std::vector<long> partner = pairs(old_records, new_records);
            std::vector<bool> reached(old_records.size(), false);
            if (!same_records)
                compare_tokens(f.name, old_records, new_records, partner, old_reader, new_reader,
                               reached, out);
            compare_records(f.name, f, n, partner, reached, out);
        }
        if (f.descriptions != n.descriptions)
            add_line(out, false, f.name, "description changed");
    }
    for (const LibraryFunction &f : new_library)
        if (find_name(old_names, f.name.c_str()) < 0)
            add_line(out, false, f.name, "function added");
}
