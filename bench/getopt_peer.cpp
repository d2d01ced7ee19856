// getopt_peer - the switch set's command line parsed by getopt_long:
// getopt_peer --TOKEN ... prints "NAME STATUS VALUE" per switch, as vsltry
// prints them for SWITCHES and the same tokens after "/".
#include <cstdio>

#include "getopt_side.h"

int main(int argc, char **argv)
{
    std::vector<bench::Outcome> outcomes;
    if (!bench::getopt_parse(argc, argv, outcomes))
        return 1;
    std::string lines = bench::outcome_lines(outcomes);
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
