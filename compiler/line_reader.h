// line_reader.h - the source read as vsdc reads it: bounded reads of lines.
#ifndef VOSKAR_COMPILER_LINE_READER_H
#define VOSKAR_COMPILER_LINE_READER_H

#include <cstddef>
#include <cstdio>

// A source in a file or in memory. Each read takes the characters up to and
// including the next line feed, but at most LINE_LIMIT; characters left at
// the end of the source without a line feed make one last read.
struct LineReader {
    FILE *file = nullptr;           // the source file, or null for memory
    const char *data = nullptr;     // unread characters: the memory source,
    size_t size = 0;                //   or what the window holds
    bool end_of_file = false;       // the file has nothing more to give
    bool failed = false;            // a read of the file failed
    char window[1 << 16];           // the file's characters, read in large pieces
};

// A reader over the file; the file stays the caller's.
void read_from_file(LineReader &reader, FILE *file);
// A reader over size bytes at data, which must outlive the reader.
void read_from_memory(LineReader &reader, const char *data, size_t size);
// The next read into line (LINE_BUFFER bytes): its characters, then a NUL.
// Returns how many characters it took (1 to LINE_LIMIT); 0 at the end of
// the source, or when a read failed (reader.failed).
size_t read_source_line(LineReader &reader, char *line);

#endif
