// library_reader.cpp - reads and checks library files, block by block.
#include <cstdio>
#include <cstring>

#include <voskar/params.h>

#include "library_reader.h"
#include "runtime_messages.h"

enum { VSL_OK, VSL_END, VSL_UNREADABLE, VSL_DAMAGED };

// "VOSKAR file, Version 1.1, ", a notice, LF right before the first 0x1A.
static int read_signature(FILE *file)
{
    static const char prefix[] = VSL_SIGNATURE_PREFIX;
    size_t at = 0;
    int c, previous = EOF;
    while ((c = std::getc(file)) != EOF && c != VSL_SIGNATURE_END) {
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

// A block: name with its NUL, count 0 to 100, whole records whose texts end
// in their fields (a record name may fill its 16 bytes) and whose flags use
// bits 0 to 6 only.
static int read_block(FILE *file, voskar::LibraryBlock *block)
{
    size_t got = std::fread(block->name, 1, VSL_NAME_SIZE, file);
    if (got == 0 && !std::ferror(file))
        return VSL_END;
    if (std::ferror(file))
        return VSL_UNREADABLE;
    unsigned char count[VSL_COUNT_SIZE];
    if (got < VSL_NAME_SIZE || !has_nul(block->name, VSL_NAME_SIZE) ||
        std::fread(count, 1, sizeof count, file) < sizeof count)
        return std::ferror(file) ? VSL_UNREADABLE : VSL_DAMAGED;
    block->count = count[0] | count[1] << 8 | count[2] << 16 | static_cast<uint32_t>(count[3]) << 24;
    if (block->count > VSL_MAX_RECORDS)
        return VSL_DAMAGED;
    for (uint32_t i = 0; i < block->count; ++i) {
        unsigned char bytes[sizeof(LibraryRecord)];
        if (std::fread(bytes, 1, sizeof bytes, file) < sizeof bytes)
            return std::ferror(file) ? VSL_UNREADABLE : VSL_DAMAGED;
        LibraryRecord *record = &block->records[i];
        std::memcpy(record, bytes, sizeof bytes);
        record->flags = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        if ((record->flags & 0xFF80) != 0 || !has_nul(record->prompt, sizeof record->prompt) ||
            !has_nul(record->default_text, sizeof record->default_text))
            return VSL_DAMAGED;
    }
    return VSL_OK;
}

[[noreturn]] static void fail(const char *format, const char *name, FILE *file)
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
        fail(MSG_VSK01, library_name, nullptr);
    if (read_signature(file) != VSL_OK)
        fail(MSG_VSK02, library_name, file);
    return file;
}

int voskar::vsl_next_block(FILE *file, const char *library_name, voskar::LibraryBlock *block)
{
    switch (read_block(file, block)) {
    case VSL_OK:
        return 1;
    case VSL_END:
        return 0;
    case VSL_UNREADABLE:
        fail(MSG_VSK02, library_name, file);
    default:
        fail(MSG_VSK04, library_name, file);
    }
}
