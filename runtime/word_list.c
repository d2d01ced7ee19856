/* word_list.c - the words of a parse in order, each with where it came
 * from, and the origin a refused word is shown with. */
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "messages.h"
#include "response.h"

/* Keeps a growing list of words in two parallel arrays, where texts[i] and origins[i] describe the
   same word. The start function must run first, since growing and freeing rely on its nulls and
   zeros. Words are appended one at a time, and the arrays grow when count reaches room. For an
   error, a word's index leads back to its source and line, which become a short text set on that
   error. */
void vski_expansion_start(Expansion *expansion, int response_files, VskError *error)
{
    expansion->texts = NULL;
    expansion->origins = NULL;
    expansion->count = 0;
    expansion->room = 0;
    expansion->sources = NULL;
    expansion->files = 0;
    expansion->bytes = 0;
    expansion->words = 0;
    expansion->response_files = response_files;
    expansion->error = error;
}

/* Frees the sources and both arrays, but not the word texts one by one. With count back at 0, a
   later blame by index finds nothing and touches no freed source. */
void vski_expansion_free(Expansion *expansion)
{
    while (expansion->sources != NULL) {
        WordSource *next = expansion->sources->next;
        free(expansion->sources->text);
        free(expansion->sources);
        expansion->sources = next;
    }
    free(expansion->texts);
    free(expansion->origins);
    expansion->texts = NULL;
    expansion->origins = NULL;
    expansion->count = 0;
    expansion->room = 0;
}

/* "environment variable NAME" or "NAME:LINE" into a heap text; null
 * without memory. */
static char *origin_text(const WordSource *source, unsigned long line, size_t *length)
{
    char digits[24];
    size_t name_length = strlen(source->name), prefix, n = 0, size;
    char *text;
    if (source->environment) {
        prefix = strlen(VSKI_ORIGIN_ENVIRONMENT);
        size = prefix + name_length;
    } else {
        do {
            digits[n++] = (char)('0' + line % 10);
            line /= 10;
        } while (line != 0 && n < sizeof digits);
        prefix = 0;
        size = name_length + 1 + n;
    }
    if (name_length > (size_t)-1 - sizeof digits - 64 ||
        (text = (char *)malloc(size + 1)) == NULL)
        return NULL;
    if (source->environment)
        memcpy(text, VSKI_ORIGIN_ENVIRONMENT, prefix);
    memcpy(text + prefix, source->name, name_length);
    if (!source->environment) {
        text[name_length] = ':';
        for (prefix = 0; prefix < n; ++prefix)
            text[name_length + 1 + prefix] = digits[n - 1 - prefix];
    }
    text[size] = '\0';
    *length = size;
    return text;
}

void vski_blame(VskError *error, const WordSource *source, unsigned long line)
{
    size_t length;
    char *text;
    if (source == NULL || error == NULL)
        return;
    text = origin_text(source, line, &length);
    /* Without memory the error simply stays without an origin. */
    if (text != NULL)
        vski_error_set_origin(error, text, length);
    free(text);
}

void vski_expansion_blame(const Expansion *expansion, size_t index, VskError *error)
{
    if (index < expansion->count)
        vski_blame(error, expansion->origins[index].source, expansion->origins[index].line);
}

/* Room for room words in all: 0, or 1 without memory (the arrays as they
 * were, or the one already grown). */
static int grow(Expansion *expansion, size_t room)
{
    const char **texts;
    WordOrigin *origins;
    /* An origin holds a pointer and a line, so this limit covers the smaller text pointers too. */
    if (room > (size_t)-1 / sizeof *origins)
        return 1;
    texts = (const char **)realloc((void *)expansion->texts, room * sizeof *texts);
    if (texts == NULL)
        return 1;
    /* Stored at once, because realloc has already given up the old block. If the second realloc
       fails, room keeps its old value, which both arrays still satisfy. */
    expansion->texts = texts;
    origins = (WordOrigin *)realloc(expansion->origins, room * sizeof *origins);
    if (origins == NULL)
        return 1;
    expansion->origins = origins;
    expansion->room = room;
    return 0;
}

#if !defined(__MSDOS__)
void vski_expansion_reserve(Expansion *expansion, size_t more)
{
    /* A failed reserve is ignored, as adding a word grows the arrays itself. */
    if (more > expansion->room - expansion->count &&
        more <= (size_t)-1 / sizeof(WordOrigin) - expansion->count)
        (void)grow(expansion, expansion->count + more);
}
#endif

int vski_expansion_add(Expansion *expansion, const char *text, const WordSource *source,
                unsigned long line)
{
    /* Doubling starts from at least 16, so an empty list first gets room for 32, then 64. */
    size_t room = expansion->room < 16 ? 16 : expansion->room;
    if (expansion->count == expansion->room &&
        (room > ((size_t)-1 / 2) / sizeof(WordOrigin) || grow(expansion, room * 2) != 0))
        return vski_fail(expansion->error, VSK_NO_MEMORY, NULL, 0);
    /* Only the pointer is kept, so the text must outlive the list. */
    expansion->texts[expansion->count] = text;
    expansion->origins[expansion->count].source = source;
    expansion->origins[expansion->count].line = line;
    ++expansion->count;
    return 0;
}

void vski_plain_options(Options *options, const VskPrompter *prompter)
{
    options->prompter = prompter;
    options->environment = NULL;
    options->response_files = 0;
    options->expand = NULL;
    options->read_environment = NULL;
}
