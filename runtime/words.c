/* words.c - the word splitter of environment variables, response files
 * and typed command answers. */
#include <string.h>

#include "words.h"

#define END_OF_TEXT 0x1A

/* A count kept in an unsigned long is raised with += 1, never ++: bcc
 * compiles ++ of a long through a pointer with a common scratch word,
 * and the DOS linker then pulls in every archive member that holds one,
 * needed or not. */

/* Whether c is a byte of a word that needs no second look: every byte
 * above the double quote is (the bytes that separate, quote or end a text
 * all lie at or below it). */
#define PLAIN(c) ((unsigned char)(c) > '"')

/* Whether text[at] ends the text: its length reached, a NUL or a 0x1A. */
static int ends(const WordCut *cut, size_t at)
{
    return at >= cut->length || cut->text[at] == '\0' || cut->text[at] == END_OF_TEXT;
}

/* Length of the line end at text[at] (LF 1, CR LF 2), 0 where none. */
static size_t line_end(const WordCut *cut, size_t at)
{
    if (at < cut->length && cut->text[at] == '\n')
        return 1;
    if (at + 1 < cut->length && cut->text[at] == '\r' && cut->text[at + 1] == '\n')
        return 2;
    return 0;
}

static int is_blank(char c)
{
    return c == ' ' || c == '\t';
}

void vski_words_start(WordCut *cut, const char *text, size_t length, int file)
{
    cut->text = text;
    cut->length = length;
    cut->at = 0;
    cut->line = 1;
    cut->comments = file;
    cut->line_start = 1;
    if (file && length >= 3 && (unsigned char)text[0] == 0xEF &&
        (unsigned char)text[1] == 0xBB && (unsigned char)text[2] == 0xBF)
        cut->at = 3;
}

size_t vski_text_length(const char *text, size_t length)
{
    const char *end = (const char *)memchr(text, '\0', length);
    if (end != NULL)
        length = (size_t)(end - text);
    end = (const char *)memchr(text, END_OF_TEXT, length);
    return end != NULL ? (size_t)(end - text) : length;
}

/* Copy the run of plain bytes at text[*at] to out[*used] (memmove: out
 * may be the text itself, at or before it) and move both past it. */
static void copy_plain(const WordCut *cut, size_t *at, char *out, size_t *used)
{
    size_t end;
#if !defined(__MSDOS__)
    /* First a word's worth of bytes at a time, while none of them lies at
     * or below the double quote (the test is exact for whether one does;
     * ~w leaves out the bytes above 0x7F), each copy behind the bytes
     * already read. The 16-bit build goes byte by byte. */
    const unsigned long ones = (unsigned long)-1 / 0xFF;
    const char *text = cut->text;
    size_t length = cut->length;
    char *to = out + *used;
    int moved = to != text + *at;
    unsigned long w;
    for (end = *at; length - end >= sizeof w; end += sizeof w, to += sizeof w) {
        memcpy(&w, text + end, sizeof w);
        if (((w - ones * ('"' + 1)) & ~w & ones * 0x80) != 0)
            break;
        if (moved)
            memcpy(to, &w, sizeof w);
    }
    *used += end - *at;
    *at = end;
#endif
    end = *at;
    while (end < cut->length && PLAIN(cut->text[end]))
        ++end;
    if (end > *at && out + *used != cut->text + *at)
        memmove(out + *used, cut->text + *at, end - *at);
    *used += end - *at;
    *at = end;
}

/* Pass over blanks, line ends and comment lines up to the next word. */
static void skip_separators(WordCut *cut)
{
    size_t end;
    while (!ends(cut, cut->at)) {
        if (is_blank(cut->text[cut->at])) {
            ++cut->at;
        } else if ((end = line_end(cut, cut->at)) != 0) {
            cut->at += end;
            cut->line += 1;
            cut->line_start = 1;
        } else if (cut->comments && cut->line_start && cut->text[cut->at] == '!') {
            while (!ends(cut, cut->at) && line_end(cut, cut->at) == 0)
                ++cut->at;
        } else {
            return;
        }
    }
}

WordResult vski_next_word(WordCut *cut, char *out, size_t *length, unsigned long *line)
{
    size_t used = 0, at, end;
    const char *text = cut->text;
    char c;
    skip_separators(cut);
    *line = cut->line;
    *length = 0;
    if (ends(cut, cut->at))
        return WORD_END;
    cut->line_start = 0;
    at = cut->at;
    for (;;) {
        copy_plain(cut, &at, out, &used);
        if (ends(cut, at) || is_blank(text[at]) || line_end(cut, at) != 0)
            break;
        c = text[at++];
        if (c != '"') {
            out[used++] = c;            /* a lone CR, a "!" or another control byte */
            continue;
        }
        for (;;) {                      /* a quoted part */
            copy_plain(cut, &at, out, &used);
            if (ends(cut, at) || line_end(cut, at) != 0) {
                cut->at = at;
                return WORD_UNCLOSED;
            }
            c = text[at++];
            if (c != '"') {
                out[used++] = c;
            } else if (at < cut->length && text[at] == '"') {
                out[used++] = '"';
                ++at;
            } else {
                break;
            }
        }
    }
    *length = used;
    if (!ends(cut, at)) {               /* the separator is read before the NUL goes in */
        end = line_end(cut, at);
        if (end == 0) {
            ++at;
        } else {
            at += end;
            cut->line += 1;
            cut->line_start = 1;
        }
    }
    cut->at = at;
    out[used] = '\0';
    return WORD_FOUND;
}
