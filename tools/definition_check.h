// definition_check.h - vsldump --check: what a definition source lets
// through that no user can type, found by compiling it as vsdc does,
// silently, and asking the runtime's spelling analysis about each function.
#ifndef VOSKAR_DEFINITION_CHECK_H
#define VOSKAR_DEFINITION_CHECK_H

#include <cstdio>
#include <functional>
#include <string>

// One warning: the line of the source it is about and its message.
struct CheckWarning {
    long line;
    std::string message;
};

// Hand warn the warnings of the definition source read from source, in
// line order: a switch never selected (naming the line of the switch that
// takes its spellings), a switch reached only by part of its name or only
// in its NO form because its longer spellings read as a negation, a quoted
// text without its closing quote, a function named as an earlier one.
// vsdc's own diagnostics are not among them. Each function is checked as
// soon as its block is complete, so memory stays flat. False when a read
// of source failed (what was read before it has been checked). Throws
// std::bad_alloc when memory runs out.
bool check_definition(FILE *source, const std::function<void(const CheckWarning &)> &warn);

// vsldump --check [--strict] SOURCE... (argv[1] is "--check"): prints each
// warning as "FILE:LINE: warning: MESSAGE"; 0, or with --strict 1 when it
// warned; 2 for a source that cannot be read or wrong arguments (after the
// usage line), for no memory (after ?VSK06) and for lost output.
int check_command(const char *tool, int argc, char **argv);

#endif
