// library_reader.cpp - reads and checks library files, block by block, from
// a file or from bytes in memory alike.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "internal.h"
#include "library_reader.h"
#include "runtime_messages.h"

using voskar::LibrarySource;

// At least n bytes of the source in a row, as many as there are when fewer
// (*got); for a file through a window, the window is refilled.
static const unsigned char *peek(LibrarySource *source, size_t n, size_t *got)
{
    // Needs at <= size, or the unsigned subtraction would wrap, and n no larger than the window.
    // Pointers from an earlier peek into the window go stale once this branch moves its bytes.
    if (source->file != nullptr && source->window != nullptr && source->size - source->at < n) {
        size_t kept = source->size - source->at;
        // Unread bytes slide to the front so that the n bytes lie in a row. With a 65536-byte
        // window, size 65536, at 60000 and n 15000, the 5536 bytes left move down and up to 60000
        // more are read behind them.
        std::memmove(source->window, source->window + source->at, kept);
        source->at = 0;
        source->size = kept;
        // One fread may bring fewer bytes than asked; the loop ends early only at end of file or
        // on a read error, and *got then falls below n.
        while (source->size < n && !std::feof(source->file) && !std::ferror(source->file))
            source->size += std::fread(source->window + source->size, 1,
                                       voskar::VSL_WINDOW - source->size, source->file);
    }
    const unsigned char *base = source->window != nullptr ? source->window : source->bytes;
    size_t left = source->size - source->at;
    *got = n < left ? n : left;
    return base + source->at;
}

// Up to n bytes of source into destination; how many there were.
static size_t take(LibrarySource *source, void *destination, size_t n)
{
    // Without a window the position lives in the FILE itself; size and at stay unused.
    if (source->file != nullptr && source->window == nullptr)
        return std::fread(destination, 1, n, source->file);
    size_t got;
    const unsigned char *bytes = peek(source, n, &got);
    if (got > 0)                                // no bytes at all may be a null pointer
        std::memcpy(destination, bytes, got);
    source->at += got;
    return got;
}

static int next_byte(LibrarySource *source)
{
    unsigned char c;
    // Going through unsigned char keeps a byte 0xFF at 255, distinct from EOF.
    return take(source, &c, 1) == 1 ? c : EOF;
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
        // The prefix is compared without its NUL; later bytes, the notice, may be anything but the
        // end byte.
        if (at < sizeof prefix - 1 && c != static_cast<unsigned char>(prefix[at]))
            return VSL_UNREADABLE;
        ++at;
        previous = c;
    }
    // Fails on input that ends or breaks off before the end byte, on an end byte inside the
    // prefix, and on a notice not closed by LF.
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

// One record's checks, on its bytes where they lie (at any alignment).
static bool record_sound(const unsigned char *bytes)
{
    // Low byte first, whatever the host's byte order: bytes 03 01 give 0x0103, which the mask
    // below rejects for bit 8.
    unsigned flags = static_cast<unsigned>(bytes[0] | bytes[1] << 8);
    const char *prompt = reinterpret_cast<const char *>(bytes + offsetof(LibraryRecord, prompt));
    const char *text = reinterpret_cast<const char *>(bytes + offsetof(LibraryRecord, default_text));
    // The record name goes unchecked because it may fill its 16 bytes without a NUL.
    return (flags & 0xFF80) == 0 && has_nul(prompt, sizeof(LibraryRecord::prompt)) &&
           has_nul(text, sizeof(LibraryRecord::default_text));
}

voskar::ReadResult voskar::read_block(LibrarySource *source, LibraryBlock *block,
                                      const char *records_of)
{
    unsigned char head[VSL_BLOCK_HEAD];
    size_t got = take(source, head, sizeof head);
    // Tested before got == 0, so that a read error at a block's start is not taken for the clean
    // end.
    if (read_failed(source))
        return VSL_UNREADABLE;
    if (got == 0)
        return VSL_END;
    std::memcpy(block->name, head, VSL_NAME_SIZE);
    // A full head whose name has no NUL also leaves here, and counts as damage since no read
    // failed.
    if (got < VSL_NAME_SIZE || !has_nul(block->name, VSL_NAME_SIZE) || got < sizeof head)
        return cut_short(source);
    const unsigned char *count = head + VSL_NAME_SIZE;
    // The top byte is widened before its shift, as 0x80 or more shifted by 24 would not fit an
    // int.
    block->count = static_cast<uint32_t>(count[0] | count[1] << 8 | count[2] << 16) |
                   static_cast<uint32_t>(count[3]) << 24;
    // Bounds all that follows: at most 100 * 150 = 15,000 bytes, which block->records can hold.
    if (block->count > VSL_MAX_RECORDS)
        return VSL_DAMAGED;
    size_t bytes = block->count * sizeof(LibraryRecord);
    bool keep = records_of == nullptr || equal_folded(records_of, block->name);
    const unsigned char *records;
    if (source->file != nullptr && source->window == nullptr) {
        if (std::fread(block->records, 1, bytes, source->file) < bytes)   // in one read
            return cut_short(source);
        records = reinterpret_cast<const unsigned char *>(block->records);
    } else {
        records = peek(source, bytes, &got);     // checked where they lie
        if (got < bytes)
            return cut_short(source);
        source->at += bytes;
        if (keep)
            std::memcpy(block->records, records, bytes);
    }
    // Records are checked even when they are not kept, so damage in a skipped block still ends the
    // read.
    for (uint32_t i = 0; i < block->count; ++i)
        if (!record_sound(records + i * sizeof(LibraryRecord)))
            return VSL_DAMAGED;
    if (keep)
        for (uint32_t i = 0; i < block->count; ++i) {
            // Flags are converted only after the checks, which expect file byte order and may be
            // reading these same records.
            const unsigned char *flags = reinterpret_cast<const unsigned char *>(&block->records[i]);
            block->records[i].flags = static_cast<uint16_t>(flags[0] | flags[1] << 8);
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
    // Cleared so that an ENOMEM seen below cannot be left over from an earlier call.
    errno = 0;
    FILE *file = vsk_host_fopen(library_name, "rb");
    if (file == nullptr)        // no memory to open it is not a missing file
        stop(errno == ENOMEM ? MSG_VSK06 : MSG_VSK01, library_name, nullptr);
    LibrarySource source = {file, nullptr, 0, 0, nullptr};
    if (read_signature(&source) != VSL_OK)
        stop(MSG_VSK02, library_name, file);
    return file;
}

int voskar::vsl_next_block(FILE *file, const char *library_name, LibraryBlock *block)
{
    // A fresh source for each call loses nothing: with no window there is no read-ahead, and the
    // FILE keeps the position between blocks.
    LibrarySource source = {file, nullptr, 0, 0, nullptr};
    switch (read_block(&source, block)) {
    case VSL_OK:
        return 1;
    case VSL_END:
        return 0;
    case VSL_UNREADABLE:
        // stop does not return, so control cannot fall into the default case.
        stop(MSG_VSK02, library_name, file);
    default:
        stop(MSG_VSK04, library_name, file);
    }
}
