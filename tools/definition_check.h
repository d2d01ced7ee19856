// definition_check.h - vsldump --check: what a definition source lets
// through that no user can type, found by compiling it as vsdc does,
// silently, and asking the runtime's spelling analysis about each function.
#ifndef VOSKAR_DEFINITION_CHECK_H
#define VOSKAR_DEFINITION_CHECK_H

#include <string>
#include <string_view>
#include <vector>

// One warning: the line of the source it is about and its message.
struct CheckWarning {
    long line;
    std::string message;
};

// The warnings of source (the bytes of a definition source), in line
// order: a switch never selected (naming the line of the switch that takes
// its spellings), a switch reached only by part of its name or only in its
// NO form because its longer spellings read as a negation, a quoted text
// without its closing quote, a function named as an earlier one. vsdc's
// own diagnostics are not among them. Throws std::bad_alloc when memory
// runs out.
std::vector<CheckWarning> check_definition(std::string_view source);

// vsldump --check [--strict] SOURCE... (argv[1] is "--check"): prints each
// warning as "FILE:LINE: warning: MESSAGE"; 0, or with --strict 1 when it
// warned; 2 for a source that cannot be read or wrong arguments (after the
// usage line), for no memory (after ?VSK06) and for lost output.
int check_command(const char *tool, int argc, char **argv);

#endif
