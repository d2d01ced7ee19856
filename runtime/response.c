/* response.c - response files and the environment variable: their words
 * read, cut and checked before a parse scans anything, within the limits
 * of a parse, each word remembering where it came from. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "messages.h"
#include "response.h"
#include "words.h"

#define MOST_DEPTH 8                    /* files nested in files */
#define MOST_FILES 64UL                 /* files read by one parse */
#define MOST_BYTES 1048576UL            /* their bytes */
#define MOST_WORDS 32767UL              /* words of the files and the variable */
#define READ_STEP 512                   /* the first buffer of a file */

/* Fail with code and subject[0..length), the refused word having come
 * from source at line. */
static int refuse(Expansion *expansion, int code, const char *subject, size_t length,
                  const WordSource *source, unsigned long line)
{
    vski_fail(expansion->error, code, subject, length);
    vski_blame(expansion->error, source, line);
    return code;
}

/* The same with the name of named as the subject. */
static int refuse_named(Expansion *expansion, int code, const WordSource *named,
                        const WordSource *source, unsigned long line)
{
    return refuse(expansion, code, named->name, strlen(named->name), source, line);
}

static int no_memory(Expansion *expansion)
{
    return vski_fail(expansion->error, VSK_NO_MEMORY, NULL, 0);
}

/* A new source kept by the expansion, with room for a name of length
 * bytes (its NUL set, the bytes for the caller to write); null without
 * memory. */
static WordSource *new_source(Expansion *expansion, size_t length, int environment)
{
    WordSource *source;
    if (length > (size_t)-1 - sizeof *source - 1)
        return NULL;
    source = (WordSource *)malloc(sizeof *source + length + 1);
    if (source == NULL)
        return NULL;
    source->name = (char *)(source + 1);
    source->name[length] = '\0';
    source->environment = environment;
    source->text = NULL;
    source->next = expansion->sources;
    expansion->sources = source;
    return source;
}

/* The bytes of file before its first NUL or 0x1A into source->text (a
 * NUL behind them), *length their count; counted towards the limit of
 * bytes, which names source. */
static int read_text(Expansion *expansion, FILE *file, WordSource *source, size_t *length,
                     const WordSource *from, unsigned long from_line)
{
    size_t used = 0, room = 0, got, kept;
    char *text = NULL;
#if !defined(__MSDOS__)
    long size;
    /* A file that says its size is read with one allocation (within the
     * limit: the text ends before that); a stream that does not, and every
     * file on DOS, where the program's bytes are few, in a buffer that
     * grows. */
    if (fseek(file, 0L, SEEK_END) == 0 && (size = ftell(file)) >= 0 &&
        fseek(file, 0L, SEEK_SET) == 0) {
        if ((unsigned long)size > MOST_BYTES)
            size = (long)MOST_BYTES + 1;
        if ((unsigned long)(size_t)size == (unsigned long)size &&
            (size_t)size + 2 > (size_t)size &&
            (text = (char *)malloc((size_t)size + 2)) != NULL)
            room = (size_t)size + 2;
    }
#endif
    for (;;) {
        if (room - used < 2) {
            size_t grown = room == 0 ? READ_STEP : room <= (size_t)-1 / 2 ? room * 2 : (size_t)-1;
            char *larger = grown > room ? (char *)realloc(text, grown) : NULL;
            if (larger == NULL) {
                free(text);
                return no_memory(expansion);
            }
            text = larger;
            room = grown;
        }
        got = fread(text + used, 1, room - used - 1, file);
        kept = vski_text_length(text + used, got);
        expansion->bytes += (unsigned long)kept;
        used += kept;
        if (expansion->bytes > MOST_BYTES) {
            free(text);
            return refuse_named(expansion, VSK_RESPONSE_TOO_LARGE, source, from, from_line);
        }
        if (kept < got)
            break;                              /* a NUL or 0x1A ends the text */
        if (got == 0) {
            if (ferror(file)) {
                free(text);
                return refuse_named(expansion, VSK_RESPONSE_UNREADABLE, source, from,
                                    from_line);
            }
            if (feof(file))
                break;
        }
    }
    text[used] = '\0';
    source->text = text;
    *length = used;
    return 0;
}

static int expand(Expansion *expansion, const char *argument, const WordSource *source,
                  unsigned long line, int level);

/* A word of a file taken out again to be expanded. */
typedef struct Pending {
    const char *text;
    unsigned long line;
} Pending;

/* The words of the file source, cut whole before the files they name are
 * read, counted towards the limit, which names the file. They go straight
 * into the expansion; where some begin with "@" they are taken out again
 * and expanded one by one. */
static int expand_file(Expansion *expansion, WordSource *source, size_t length, int level,
                       const WordSource *from, unsigned long from_line)
{
    WordCut cut;
    char *out = source->text;
    size_t word_length, first = expansion->count, count, i;
    unsigned long line;
    WordResult result;
    Pending *pending;
    int code = 0, at_words = 0;
    vski_words_start(&cut, source->text, length, 1);
#if !defined(__MSDOS__)
    /* Every word takes a byte and a separator but the last: the arrays are
     * sized once for as many as the file and the limit allow, not grown by
     * steps that copy them (DOS, whose heap is small, grows them). */
    vski_expansion_reserve(expansion, (size_t)(MOST_WORDS - expansion->words) < length / 2 + 1
                                          ? (size_t)(MOST_WORDS - expansion->words)
                                          : length / 2 + 1);
#endif
    while ((result = vski_next_word(&cut, out, &word_length, &line)) == WORD_FOUND) {
        if (expansion->words >= MOST_WORDS)
            return refuse_named(expansion, VSK_RESPONSE_TOO_LARGE, source, from, from_line);
        expansion->words += 1;          /* not ++: see words.c */
        at_words |= out[0] == '@';
        code = vski_expansion_add(expansion, out, source, line);
        if (code != 0)
            return code;
        out += word_length + 1;
    }
    if (result == WORD_UNCLOSED)
        return refuse_named(expansion, VSK_RESPONSE_UNCLOSED, source, source, line);
    if (!at_words)
        return 0;
    count = expansion->count - first;
    /* No larger than the origins these words have already: the size fits. */
    pending = (Pending *)malloc(count * sizeof *pending);
    if (pending == NULL)
        return no_memory(expansion);
    for (i = 0; i < count; ++i) {
        pending[i].text = expansion->texts[first + i];
        pending[i].line = expansion->origins[first + i].line;
    }
    expansion->count = first;
    for (i = 0; i < count && code == 0; ++i)
        code = expand(expansion, pending[i].text, source, pending[i].line, level);
    free(pending);
    return code;
}

/* The file name[0..length) named at level - 1, in from at from_line. */
static int read_file(Expansion *expansion, const char *name, size_t length, int level,
                     const WordSource *from, unsigned long from_line)
{
    WordSource *source;
    FILE *file;
    size_t text_length = 0;
    int code;
    if (level > MOST_DEPTH)
        return refuse(expansion, VSK_RESPONSE_TOO_DEEP, name, length, from, from_line);
    if (expansion->files >= MOST_FILES)
        return refuse(expansion, VSK_RESPONSE_TOO_LARGE, name, length, from, from_line);
    expansion->files += 1;
    source = new_source(expansion, length, 0);
    if (source == NULL)
        return no_memory(expansion);
    memcpy(source->name, name, length);
    file = vsk_host_fopen(source->name, "rb");
    if (file == NULL)
        return refuse(expansion, VSK_RESPONSE_UNREADABLE, name, length, from, from_line);
    code = read_text(expansion, file, source, &text_length, from, from_line);
    fclose(file);
    if (code != 0)
        return code;
    return expand_file(expansion, source, text_length, level, from, from_line);
}

/* One argument at level (0: the command line), from source at line: an
 * argument whose first piece is "@NAME" is the file's words, then the
 * rest after that piece; "@@..." is the argument less its first "@". */
static int expand(Expansion *expansion, const char *argument, const WordSource *source,
                  unsigned long line, int level)
{
    size_t piece;
    int code;
    if (expansion->response_files && argument[0] == '@') {
        if (argument[1] == '@')
            return vski_expansion_add(expansion, argument + 1, source, line);
        piece = vski_before_slash(argument);
        if (piece > 1) {
            code = read_file(expansion, argument + 1, piece - 1, level + 1, source, line);
            if (code != 0 || argument[piece] == '\0')
                return code;
            return vski_expansion_add(expansion, argument + piece, source, line);
        }
    }
    return vski_expansion_add(expansion, argument, source, line);
}

int vski_expand_argument(Expansion *expansion, const char *argument)
{
    return expand(expansion, argument, NULL, 0UL, 0);     /* 0UL: bcc widens no argument */
}

/* pattern with each "%s" replaced by function[0..function_length), as a
 * new source of the expansion; null without memory. */
static WordSource *variable_source(Expansion *expansion, const char *pattern,
                                   const char *function, size_t function_length)
{
    size_t length = 0, i, at;
    WordSource *source;
    for (i = 0; pattern[i] != '\0'; ++i) {
        if (pattern[i] == '%' && pattern[i + 1] == 's') {
            if (length > (size_t)-1 / 2 - function_length)
                return NULL;
            length += function_length;
            ++i;
        } else {
            ++length;
        }
    }
    source = new_source(expansion, length, 1);
    if (source == NULL)
        return NULL;
    for (i = 0, at = 0; pattern[i] != '\0'; ++i) {
        if (pattern[i] == '%' && pattern[i + 1] == 's') {
            memcpy(source->name + at, function, function_length);
            at += function_length;
            ++i;
        } else {
            source->name[at++] = pattern[i];
        }
    }
    return source;
}

int vski_read_environment(Expansion *expansion, const char *pattern, const char *function,
                          size_t function_length)
{
    WordSource *source = variable_source(expansion, pattern, function, function_length);
    WordCut cut;
    WordResult result;
    char *out;
    size_t length;
    unsigned long line;
    int code, missing_memory;
    if (source == NULL)
        return no_memory(expansion);
    source->text = vski_environment_value(source->name, &missing_memory);
    if (missing_memory)
        return no_memory(expansion);
    if (source->text == NULL)
        return 0;                               /* unset */
    out = source->text;
    vski_words_start(&cut, source->text, strlen(source->text), 0);
    while ((result = vski_next_word(&cut, out, &length, &line)) == WORD_FOUND) {
        if (expansion->words >= MOST_WORDS)
            return refuse_named(expansion, VSK_RESPONSE_TOO_LARGE, source, source, line);
        expansion->words += 1;          /* not ++: see words.c */
        if (out[0] != '/')
            return refuse(expansion, VSK_ENV_NOT_A_SWITCH, out, length, source, line);
        code = vski_expansion_add(expansion, out, source, line);
        if (code != 0)
            return code;
        out += length + 1;
    }
    if (result == WORD_UNCLOSED)
        return refuse_named(expansion, VSK_RESPONSE_UNCLOSED, source, source, line);
    return 0;
}

