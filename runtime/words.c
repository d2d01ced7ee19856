/* words.c - a line of text cut into words, as a response-file line is. */
#include "words.h"

/* The length of the line end at at (LF, or CR LF), 0 where there is none. */
static size_t line_end(const char *at, const char *end)
{
    if (at < end && *at == '\n')
        return 1;
    if (at + 1 < end && at[0] == '\r' && at[1] == '\n')
        return 2;
    return 0;
}

static int separates(const char *at, const char *end)
{
    return *at == ' ' || *at == '\t' || line_end(at, end) > 0;
}

WordResult vski_next_word(const char **at, const char *end, char *out, size_t *length)
{
    const char *p = *at, *opened;
    size_t n = 0;
    while (p < end && separates(p, end))
        p += line_end(p, end) > 0 ? line_end(p, end) : 1;
    if (p == end) {
        *at = p;
        *length = 0;
        return WORD_NONE;
    }
    while (p < end && !separates(p, end)) {
        if (*p != '"') {
            out[n++] = *p++;
            continue;
        }
        opened = p++;
        for (;;) {
            if (p == end || line_end(p, end) > 0) {
                *at = opened;
                *length = n;
                return WORD_UNCLOSED;
            }
            if (*p == '"' && p + 1 < end && p[1] == '"') {
                out[n++] = '"';
                p += 2;
            } else if (*p == '"') {
                ++p;
                break;
            } else {
                out[n++] = *p++;
            }
        }
    }
    *at = p;
    *length = n;
    return WORD_FOUND;
}
