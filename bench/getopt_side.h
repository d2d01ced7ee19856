// getopt_side.h - the switch set parsed by getopt_long: each switch a long
// option, each negatable one also NO<NAME>, values after "=".
#ifndef VOSKAR_BENCH_GETOPT_SIDE_H
#define VOSKAR_BENCH_GETOPT_SIDE_H

#include <vector>

#include "switch_set.h"

namespace bench {

// Parse argv[1..argc-1] ("--TOKEN" each) with getopt_long into outcomes,
// which it starts from initial_outcomes(); false when getopt_long refuses a
// token or finds an operand.
bool getopt_parse(int argc, char **argv, std::vector<Outcome> &outcomes);

} // namespace bench

#endif
