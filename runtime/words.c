/* words.c - the word splitter of environment variables, response files
 * and typed command answers. */
#include "words.h"

#define END_OF_TEXT 0x1A

/* Whether the cut has reached its text's end. */
static int at_end(const WordCut *cut)
{
    return cut->at >= cut->length || cut->text[cut->at] == '\0' ||
           cut->text[cut->at] == END_OF_TEXT;
}

/* Length of the line end at the cut (LF 1, CR LF 2), 0 where none. */
static size_t line_end(const WordCut *cut)
{
    if (at_end(cut))
        return 0;
    if (cut->text[cut->at] == '\n')
        return 1;
    if (cut->text[cut->at] == '\r' && cut->at + 1 < cut->length && cut->text[cut->at + 1] == '\n')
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
    size_t n = 0;
    while (n < length && text[n] != '\0' && text[n] != END_OF_TEXT)
        ++n;
    return n;
}

/* Pass over blanks, line ends and comment lines up to the next word. */
static void skip_separators(WordCut *cut)
{
    size_t end;
    while (!at_end(cut)) {
        if (is_blank(cut->text[cut->at])) {
            ++cut->at;
        } else if ((end = line_end(cut)) != 0) {
            cut->at += end;
            ++cut->line;
            cut->line_start = 1;
        } else if (cut->comments && cut->line_start && cut->text[cut->at] == '!') {
            while (!at_end(cut) && line_end(cut) == 0)
                ++cut->at;
        } else {
            return;
        }
    }
}

WordResult vski_next_word(WordCut *cut, char *out, size_t *length, unsigned long *line)
{
    size_t used = 0;
    skip_separators(cut);
    *line = cut->line;
    *length = 0;
    if (at_end(cut))
        return WORD_END;
    cut->line_start = 0;
    while (!at_end(cut) && !is_blank(cut->text[cut->at]) && line_end(cut) == 0) {
        char c = cut->text[cut->at++];
        if (c != '"') {
            out[used++] = c;
            continue;
        }
        for (;;) {                      /* a quoted part */
            if (at_end(cut) || line_end(cut) != 0)
                return WORD_UNCLOSED;
            c = cut->text[cut->at++];
            if (c != '"') {
                out[used++] = c;
            } else if (cut->at < cut->length && cut->text[cut->at] == '"') {
                out[used++] = '"';
                ++cut->at;
            } else {
                break;
            }
        }
    }
    *length = used;
    if (!at_end(cut)) {                 /* the separator is read before the NUL goes in */
        size_t end = line_end(cut);
        if (end == 0) {
            ++cut->at;
        } else {
            cut->at += end;
            ++cut->line;
            cut->line_start = 1;
        }
    }
    out[used] = '\0';
    return WORD_FOUND;
}
