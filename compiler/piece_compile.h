// piece_compile.h - a large source compiled in pieces by several threads at
// once, giving the same library bytes, messages and end as the lines
// compiled one after the other.
//
// Each piece but the first begins with a function header other than
// "(END)", and no state of a compilation but the function being compiled
// crosses such a header: a piece compiled by itself gives the blocks it
// gives in the whole run, and only its line numbers differ. So workers
// compile the pieces silently, each by itself; a piece that drew no message
// at all is taken as it is, and one that drew any is compiled again, in
// its turn, by the run itself, with its true line numbers and its messages
// printed. The run ends where a line of it ends the run.
#ifndef VOSKAR_COMPILER_PIECE_COMPILE_H
#define VOSKAR_COMPILER_PIECE_COMPILE_H

#include <cstddef>
#include <functional>

#include "compiler.h"

// Read up to size bytes of the source from offset on into buffer: the
// count read, 0 at its end, -1 when the read failed. Called by several
// threads at once.
using SourceReadAt =
    std::function<long long(unsigned long long offset, char *buffer, size_t size)>;

// How a source is cut and compiled: pieces of about piece_size bytes, as
// many workers at once. A piece's start is looked for at most reach bytes
// past its nominal place, so a piece is never longer than piece_size and
// reach, and a longer stretch without a header is compiled line by line
// rather than held in memory.
struct PiecePlan {
    size_t piece_size = 1 << 16;
    int workers = 2;
    size_t reach = 1 << 20;
};

// The plan for this host: workers for the processors beside the run's own
// and its writer, at least one, at most three.
PiecePlan host_piece_plan();

// The rest of compile_in_pieces when nothing is left to compile.
inline constexpr unsigned long long NOTHING_LEFT = ~0ull;

// Compile the source that read_at reads into run, which has no listing:
// result is LN_FATAL when a line ended the run, else LN_GO_ON with every
// function's block written (none left open); read_failed is set when a
// read of the source failed (the pieces before it compiled, no line
// after). Where no piece can begin for long, or a worker found no memory
// for a piece, the rest is left to be compiled line by line: rest is the
// offset of its first line, or NOTHING_LEFT. The run's own compiling may
// throw std::bad_alloc as compile_source_line does. False, with nothing
// compiled, when the source is one piece or no worker could be started.
bool compile_in_pieces(CompileRun &run, const SourceReadAt &read_at, const PiecePlan &plan,
                       LineResult &result, bool &read_failed, unsigned long long &rest);

#endif
