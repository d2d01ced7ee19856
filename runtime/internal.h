/* internal.h - what the runtime's own files share. */
#ifndef VOSKAR_RUNTIME_INTERNAL_H
#define VOSKAR_RUNTIME_INTERNAL_H

#include <stddef.h>

#include <voskar/params.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Apply one switch token (non-empty, without "/") to command. */
void resolve_switch(CommandDef *command, const char *token);

/* Give the positional text at position (from 1) to its parameter. */
void assign_parameter(CommandDef *command, const char *text, int position);

/* A heap copy of length bytes of text; without memory, writes message and
 * leaves through vsk_fatal_exit. The parser never releases its copies. */
char *copy_text(const char *text, size_t length, const char *message);

/* The letters a-z raised; every other byte as it is. */
static inline char fold_letter(char c)
{
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

/* Whether two texts are equal when the letters a-z are folded. */
static inline int equal_folded(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b)
        if (fold_letter(*a) != fold_letter(*b))
            return 0;
    return *a == *b;
}

/* Length of a record name: its 16 bytes need not hold a NUL. */
size_t record_name_length(const char *name);

#ifdef __cplusplus
}
#endif

#endif
