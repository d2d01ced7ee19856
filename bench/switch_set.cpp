// switch_set.cpp - the switch set, its tokens and the parser's outcome rules
// as the getopt_long peer mirrors them.
#include "switch_set.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

// Builds a fixed list of 50 switches and derives from it what a comparison run needs: definition
// source, random tokens and expected outcomes. The first call of switch_set fills the list from
// the chosen kind, works out the shortest unique abbreviation of each name and keeps the result
// for the other functions. Outcomes lie in a vector parallel to the list, so an index means the
// same switch in both: initial_outcomes gives the state before the first token, apply_switch
// changes one entry for a matched token, and outcome_lines prints them.
static const char *const switch_names[50] = {
    "ALL",     "APPEND",    "ASCII",    "BACKUP",  "BINARY",   "BRIEF",   "CHECK",
    "COLUMNS", "CONFIRM",   "COPIES",   "DATE",    "DEBUG",    "DELETE",  "DIRECTORY",
    "ECHO",    "EXCLUDE",   "FORMAT",   "FULL",    "GROUP",    "HEADER",  "IDENTIFY",
    "INCLUDE", "INPUT",     "KEEP",     "LABEL",   "LENGTH",   "LIST",    "LOG",
    "MARGIN",  "MODE",      "OUTPUT",   "OWNER",   "PAGE",     "PRINTER", "PROTECT",
    "QUERY",   "QUIET",     "RECORD",   "REPLACE", "SINCE",    "SIZE",    "SORT",
    "SPACING", "TAB",       "TRUNCATE", "UPDATE",  "VERBOSE",  "VERSION", "WIDTH",
    "ZERO"};

// Ten stems of five letters, some sharing their first letters too, and
// five endings that part the names of a stem at their sixth letter.
static const char *const shared_stems[10] = {"PRINT", "PRESE", "PROCE", "COMPR", "COMPA",
                                             "DISPL", "DISTR", "SELEC", "TRANS", "VERIF"};
static const char *const shared_endings[5] = {"ALPH", "BETA", "GAMM", "DELT", "EPSI"};

static SwitchSetKind chosen_kind = COMMON_NAMES;

void choose_switch_set(SwitchSetKind kind)
{
    chosen_kind = kind;
}

static std::string switch_name(size_t i)
{
    if (chosen_kind == COMMON_NAMES)
        return switch_names[i];
    // Each stem takes the five endings in turn: i = 7 gives stem 7 / 5 = 1 and ending 7 % 5 = 2,
    // so PRESEGAMM.
    return std::string(shared_stems[i / 5]) + shared_endings[i % 5];
}

// Flags by position, so that every kind of switch occurs; the one kind
// with a default text has "Text".
static ParamFlags switch_flags(size_t i)
{
    // With 50 switches the first kind occurs eight times and the other six seven times each.
    switch (i % 7) {
    case 0: return PF_SWITCH;
    case 1: return PF_SWITCH | PF_NEGATABLE;
    case 2: return PF_SWITCH | VALUE_OPTIONAL;
    case 3: return PF_SWITCH | VALUE_REQUIRED | PF_NEGATABLE;
    case 4: return PF_SWITCH | PF_NEGATABLE | VALUE_OPTIONAL | DEFAULT_STRING;
    case 5: return PF_SWITCH | PF_NEGATABLE | DEFAULT_ON;
    default: return PF_SWITCH | VALUE_REQUIRED | DEFAULT_ON;
    }
}

static bool begins_with(const std::string &name, const std::string &prefix)
{
    // For a name shorter than prefix, compare looks at the whole name and finds it unequal, so the
    // result is false.
    return name.compare(0, prefix.size(), prefix) == 0 && name.size() >= prefix.size();
}

const std::vector<BenchSwitch> &switch_set()
{
    // Filled once and not changed after that, so a later choose_switch_set has no effect, and text
    // pointers taken from the set stay valid for the rest of the run.
    static std::vector<BenchSwitch> set;
    if (!set.empty())
        return set;
    for (size_t i = 0; i < 50; ++i) {
        BenchSwitch s;
        s.name = switch_name(i);
        s.flags = switch_flags(i);
        s.default_text = (s.flags & PF_DEFAULT) == DEFAULT_STRING ? "Text" : "~";
        s.shortest = 0;
        set.push_back(s);
    }
    for (size_t i = 0; i < set.size(); ++i) {
        // Tries longer and longer beginnings until no other name shares one. Among the common
        // names VERBOSE gets 4, since VER also begins VERSION; a name of the shared kind gets 6,
        // since its first five letters are its stem's.
        for (size_t length = 1; length <= set[i].name.size() && set[i].shortest == 0; ++length) {
            std::string prefix = set[i].name.substr(0, length);
            bool alone = true;
            for (size_t j = 0; j < set.size(); ++j)
                if (j != i && begins_with(set[j].name, prefix))
                    alone = false;
            if (alone)
                set[i].shortest = length;
        }
        // The length is still 0 when the whole name begins another one, as LOG would beside LOGIN.
        // A name starting with N could be confused with a NO form.
        if (set[i].shortest == 0 || set[i].name[0] == 'N') {
            std::fprintf(stderr, "switch set: %s cannot be selected alone\n", set[i].name.c_str());
            std::abort();
        }
    }
    return set;
}

std::string switch_set_source()
{
    std::string source = "! The switches of the parser comparison.\n:SWITCHES\n";
    // BACKUP, at position 3, becomes /BACKUP;NEGATABLE;VALUE;REQUIRED, and CHECK, at position 6,
    // becomes /CHECK;VALUE;REQUIRED;DEFAULT.
    for (const BenchSwitch &s : switch_set()) {
        source += "/" + s.name;
        if (s.flags & PF_NEGATABLE)
            source += ";NEGATABLE";
        if ((s.flags & PF_VALUE) != VALUE_NONE)
            source += ";VALUE";
        if ((s.flags & PF_VALUE) == VALUE_REQUIRED)
            source += ";REQUIRED";
        if ((s.flags & PF_DEFAULT) == DEFAULT_ON)
            source += ";DEFAULT";
        if ((s.flags & PF_DEFAULT) == DEFAULT_STRING)
            source += ";DEFAULT=\"" + s.default_text + "\"";
        source += "\n";
    }
    return source + ":(END)\n";
}

std::vector<std::string> switch_tokens(size_t count, uint64_t seed)
{
    const std::vector<BenchSwitch> &set = switch_set();
    Random random(seed);
    std::vector<std::string> tokens;
    tokens.reserve(count);
    for (size_t n = 0; n < count; ++n) {
        const BenchSwitch &s = set[random.below(static_cast<unsigned>(set.size()))];
        // The draw is made for negatable switches only. All draws come from one sequence, so
        // adding, dropping or reordering one changes the tokens a seed gives.
        bool negated = (s.flags & PF_NEGATABLE) && random.chance(25);
        // The + 1 lets the full name occur: VERBOSE has 7 letters and a shortest of 4, so below(4)
        // adds 0 to 3 and the length is 4 to 7.
        size_t length =
            s.shortest + random.below(static_cast<unsigned>(s.name.size() - s.shortest + 1));
        std::string token = (negated ? "NO" : "") + s.name.substr(0, length);
        unsigned mode = s.flags & PF_VALUE;
        // A negated token carries no value even where one is required: NOBACKUP stands alone,
        // while BACKUP gets one from =V0 to =V99999.
        if (!negated && (mode == VALUE_REQUIRED || (mode == VALUE_OPTIONAL && random.chance(50))))
            token += "=V" + std::to_string(random.below(100000));
        tokens.push_back(token);
    }
    return tokens;
}

std::vector<Outcome> initial_outcomes()
{
    std::vector<Outcome> outcomes;
    for (const BenchSwitch &s : switch_set()) {
        unsigned mode = s.flags & PF_DEFAULT;
        Outcome o = {ST_ABSENT, nullptr};
        // A switch that is on by default but requires a value starts with the default-value status
        // and no text: CHECK gets null, where BINARY gets "Text".
        if (mode == DEFAULT_STRING ||
            (mode == DEFAULT_ON && (s.flags & PF_VALUE) == VALUE_REQUIRED))
            o = {ST_DEFAULT_VALUE, s.default_text == "~" ? nullptr : s.default_text.c_str()};
        else if (mode == DEFAULT_ON)
            o.status = ST_DEFAULT_ON;
        outcomes.push_back(o);
    }
    return outcomes;
}

// The value pointer is stored, not copied, so its text must live as long as the outcomes are read.
void apply_switch(std::vector<Outcome> &outcomes, size_t index, bool negated, const char *value)
{
    const BenchSwitch &s = switch_set()[index];
    Outcome &o = outcomes[index];
    // Negation is tested first and drops any earlier value. A bare switch with a default text
    // returns to that text, so NOBINARY followed by BINARY ends with "Text"; for other bare
    // switches only the status changes.
    if (negated)
        o = {ST_NEGATED, nullptr};
    else if (value != nullptr)
        o = {ST_GIVEN_VALUE, value};
    else if ((s.flags & PF_DEFAULT) == DEFAULT_STRING)
        o = {ST_DEFAULT_VALUE, s.default_text.c_str()};
    else
        o.status = ST_GIVEN;
}

std::string outcome_lines(const std::vector<Outcome> &outcomes)
{
    // Indexed by the numeric status, so the order here must match the values of ParamStatus.
    static const char *const names[] = {"ST_ABSENT",        "ST_DEFAULT_ON",  "ST_GIVEN",
                                        "ST_DEFAULT_VALUE", "ST_GIVEN_VALUE", "ST_NEGATED"};
    std::string lines;
    for (size_t i = 0; i < outcomes.size(); ++i) {
        lines += switch_set()[i].name;
        lines += ' ';
        lines += names[outcomes[i].status];
        if (outcomes[i].value == nullptr) {
            lines += " null\n";
        } else {
            lines += " \"";
            lines += outcomes[i].value;
            lines += "\"\n";
        }
    }
    return lines;
}

} // namespace bench
