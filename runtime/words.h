/* words.h - a line of text cut into words (words.c): blanks, tabs and line
 * ends separate them; a double-quoted part keeps its blanks, "" in it is
 * one double quote, and there are no other escapes. */
#ifndef VOSKAR_WORDS_H
#define VOSKAR_WORDS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum WordResult {
    WORD_FOUND,                 /* a word, possibly empty ("") */
    WORD_NONE,                  /* nothing but separators left */
    WORD_UNCLOSED               /* a quote left open at its line's end */
} WordResult;

/* The next word of the text from *at to end into out (room for end - *at
 * bytes: a word is never longer than its text), its length in *length;
 * *at moves past it. A line end is LF or CR LF (a lone CR is a byte of a
 * word); a quoted part ends at its line's end at the latest. For
 * WORD_UNCLOSED, *at is where the quote opened. */
WordResult vski_next_word(const char **at, const char *end, char *out, size_t *length);

#ifdef __cplusplus
}
#endif

#endif
