// getopt_side.cpp - the getopt_long peer of the parser, over the switch set.
#include "getopt_side.h"

#include <getopt.h>

namespace bench {

// Turns the switch set into one getopt_long table, built on first use and kept, and replays each
// option found onto fresh outcomes. The returned number names the switch: switch 3 gives 3, its NO
// form 1003. The set must be chosen before the first parse and stay below 1000 switches.
static const int NEGATED = 1000;    // val of a NO<NAME> option: NEGATED + index

static const std::vector<option> &long_options()
{
    static std::vector<std::string> negations;
    static std::vector<option> options;
    if (!options.empty())
        return options;
    const std::vector<BenchSwitch> &set = switch_set();
    // The table keeps pointers into these strings; without the reserve, growth would move them and
    // leave earlier pointers dangling.
    negations.reserve(set.size());
    for (size_t i = 0; i < set.size(); ++i) {
        unsigned mode = set[i].flags & PF_VALUE;
        int has_arg = mode == VALUE_NONE       ? no_argument
                      : mode == VALUE_REQUIRED ? required_argument
                                               : optional_argument;
        options.push_back({set[i].name.c_str(), has_arg, nullptr, static_cast<int>(i)});
    }
    for (size_t i = 0; i < set.size(); ++i)
        if (set[i].flags & PF_NEGATABLE) {
            negations.push_back("NO" + set[i].name);
            options.push_back(
                {negations.back().c_str(), no_argument, nullptr, NEGATED + static_cast<int>(i)});
        }
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

bool getopt_parse(int argc, char **argv, std::vector<Outcome> &outcomes)
{
    const option *options = long_options().data();
    outcomes = initial_outcomes();
    optind = 0;                     // start afresh, whatever an earlier parse left
    opterr = 1;
    int c;
    while ((c = getopt_long(argc, argv, "", options, nullptr)) != -1) {
        // Plain indices share this range with ':' (58) and '?' (63), so the set may hold at most
        // 58 switches.
        if (c == '?' || c == ':')
            return false;
        if (c >= NEGATED)
            apply_switch(outcomes, static_cast<size_t>(c - NEGATED), true, nullptr);
        else
            apply_switch(outcomes, static_cast<size_t>(c), false, optarg);
    }
    return optind == argc;
}

} // namespace bench
