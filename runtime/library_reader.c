/* library_reader.c - reads and checks library files, block by block, from
 * a file or from bytes in memory alike. */
#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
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
    source->exact = 0;
    source->failed = 0;
}

void vski_file_source(LibrarySource *source, FILE *file, unsigned char *window)
{
    source->file = file;
    source->bytes = window;
    source->size = 0;
    source->at = 0;
    source->window = window;
    source->exact = 0;
    source->failed = ferror(file) != 0;
}

/* The window's reads are whole multiples of this many bytes where the room
 * allows, so that every read starts on a page of the file. */
#define READ_UNIT 4096u

/* Refills a file's window so that it holds at least n bytes from the
 * current one, or every byte the file has left when fewer. */
static void refill(LibrarySource *source, size_t n)
{
    size_t kept = source->size - source->at, room;
    memmove(source->window, source->window + source->at, kept);
    source->at = 0;
    source->size = kept;
    while (source->size < n && !source->failed && !feof(source->file)) {
        room = VSL_WINDOW - source->size;
        if (source->exact)
            room = n - source->size;
        else if (room >= READ_UNIT)
            room -= room % READ_UNIT;
        source->size += fread(source->window + source->size, 1, room, source->file);
        source->failed = ferror(source->file) != 0;
    }
}

/* How many bytes lie in a row from the current one: at least n where the
 * source has them (a file's window is refilled for them). */
static size_t available(LibrarySource *source, size_t n)
{
    size_t left = source->size - source->at;
    if (left < n && source->window != NULL) {
        refill(source, n);
        left = source->size;
    }
    return left;
}

/* At least n bytes of the source in a row, as many as there are when fewer
 * (*got); null for a source without bytes. */
static const unsigned char *peek(LibrarySource *source, size_t n, size_t *got)
{
    size_t left = available(source, n);
    *got = n < left ? n : left;
    return source->bytes != NULL ? source->bytes + source->at : NULL;
}

/* Up to n bytes of source into destination; how many there were. */
static size_t take(LibrarySource *source, void *destination, size_t n)
{
    size_t got;
    const unsigned char *bytes;
    if (source->file != NULL && source->window == NULL) {
        got = fread(destination, 1, n, source->file);
        source->failed = ferror(source->file) != 0;
        return got;
    }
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
    return source->failed;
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

/* A NUL within the field's size bytes. A field the compiler wrote always
 * ends in one, so the last byte settles it without a scan. */
static int has_nul(const char *field, size_t size)
{
    return field[size - 1] == '\0' || memchr(field, '\0', size - 1) != NULL;
}

ReadResult vski_cut_short(const LibrarySource *source)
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

ReadResult vski_head_sound(const LibrarySource *source, const unsigned char *head, size_t got,
                           unsigned long *count)
{
    if (got < VSL_NAME_SIZE || !has_nul((const char *)head, VSL_NAME_SIZE) ||
        got < VSL_BLOCK_HEAD)
        return vski_cut_short(source);
    *count = vski_block_count(head + VSL_NAME_SIZE);
    return *count > VSL_MAX_RECORDS ? VSL_DAMAGED : VSL_OK;
}

int vski_records_sound(const unsigned char *records, size_t count)
{
    size_t i;
    for (i = 0; i < count; ++i, records += VSL_RECORD_SIZE)
        if (!record_sound(records))
            return 0;
    return 1;
}

void vski_keep_records(LibraryBlock *block, const unsigned char *records)
{
    size_t i;
    if (records != (const unsigned char *)block->records)
        memcpy(block->records, records, (size_t)block->count * VSL_RECORD_SIZE);
    for (i = 0; i < (size_t)block->count; ++i, records += VSL_RECORD_SIZE)
        block->records[i].flags = (VskUint16)((unsigned)records[0] | (unsigned)records[1] << 8);
}

/* Whether a block's name field (with its NUL) is want, the folded name of
 * length characters and its NUL, with its letters a-z folded. */
static int named(const unsigned char *field, const char *want, size_t length)
{
    size_t i;
    for (i = 0; i <= length; ++i)
        if (VSKI_FOLD((char)field[i]) != want[i])
            return 0;
    return 1;
}

ReadResult vski_next_block(LibrarySource *source, const unsigned char **bytes)
{
    size_t left, size;
    unsigned long count;
    ReadResult result;
    left = available(source, VSL_BLOCK_HEAD);
    if (read_failed(source))
        return VSL_UNREADABLE;
    if (left == 0)
        return VSL_END;
    result = vski_head_sound(source, source->bytes + source->at, left, &count);
    if (result != VSL_OK)
        return result;
    size = VSL_BLOCK_HEAD + (size_t)count * VSL_RECORD_SIZE;    /* at most 15,013 */
    if (available(source, size) < size)
        return vski_cut_short(source);
    *bytes = source->bytes + source->at;        /* where a refill moved the head */
    if (!vski_records_sound(*bytes + VSL_BLOCK_HEAD, (size_t)count))
        return VSL_DAMAGED;
    source->at += size;
    return VSL_OK;
}

ReadResult vski_find_block(LibrarySource *source, LibraryBlock *block, const char *name)
{
    char want[VSL_NAME_SIZE];
    size_t length = strlen(name), i;
    const unsigned char *bytes;
    ReadResult result;
    for (i = 0; i <= length && i < VSL_NAME_SIZE; ++i)
        want[i] = VSKI_FOLD(name[i]);
    for (;;) {                                  /* each block checked where it lies */
        result = vski_next_block(source, &bytes);
        if (result != VSL_OK)
            return result;
        if (length < VSL_NAME_SIZE && named(bytes, want, length)) {
            memcpy(block->name, bytes, VSL_NAME_SIZE);
            block->count = vski_block_count(bytes + VSL_NAME_SIZE);
            vski_keep_records(block, bytes + VSL_BLOCK_HEAD);
            return VSL_OK;
        }
    }
}

int vski_help_block_at(const unsigned char *bytes, const unsigned char *name_field)
{
    /* A checked block: its count is 100 at most. */
    size_t count = (size_t)vski_block_count(bytes + VSL_NAME_SIZE), i;
    const unsigned char *record = bytes + VSL_BLOCK_HEAD;
    if (name_field == NULL || count == 0 || memcmp(bytes, name_field, VSL_NAME_SIZE) != 0)
        return 0;
    for (i = 0; i < count; ++i, record += VSL_RECORD_SIZE)
        if (VSKI_RECORD_FLAGS(record) != VSL_HELP_FLAGS)
            return 0;
    return 1;
}

ReadResult vski_read_help_block(LibrarySource *source, const char *name_field,
                                const unsigned char **bytes)
{
    size_t left = available(source, VSL_NAME_SIZE);
    ReadResult result;
    if (read_failed(source))
        return VSL_UNREADABLE;
    if (left < VSL_NAME_SIZE || memcmp(source->bytes + source->at, name_field, VSL_NAME_SIZE) != 0)
        return VSL_END;
    result = vski_next_block(source, bytes);
    if (result == VSL_OK && !vski_help_block_at(*bytes, (const unsigned char *)name_field))
        return VSL_END;
    return result;
}

int vski_open_window(const char *library_name, LibrarySource *source, VskError *error)
{
    unsigned char *window;
    FILE *file;
    int code = vski_open_library(library_name, &file, error);
    if (code != 0)
        return code;
    window = (unsigned char *)malloc(VSL_WINDOW);
    if (window == NULL) {
        fclose(file);
        return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
    }
    /* The window is the buffer. The file is read, never mapped: one cut
     * short or rewritten while it is read is then damage (?VSK04), where a
     * mapping would end the process with a signal. */
    setvbuf(file, NULL, _IONBF, 0);
    vski_file_source(source, file, window);
    return 0;
}

void vski_close_window(LibrarySource *source)
{
    fclose(source->file);
    free(source->window);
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
