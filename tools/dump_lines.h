// dump_lines.h - one library block as the definition source lines that
// give it, with a comment on what users can type for each switch.
#ifndef VOSKAR_DUMP_LINES_H
#define VOSKAR_DUMP_LINES_H

#include <string>
#include <vector>

#include "library_reader.h"

// The lines of block, without line ends: ":NAME", one line per record (a
// switch's comment on a line of its own before it where it cannot end the
// line), ":(END)". record_at[i] is the line of record i. Throws
// std::bad_alloc when memory runs out.
std::vector<std::string> function_lines(const voskar::LibraryBlock &block,
                                        std::vector<size_t> *record_at = nullptr);

#endif
