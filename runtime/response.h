/* response.h - the words of a parse that come from more places than argv:
 * response files ("@NAME") and an environment variable (response.c), read
 * before anything is scanned, each word remembering where it came from
 * (word_list.c); and the options of a parse that asks for them
 * (parse_with.c). */
#ifndef VOSKAR_RUNTIME_RESPONSE_H
#define VOSKAR_RUNTIME_RESPONSE_H

#include <stddef.h>

#include <voskar/params.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A response file or the variable: its name as given (the variable's as
 * replaced) and the text its words were cut from. */
typedef struct WordSource {
    struct WordSource *next;    /* the sources of one expansion, newest first */
    int environment;            /* the variable; otherwise a response file */
    char *name;                 /* behind the struct, in its allocation */
    char *text;                 /* the text, cut in place into its words */
} WordSource;

/* Where one word came from: a source (null: the command line) and the line
 * of its first character there. */
typedef struct WordOrigin {
    const WordSource *source;
    unsigned long line;
} WordOrigin;

/* The words of a parse, in order, and what they were read from. */
typedef struct Expansion {
    const char **texts;         /* count words; never written through */
    WordOrigin *origins;        /* beside texts */
    size_t count, room;
    WordSource *sources;
    unsigned long files, bytes, words;  /* towards the limits */
    int response_files;         /* "@NAME" reads the file NAME */
    VskError *error;
} Expansion;

/* ---- the words in order (word_list.c) ---- */

/* An empty expansion whose failures go to error. */
void vski_expansion_start(Expansion *expansion, int response_files, VskError *error);

/* Append text, which came from source (null: the command line) at line:
 * 0, or ?VSK06. */
int vski_expansion_add(Expansion *expansion, const char *text, const WordSource *source,
                       unsigned long line);

/* Room for more further words at once, where memory allows (the words are
 * added as ever: without it, they make their room as they come). Not on
 * DOS, whose heap is small. */
#if !defined(__MSDOS__)
void vski_expansion_reserve(Expansion *expansion, size_t more);
#endif

/* Add to error the origin source:line, "environment variable NAME" or
 * "NAME:LINE" (nothing for a source that is null: the command line). */
void vski_blame(VskError *error, const WordSource *source, unsigned long line);

/* The same for the word at index. */
void vski_expansion_blame(const Expansion *expansion, size_t index, VskError *error);

/* Free what the expansion read and made. */
void vski_expansion_free(Expansion *expansion);

/* ---- reading files and the variable (response.c) ---- */

/* Append one argument of the command line: the words of the files it
 * names (and the rest of it after its first "/"), or itself. 0, or the
 * message number (error filled, with the origin). */
int vski_expand_argument(Expansion *expansion, const char *argument);

/* Append the words of the variable named pattern, each "%s" in it replaced
 * by function[0..function_length): only switches (?VSK19). An unset or
 * blank variable adds nothing. 0, or the message number. */
int vski_read_environment(Expansion *expansion, const char *pattern, const char *function,
                          size_t function_length);

/* ---- the options of a parse (parse_with.c) ---- */

/* What a parse was asked for. The readers are set only by the calls that
 * take options, so that a program that never asks for a variable or
 * response files links neither reader. */
typedef struct Options {
    const VskPrompter *prompter;
    const char *environment;        /* null: none */
    int response_files;
    int (*expand)(Expansion *expansion, const char *argument);   /* null: words as given */
    int (*read_environment)(Expansion *expansion, const char *pattern, const char *function,
                            size_t function_length);
} Options;

/* The options a program gave, each field read only where it lies within
 * the size given (the rest null or 0); given null: none. */
void vski_read_parse_options(const VskParseOptions *given, Options *options);

/* No options: words as given, no variable, prompter as it is
 * (word_list.c, which every parse of words links). */
void vski_plain_options(Options *options, const VskPrompter *prompter);

/* A verb parse over the library file library_name (from_file) or bytes. */
int vski_parse_verb_over(int from_file, const void *bytes, size_t size,
                         const char *library_name, CommandDef *command, char *verb, int argc,
                         char *const *argv, const Options *options, VskError *error);

#ifdef __cplusplus
}
#endif

#endif
