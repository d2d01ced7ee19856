// line_reader.h - the source read as vsdc reads it: bounded reads of lines.
#ifndef VOSKAR_COMPILER_LINE_READER_H
#define VOSKAR_COMPILER_LINE_READER_H

#include <cstddef>
#include <cstdio>
#include <memory>

struct NormalizedLine;

// A source in a file or in memory. Each read takes the characters up to and
// including the next line feed, but at most LINE_LIMIT; characters left at
// the end of the source without a line feed make one last read.
struct LineReader {
    FILE *file = nullptr;           // the source file, or null for memory
    std::unique_ptr<char[]> window; // characters read, and room for a NUL
    size_t room = 0;                // characters the window holds, its NUL's room aside
    size_t start = 0, end = 0;      // the unread ones: window[start] to window[end - 1]
    bool end_of_file = false;       // nothing more to read into the window
    bool failed = false;            // a read of the file failed
};

// A reader over the file, which stays the caller's.
void read_from_file(LineReader &reader, FILE *file);
// A reader over a copy of size bytes at data.
void read_from_memory(LineReader &reader, const char *data, size_t size);
// The next read, normalized into line (normalize_read, compiler.h) by the
// one pass that finds its end: its characters in the reader's window,
// valid and writable until the next call, the byte after them too (room
// for a NUL); length is how many characters it took (1 to LINE_LIMIT).
// Null at the end of the source, or when a read of the file failed
// (reader.failed).
char *read_source_line(LineReader &reader, size_t &length, NormalizedLine &line);

#endif
