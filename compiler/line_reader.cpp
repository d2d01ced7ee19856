// line_reader.cpp - bounded line reads of a source, from a file or memory.
#include "line_reader.h"

#include <cstring>

#include "compiler.h"

void read_from_file(LineReader &reader, FILE *file)
{
    reader.file = file;
    reader.data = reader.window;
    reader.size = 0;
    reader.end_of_file = false;
    reader.failed = false;
}

void read_from_memory(LineReader &reader, const char *data, size_t size)
{
    reader.file = nullptr;
    reader.data = data;
    reader.size = size;
    reader.end_of_file = true;
    reader.failed = false;
}

// Move the unread characters to the front of the window and read more.
static void refill(LineReader &reader)
{
    std::memmove(reader.window, reader.data, reader.size);
    reader.data = reader.window;
    while (!reader.end_of_file && reader.size < sizeof reader.window) {
        size_t got = std::fread(reader.window + reader.size, 1,
                                sizeof reader.window - reader.size, reader.file);
        reader.size += got;
        if (got == 0) {
            reader.end_of_file = true;
            reader.failed = std::ferror(reader.file) != 0;
        }
    }
}

size_t read_source_line(LineReader &reader, char *line)
{
    if (reader.size < LINE_LIMIT && !reader.end_of_file)
        refill(reader);
    if (reader.failed || reader.size == 0)
        return 0;
    size_t length = reader.size < LINE_LIMIT ? reader.size : LINE_LIMIT;
    const void *feed = std::memchr(reader.data, '\n', length);
    if (feed != nullptr)
        length = static_cast<size_t>(static_cast<const char *>(feed) - reader.data) + 1;
    std::memcpy(line, reader.data, length);
    line[length] = '\0';
    reader.data += length;
    reader.size -= length;
    return length;
}
