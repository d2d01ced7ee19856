// line_reader.cpp - bounded line reads of a source, from a file or memory,
// each normalized as it is found. Each read is handed out where it lies in
// the window.
#include "line_reader.h"

#include <cstring>

#include "compiler.h"

// The window of a file: read in large pieces.
static constexpr size_t FILE_WINDOW = 1 << 16;

// The window is left as the heap gives it: a small source touches only
// the pages it fills.
void read_from_file(LineReader &reader, FILE *file)
{
    reader = LineReader();
    reader.file = file;
    reader.window = std::make_unique_for_overwrite<char[]>(FILE_WINDOW + 1);
    reader.room = FILE_WINDOW;
}

void read_from_memory(LineReader &reader, const char *data, size_t size)
{
    reader = LineReader();
    reader.window = std::make_unique_for_overwrite<char[]>(size + 1);
    reader.room = size;
    std::memcpy(reader.window.get(), data, size);
    reader.window[size] = '\0';
    reader.end = size;
    reader.end_of_file = true;
}

// Move the unread characters to the front of the window and read more.
static void refill(LineReader &reader)
{
    size_t unread = reader.end - reader.start;
    std::memmove(reader.window.get(), reader.window.get() + reader.start, unread);
    reader.start = 0;
    reader.end = unread;
    while (!reader.end_of_file && reader.end < reader.room) {
        size_t got = std::fread(reader.window.get() + reader.end, 1, reader.room - reader.end,
                                reader.file);
        reader.end += got;
        if (got == 0) {
            reader.end_of_file = true;
            reader.failed = std::ferror(reader.file) != 0;
        }
    }
}

// The pass stops at the read's line feed, or at a NUL put where the read
// must end at the latest; only where it stops before either (a comment, a
// NUL in the line) is the line feed looked for beyond.
char *read_source_line(LineReader &reader, size_t &length, NormalizedLine &line)
{
    if (reader.window == nullptr)
        return nullptr;
    if (reader.end - reader.start < LINE_LIMIT && !reader.end_of_file)
        refill(reader);
    const size_t bound = std::min(reader.end - reader.start, LINE_LIMIT);
    if (reader.failed || bound == 0)
        return nullptr;
    char *text = reader.window.get() + reader.start;
    const char under_end = text[bound];
    text[bound] = '\0';
    size_t at = static_cast<size_t>(normalize_read(line, text) - text);
    text[bound] = under_end;
    if (at < bound && text[at] != '\n') {
        const void *feed = std::memchr(text + at, '\n', bound - at);
        at = feed != nullptr ? static_cast<size_t>(static_cast<const char *>(feed) - text) : bound;
    }
    length = at < bound ? at + 1 : bound;
    reader.start += length;
    return text;
}
