// faithfulness.h - whether the lines vsldump prints for a block compile
// back to the same block, found by compiling them with vsdc's own line
// handling, silently.
#ifndef VOSKAR_FAITHFULNESS_H
#define VOSKAR_FAITHFULNESS_H

#include <string>
#include <vector>

#include "dump_lines.h"
#include "library_reader.h"

// Empty when the function's text compiles back to block, followed by its
// help block help when not null, byte for byte without a diagnostic;
// otherwise the comment lines, the first beginning "! warning:", that say
// which record does not and why, each with its line feed. Throws
// std::bad_alloc when memory runs out.
std::string unfaithful(const LibraryBlock &block, const FunctionText &function,
                       const LibraryBlock *help = nullptr);

#endif
