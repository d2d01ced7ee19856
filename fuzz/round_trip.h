// round_trip.h - library blocks read from bytes in memory, and the promise
// of vsldump: a block that vsdc wrote is printed as source lines that
// compile back to the same bytes.
#ifndef VOSKAR_FUZZ_ROUND_TRIP_H
#define VOSKAR_FUZZ_ROUND_TRIP_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library_reader.h"

// A block as read, with its help block when one follows it, and the bytes
// both took.
struct ReadBlock {
    LibraryBlock block;
    std::shared_ptr<const LibraryBlock> help;
    std::string bytes;
};

// The blocks of bytes that follow a signature, each help block with the
// block before it, up to the clean end or to the first block the reader
// refuses (its result in *end, when given).
std::vector<ReadBlock> read_blocks(std::string_view bytes, ReadResult *end = nullptr);

// The block's dump compiled again (the library bytes, no signature); and
// vsldump's verdict agrees: no warning exactly when those bytes are the
// block's own and the compilation said nothing, otherwise a comment that
// begins "! warning:".
std::string check_dump(const ReadBlock &block);

// A block vsdc wrote: its dump compiles back to exactly its bytes (or, for
// a help text that normalization changes after a record name whose quote
// is left open, vsldump warns).
void check_dump_compiles_back(const ReadBlock &block);

#endif
