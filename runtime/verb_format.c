/* verb_format.c - the commands of a library, one a line in file order, as
 * a user can type them ("SH[OW]"); a later block of an earlier name and a
 * name no word reaches marked "(never selected)", help blocks left out,
 * and each function's first description line beside it. */
#include <limits.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "verbs.h"

#ifndef offsetof            /* a 16-bit compiler's <stddef.h> may lack it */
#define offsetof(type, member) ((size_t)((char *)&((type *)0)->member - (char *)0))
#endif

/* Append s[0..n) to buffer as snprintf would, counting in *total. */
static void emit(char *buffer, size_t size, unsigned long *total, const char *s, size_t n)
{
    size_t room;
    if (size > 0 && *total < (unsigned long)(size - 1)) {
        room = size - 1 - (size_t)*total;
        memcpy(buffer + (size_t)*total, s, n < room ? n : room);
    }
    *total += (unsigned long)n;
}

/* The first description line of the help block at bytes, where it lies;
 * "" when it has none. */
static const char *first_description(const unsigned char *bytes)
{
    /* A checked block: its count is 100 at most. */
    size_t count = (size_t)vski_block_count(bytes + VSL_NAME_SIZE), i;
    const unsigned char *record = bytes + VSL_BLOCK_HEAD;
    for (i = 0; i < count; ++i, record += VSL_RECORD_SIZE)
        if (record[offsetof(LibraryRecord, name)] == '\0')
            return (const char *)record + offsetof(LibraryRecord, default_text);
    return "";
}

/* One line: the notation of entry, then, where the function has one, its
 * description after the notation padded to column. */
static void emit_line(char *buffer, size_t size, unsigned long *total, const VerbEntry *entry,
                      const char *description, size_t column)
{
    char line[VSKI_NOTATION_SIZE + 1];
    size_t n = vski_verb_notation(entry, line);
    emit(buffer, size, total, line, n);
    if (description[0] != '\0') {
        for (; n < column; ++n)
            emit(buffer, size, total, " ", 1);
        emit(buffer, size, total, description, strlen(description));
    }
    emit(buffer, size, total, "\n", 1);
}

/* The list's lines into buffer as snprintf writes them, each function's
 * first description line (from the help block right after it, read again
 * from source) beside it; the whole length, counted in unsigned long, or
 * -1 with ?VSK06 (no memory, or longer than an int) or with the reader's
 * message. */
static int format_list(const VerbList *list, LibrarySource *source, const char *library_name,
                       char *buffer, size_t size, VskError *error)
{
    VerbEntry *entries = vski_verb_entries(list);
    char line[VSKI_NOTATION_SIZE + 1];
    const char *description;
    const unsigned char *bytes;
    unsigned long total = 0;
    size_t k, n, column = 0, count = (size_t)list->count;
    ReadResult result = VSL_OK;
    LibrarySource again;
    if (entries == NULL) {
        vski_fail(error, VSK_NO_MEMORY, NULL, 0);
        return -1;
    }
    for (k = 0; k < count; ++k)
        if (entries[k].kind != VERB_HELP && (n = vski_verb_notation(&entries[k], line) + 2) > column)
            column = n;
    if (!vski_source_seek(source, list->blocks_at, 0, &again))
        result = VSL_UNREADABLE;
    for (k = 0; result == VSL_OK && k < count && total <= (unsigned long)INT_MAX; ++k) {
        const VerbEntry *function = &entries[k];
        result = vski_next_block(&again, &bytes);
        if (result != VSL_OK || function->kind == VERB_HELP)
            continue;
        description = "";
        if (k + 1 < count && entries[k + 1].kind == VERB_HELP) {   /* its help block */
            ++k;
            if ((result = vski_next_block(&again, &bytes)) == VSL_OK)
                description = first_description(bytes);
        }
        emit_line(buffer, size, &total, function, description, column);
    }
    free(entries);
    if (size > 0)
        buffer[total < (unsigned long)size - 1 ? (size_t)total : size - 1] = '\0';
    if (result != VSL_OK) {
        vski_fail_read(error, result, library_name, NULL);
        return -1;
    }
    if (total > (unsigned long)INT_MAX) {
        vski_fail(error, VSK_NO_MEMORY, NULL, 0);
        return -1;
    }
    return (int)total;
}

/* Read the library from source, then write its list. */
static int format_verbs(LibrarySource *source, const char *library_name, char *buffer,
                        size_t size, VskError *error)
{
    VerbList list;
    int length;
    if (buffer != NULL && size > 0)
        buffer[0] = '\0';
    if (buffer == NULL)
        size = 0;
    vski_verb_list_start(&list, 1, NULL, 0);
    if (vski_read_verbs(source, library_name, &list, error) != 0) {
        vski_free_verbs(&list);
        return -1;
    }
    length = format_list(&list, source, library_name, buffer, size, error);
    vski_free_verbs(&list);
    return length;
}

int vsk_format_verbs(const char *library_name, char *buffer, size_t size, VskError *error)
{
    LibrarySource source;
    int length;
    vsk_error_free(error);
    if (vski_open_window(library_name, &source, error) != 0) {
        if (buffer != NULL && size > 0)
            buffer[0] = '\0';
        return -1;
    }
    length = format_verbs(&source, library_name, buffer, size, error);
    vski_close_window(&source);
    return length;
}

int vsk_format_verbs_memory(const void *bytes, size_t bytes_size, const char *library_name,
                            char *buffer, size_t size, VskError *error)
{
    LibrarySource source;
    vsk_error_free(error);
    vski_memory_source(&source, bytes, bytes_size);
    return format_verbs(&source, library_name, buffer, size, error);
}
