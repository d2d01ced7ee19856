// switch_set.h - the 50 switches and the command-line tokens that the parser
// and its getopt_long peer are compared on, and the deterministic generator
// that the benchmark programs share.
#ifndef VOSKAR_BENCH_SWITCH_SET_H
#define VOSKAR_BENCH_SWITCH_SET_H

#include <cstdint>
#include <string>
#include <vector>

#include <voskar/params.h>

namespace bench {

// splitmix64: the same numbers on every host for the same seed.
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from 0 to n - 1 (n > 0).
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }
};

// One switch of the set: its name, its flags and its default text ("~" for
// none), as a definition source declares it.
struct BenchSwitch {
    std::string name;
    ParamFlags flags;
    std::string default_text;
    size_t shortest;            // the shortest abbreviation that selects it alone
};

// Which switches the programs compare on: the 50 common names of a
// program's switches, or 50 names of nine characters that share their
// first letters in groups, as the switches of larger programs do.
enum SwitchSetKind { COMMON_NAMES, SHARED_LEADING_LETTERS };

// Choose the set, before anything below is called (COMMON_NAMES otherwise).
void choose_switch_set(SwitchSetKind kind);

// The 50 switches, in list order. No name is the beginning of another and
// none begins with N, so every abbreviation below selects one switch under
// the parser's rules and under getopt_long's (with NONAME as the long option
// of a negation).
const std::vector<BenchSwitch> &switch_set();

// The function of the set as definition source, named SWITCHES.
std::string switch_set_source();

// count tokens as typed after "/" (or "--"): abbreviations of at least the
// shortest unique length, NO forms of negatable switches, "=value" where a
// value is required and often where it is allowed; upper case.
std::vector<std::string> switch_tokens(size_t count, uint64_t seed);

// The parser's result for one record, mirrored by the getopt_long peer.
struct Outcome {
    ParamStatus status;
    const char *value;
};

// The statuses before any token, as the parser sets them.
std::vector<Outcome> initial_outcomes();

// Apply one matched switch the way the parser does: negated, or with the
// value text (null for none).
void apply_switch(std::vector<Outcome> &outcomes, size_t index, bool negated, const char *value);

// "NAME STATUS VALUE" lines, as vsltry prints them.
std::string outcome_lines(const std::vector<Outcome> &outcomes);

} // namespace bench

#endif
