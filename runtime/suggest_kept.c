/* suggest_kept.c - what vsk_suggest gives for a refused command word: the
 * lines the error keeps (in a file of its own, so that only a program that
 * asks for suggestions links it). */
#include <limits.h>
#include <string.h>

#include "internal.h"

/* The lines of a refused command word that vski_fail_token kept. */
int vski_suggest_kept(const VskError *error, char *buffer, size_t size)
{
    const char *subject = vski_kept_subject(error), *lines;
    size_t length, i;
    int count = 0;
    if (size > 0)
        buffer[0] = '\0';
    if (subject == NULL)
        return 0;
    lines = subject + strlen(subject) + 1;
    length = strlen(lines);
    for (i = 0; i < length; ++i)
        if (lines[i] == '\n' && count < INT_MAX)
            ++count;
    if (size > 0) {
        i = length < size - 1 ? length : size - 1;
        memcpy(buffer, lines, i);
        buffer[i] = '\0';
    }
    return count;
}

