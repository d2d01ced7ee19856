// library_reader.cpp - reads and checks library files, block by block, from
// a file or from bytes in memory alike.
#include <cstdio>
#include <cstring>

#include "internal.h"
#include "library_reader.h"
#include "runtime_messages.h"

using voskar::LibrarySource;

// Up to n bytes of source into destination; how many there were.
static size_t take(LibrarySource *source, void *destination, size_t n)
{
    if (source->file != nullptr)
        return std::fread(destination, 1, n, source->file);
    size_t left = source->size - source->at;
    if (n > left)
        n = left;
    std::memcpy(destination, source->bytes + source->at, n);
    source->at += n;
    return n;
}

static int next_byte(LibrarySource *source)
{
    if (source->file != nullptr)
        return std::getc(source->file);
    return source->at < source->size ? source->bytes[source->at++] : EOF;
}

static bool read_failed(const LibrarySource *source)
{
    return source->file != nullptr && std::ferror(source->file);
}

voskar::ReadResult voskar::read_signature(LibrarySource *source)
{
    static const char prefix[] = VSL_SIGNATURE_PREFIX;
    size_t at = 0;
    int c, previous = EOF;
    while ((c = next_byte(source)) != EOF && c != VSL_SIGNATURE_END) {
        if (at < sizeof prefix - 1 && c != static_cast<unsigned char>(prefix[at]))
            return VSL_UNREADABLE;
        ++at;
        previous = c;
    }
    if (c == EOF || at < sizeof prefix - 1 || previous != '\n')
        return VSL_UNREADABLE;
    return VSL_OK;
}

static bool has_nul(const char *field, size_t size)
{
    return std::memchr(field, '\0', size) != nullptr;
}

// Short reads are damage, unless the file could not be read at all.
static voskar::ReadResult cut_short(const LibrarySource *source)
{
    return read_failed(source) ? voskar::VSL_UNREADABLE : voskar::VSL_DAMAGED;
}

voskar::ReadResult voskar::read_block(LibrarySource *source, LibraryBlock *block)
{
    unsigned char head[VSL_BLOCK_HEAD];
    size_t got = take(source, head, sizeof head);
    if (read_failed(source))
        return VSL_UNREADABLE;
    if (got == 0)
        return VSL_END;
    std::memcpy(block->name, head, VSL_NAME_SIZE);
    if (got < VSL_NAME_SIZE || !has_nul(block->name, VSL_NAME_SIZE) || got < sizeof head)
        return cut_short(source);
    const unsigned char *count = head + VSL_NAME_SIZE;
    block->count = count[0] | count[1] << 8 | count[2] << 16 |
                   static_cast<uint32_t>(count[3]) << 24;
    if (block->count > VSL_MAX_RECORDS)
        return VSL_DAMAGED;
    size_t bytes = block->count * sizeof(LibraryRecord);
    if (take(source, block->records, bytes) < bytes)     // the records in one read
        return cut_short(source);
    for (uint32_t i = 0; i < block->count; ++i) {
        LibraryRecord *record = &block->records[i];
        const unsigned char *flags = reinterpret_cast<const unsigned char *>(record);
        record->flags = static_cast<uint16_t>(flags[0] | flags[1] << 8);
        if ((record->flags & 0xFF80) != 0 || !has_nul(record->prompt, sizeof record->prompt) ||
            !has_nul(record->default_text, sizeof record->default_text))
            return VSL_DAMAGED;
    }
    return VSL_OK;
}

[[noreturn]] static void stop(const char *format, const char *name, FILE *file)
{
    if (file != nullptr)
        std::fclose(file);
    std::printf(format, name);
    vsk_fatal_exit();
}

FILE *voskar::vsl_open(const char *library_name)
{
    FILE *file = vsk_host_fopen(library_name, "rb");
    if (file == nullptr)
        stop(MSG_VSK01, library_name, nullptr);
    LibrarySource source = {file, nullptr, 0, 0};
    if (read_signature(&source) != VSL_OK)
        stop(MSG_VSK02, library_name, file);
    return file;
}

int voskar::vsl_next_block(FILE *file, const char *library_name, LibraryBlock *block)
{
    LibrarySource source = {file, nullptr, 0, 0};
    switch (read_block(&source, block)) {
    case VSL_OK:
        return 1;
    case VSL_END:
        return 0;
    case VSL_UNREADABLE:
        stop(MSG_VSK02, library_name, file);
    default:
        stop(MSG_VSK04, library_name, file);
    }
}
