// spelling_runs.h - the spellings of one finding of vsldump --compare as
// one text (spelling_runs.cpp), shared by the switch and the command
// findings.
#ifndef VOSKAR_SPELLING_RUNS_H
#define VOSKAR_SPELLING_RUNS_H

#include <string>
#include <string_view>
#include <vector>

// The spellings (shortest first), each written after mark and separated by
// blanks; a run of five or more, each one character longer than the one
// before, as its first two, "..." and its last, or as its first three and
// "..." when it runs to whole (letters a-z folded; empty: never).
std::string spelling_runs(const std::vector<std::string> &spellings, std::string_view mark,
                          std::string_view whole);

#endif
