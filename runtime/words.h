/* words.h - the one word splitter: an environment variable's value, a
 * response file and a typed command answer are cut into words alike. */
#ifndef VOSKAR_RUNTIME_WORDS_H
#define VOSKAR_RUNTIME_WORDS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where a cut stands in its text. Blanks (space, tab) and line ends (LF,
 * CR LF) separate words; a double quote opens a part that runs to the next
 * one, "" inside it standing for one double quote; a quoted part ends at
 * its line's end at the latest. There are no other escapes. A NUL or a
 * 0x1A ends the text. In a file's text a line whose first non-blank is "!"
 * is a comment, and a UTF-8 byte-order mark at its start is skipped. */
typedef struct WordCut {
    const char *text;
    size_t length;              /* text[0..length), unless a NUL or 0x1A ends it first */
    size_t at;                  /* where the next word is looked for */
    unsigned long line;         /* the line of text[at], from 1 */
    int comments;               /* "!" lines are comments */
    int line_start;             /* only blanks since the line began */
} WordCut;

typedef enum WordResult {
    WORD_END,                   /* no word is left */
    WORD_FOUND,                 /* a word: out, *length, *line */
    WORD_UNCLOSED               /* a quote left open: *line is its line */
} WordResult;

/* Start a cut of text[0..length); file set for a response file's text
 * (comment lines, byte-order mark). */
void vski_words_start(WordCut *cut, const char *text, size_t length, int file);

/* The next word: its bytes and a NUL written to out, its length and the
 * line of its first character. out needs room for the word as written
 * and one byte; it may be the text itself at or before cut->at (a word
 * and its NUL never take more bytes than the word and its separator were
 * written with), so a text in a buffer of length + 1 bytes is cut in
 * place. WORD_END when the text holds no further
 * word; WORD_UNCLOSED, with the line where the quote opened, when a
 * quoted part is still open at its line's end or the text's. */
WordResult vski_next_word(WordCut *cut, char *out, size_t *length, unsigned long *line);

/* The first character that ends a text: the index of the first NUL or
 * 0x1A in text[0..length), or length. */
size_t vski_text_length(const char *text, size_t length);

#ifdef __cplusplus
}
#endif

#endif
