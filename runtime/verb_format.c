/* verb_format.c - the commands of a library, one a line in file order, as
 * a user can type them ("SH[OW]"); a later block of an earlier name and a
 * name no word reaches marked "(never selected)", help blocks left out. */
#include <limits.h>
#include <stdlib.h>

#include "verbs.h"

/* The list's lines into buffer as snprintf writes them; the whole length,
 * counted in unsigned long, or -1 with ?VSK06 (no memory, or longer than
 * an int). */
static int format_list(const VerbList *list, char *buffer, size_t size, VskError *error)
{
    VerbEntry *entries = vski_verb_entries(list);
    char line[VSKI_NOTATION_SIZE + 1];
    unsigned long total = 0;
    size_t k, n, i;
    if (entries == NULL) {
        vski_fail(error, VSK_NO_MEMORY, NULL, 0);
        return -1;
    }
    for (k = 0; k < (size_t)list->count; ++k) {
        if (entries[k].kind == VERB_HELP)
            continue;
        n = vski_verb_notation(&entries[k], line);
        line[n++] = '\n';
        for (i = 0; i < n; ++i, ++total)
            if (size > 0 && total < (unsigned long)size - 1)
                buffer[total] = line[i];
        if (total > (unsigned long)INT_MAX)
            break;
    }
    free(entries);
    if (size > 0)
        buffer[total < (unsigned long)size - 1 ? (size_t)total : size - 1] = '\0';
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
    length = format_list(&list, buffer, size, error);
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
