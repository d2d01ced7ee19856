// dump_lines.h - one library block as the definition source lines that
// give it, with a comment on what users can type for each switch.
#ifndef VOSKAR_DUMP_LINES_H
#define VOSKAR_DUMP_LINES_H

#include <string>
#include <string_view>
#include <vector>

#include "library_reader.h"
#include "spelling.h"

// The source text of one function, each line ended by a line feed.
struct FunctionText {
    std::string text;
    std::vector<size_t> line_starts;    // where each line begins in text
    std::vector<size_t> record_at;      // the line of each record
    size_t descriptions = 0;            // description lines, right after the header
};

// Fill out with block's lines: ":NAME", the description lines of its help
// block help (null: none), one line per record with its HELP text (a
// switch's comment on a line of its own before it where it cannot end the
// line), ":(END)". Throws std::bad_alloc when memory runs out.
void function_text(const LibraryBlock &block, const LibraryBlock *help, FunctionText &out);

// The block's records as a CommandDef (flags and names: what matching
// reads), for the spelling analysis; records (room for block.count) holds
// them.
CommandDef definition_of(const LibraryBlock &block, ParamDef *records);

// Append to text why no typed name selects the switch of s, named name, in
// its plain form ("every abbreviation of it also abbreviates OUTPUT").
void add_never_selected(std::string &text, const SwitchSpelling &s, std::string_view name);

#endif
