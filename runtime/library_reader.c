/* library_reader.c - reads and checks library files, block by block, from
 * a file or from bytes in memory alike. */
#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "internal.h"
#include "library_reader.h"

#ifndef offsetof            /* a 16-bit compiler's <stddef.h> may lack it */
#define offsetof(type, member) ((size_t)((char *)&((type *)0)->member - (char *)0))
#endif

void vski_memory_source(LibrarySource *source, const void *bytes, size_t size)
{
    source->file = NULL;
    source->bytes = (const unsigned char *)bytes;
    source->size = bytes != NULL ? size : 0;
    source->at = 0;
    source->window = NULL;
}

void vski_file_source(LibrarySource *source, FILE *file, unsigned char *window)
{
    source->file = file;
    source->bytes = NULL;
    source->size = 0;
    source->at = 0;
    source->window = window;
}

/* At least n bytes of the source in a row, as many as there are when fewer
 * (*got); for a file through a window, the window is refilled. */
static const unsigned char *peek(LibrarySource *source, size_t n, size_t *got)
{
    const unsigned char *base;
    size_t left;
    if (source->file != NULL && source->window != NULL && source->size - source->at < n) {
        size_t kept = source->size - source->at;
        memmove(source->window, source->window + source->at, kept);
        source->at = 0;
        source->size = kept;
        while (source->size < n && !feof(source->file) && !ferror(source->file))
            source->size += fread(source->window + source->size, 1, VSL_WINDOW - source->size,
                                  source->file);
    }
    base = source->window != NULL ? source->window : source->bytes;
    left = source->size - source->at;
    *got = n < left ? n : left;
    return base + source->at;
}

/* Up to n bytes of source into destination; how many there were. */
static size_t take(LibrarySource *source, void *destination, size_t n)
{
    size_t got;
    const unsigned char *bytes;
    if (source->file != NULL && source->window == NULL)
        return fread(destination, 1, n, source->file);
    bytes = peek(source, n, &got);
    if (got > 0)                                /* no bytes at all may be a null pointer */
        memcpy(destination, bytes, got);
    source->at += got;
    return got;
}

static int next_byte(LibrarySource *source)
{
    unsigned char c;
    return take(source, &c, 1) == 1 ? c : EOF;
}

static int read_failed(const LibrarySource *source)
{
    return source->file != NULL && ferror(source->file);
}

ReadResult vski_read_signature(LibrarySource *source)
{
    static const char prefix[] = VSL_SIGNATURE_PREFIX;
    size_t at = 0;
    int c, previous = EOF;
    while ((c = next_byte(source)) != EOF && c != VSL_SIGNATURE_END) {
        if (at < sizeof prefix - 1 && c != (unsigned char)prefix[at])
            return VSL_UNREADABLE;
        if (at < sizeof prefix)                 /* counts no further than it looks */
            ++at;
        previous = c;
    }
    if (c == EOF || at < sizeof prefix - 1 || previous != '\n')
        return VSL_UNREADABLE;
    return VSL_OK;
}

static int has_nul(const char *field, size_t size)
{
    return memchr(field, '\0', size) != NULL;
}

/* Short reads are damage, unless the file could not be read at all. */
static ReadResult cut_short(const LibrarySource *source)
{
    return read_failed(source) ? VSL_UNREADABLE : VSL_DAMAGED;
}

/* The flag bits a record may use: those of the ParamFlags layout. */
#define KNOWN_FLAGS ((unsigned)(PF_NEGATABLE | PF_VALUE | PF_REQUIRED | PF_SWITCH | PF_DEFAULT))

/* One record's checks, on its bytes where they lie (at any alignment). */
static int record_sound(const unsigned char *bytes)
{
    unsigned flags = (unsigned)bytes[0] | (unsigned)bytes[1] << 8;
    const char *prompt = (const char *)(bytes + offsetof(LibraryRecord, prompt));
    const char *text = (const char *)(bytes + offsetof(LibraryRecord, default_text));
    return (flags & ~KNOWN_FLAGS) == 0 && has_nul(prompt, VSL_PROMPT_LIMIT + 1) &&
           has_nul(text, VSL_DEFAULT_LIMIT + 1);
}

unsigned long vski_block_count(const unsigned char *bytes)
{
    return (unsigned long)bytes[0] | (unsigned long)bytes[1] << 8 |
           (unsigned long)bytes[2] << 16 | (unsigned long)bytes[3] << 24;
}

ReadResult vski_read_block(LibrarySource *source, LibraryBlock *block, const char *records_of)
{
    unsigned char head[VSL_BLOCK_HEAD];
    const unsigned char *records;
    size_t got, bytes, i;
    int keep;
    got = take(source, head, sizeof head);
    if (read_failed(source))
        return VSL_UNREADABLE;
    if (got == 0)
        return VSL_END;
    memcpy(block->name, head, VSL_NAME_SIZE);
    if (got < VSL_NAME_SIZE || !has_nul(block->name, VSL_NAME_SIZE) || got < sizeof head)
        return cut_short(source);
    block->count = vski_block_count(head + VSL_NAME_SIZE);
    if (block->count > VSL_MAX_RECORDS)
        return VSL_DAMAGED;
    bytes = (size_t)block->count * sizeof(LibraryRecord);   /* at most 15,000 */
    keep = records_of == NULL || vski_equal_folded(records_of, block->name);
    if (source->file != NULL && source->window == NULL) {
        if (fread(block->records, 1, bytes, source->file) < bytes)  /* in one read */
            return cut_short(source);
        records = (const unsigned char *)block->records;
    } else {
        records = peek(source, bytes, &got);    /* checked where they lie */
        if (got < bytes)
            return cut_short(source);
        source->at += bytes;
        if (keep)
            memcpy(block->records, records, bytes);
    }
    for (i = 0; i < (size_t)block->count; ++i)
        if (!record_sound(records + i * sizeof(LibraryRecord)))
            return VSL_DAMAGED;
    if (keep)
        for (i = 0; i < (size_t)block->count; ++i) {
            const unsigned char *flags = (const unsigned char *)&block->records[i];
            block->records[i].flags = (VskUint16)((unsigned)flags[0] | (unsigned)flags[1] << 8);
        }
    return VSL_OK;
}

int vski_open_library(const char *library_name, FILE **file, VskError *error)
{
    errno = 0;
    *file = vsk_host_fopen(library_name, "rb");
    if (*file != NULL)
        return 0;
    if (errno == ENOMEM)    /* no memory to open it is not a missing file */
        return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
    return vski_fail(error, VSK_LIBRARY_NOT_FOUND, library_name, strlen(library_name));
}

static size_t length_of(const char *text)
{
    return text != NULL ? strlen(text) : 0;
}

int vski_fail_read(VskError *error, ReadResult result, const char *library_name,
                   const char *function_name)
{
    switch (result) {
    case VSL_OK:
        return 0;
    case VSL_END:
        return vski_fail(error, VSK_FUNCTION_NOT_FOUND, function_name, length_of(function_name));
    case VSL_UNREADABLE:
        return vski_fail(error, VSK_NOT_A_LIBRARY, library_name, length_of(library_name));
    default:
        return vski_fail(error, VSK_LIBRARY_DAMAGED, library_name, length_of(library_name));
    }
}
