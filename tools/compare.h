// compare.h - vsldump --compare OLD NEW: whether every command line an old
// library accepts is read the same way by a new one.
#ifndef VOSKAR_COMPARE_H
#define VOSKAR_COMPARE_H

#include <string>
#include <vector>

#include <voskar/library_file.h>

// One function of a library: the first block of its name.
struct LibraryFunction {
    std::string name;                   // as stored
    std::vector<LibraryRecord> records;
    std::vector<std::string> help;      // each record's HELP text ("" for none)
    std::vector<std::string> descriptions;     // its description lines, in order
};

// What the comparison found: its lines, each with its line feed, breaking
// ones beginning "! " and the others two blanks.
struct Comparison {
    std::string lines;
    unsigned long breaking = 0, other = 0;
};

// Compare the functions of old_library with those of new_library (each the
// first block of its name, in file order) and append the findings to out.
// Throws std::bad_alloc when memory runs out.
void compare_libraries(const std::vector<LibraryFunction> &old_library,
                       const std::vector<LibraryFunction> &new_library, Comparison &out);

// The command words of old_library (every beginning of a function's name,
// up to a "/", that chooses a function) read against new_library: the
// findings of --verbs, appended to out. Throws std::bad_alloc.
void compare_verbs(const std::vector<LibraryFunction> &old_library,
                   const std::vector<LibraryFunction> &new_library, Comparison &out);

// vsldump --compare [--verbs] OLD NEW (argv[1] is "--compare"): prints the findings
// and the summary line; 0 when nothing breaks, 1 when something does, 2 for
// wrong arguments, a library that cannot be read (after the loader's
// message), no memory or lost output.
int compare_command(const char *tool, int argc, char **argv);

#endif
