/* parse_with.c - a parse with options: switches set once in an
 * environment variable, and response files. */
#include <stddef.h>
#include <string.h>

#include "internal.h"
#include "response.h"

/* The options a program set, each read only where its field lies within
 * the size the program gave; the rest null or 0. */
typedef struct Options {
    const VskPrompter *prompter;
    const char *environment;
    int response_files;
} Options;

#ifndef offsetof                        /* bcc's library has none */
#define offsetof(type, field) ((size_t)(char *)&((type *)0)->field)
#endif

#define WITHIN(options, field) \
    ((options)->size >= offsetof(VskParseOptions, field) + sizeof (options)->field)

static void read_options(const VskParseOptions *given, Options *options)
{
    options->prompter = NULL;
    options->environment = NULL;
    options->response_files = 0;
    if (given == NULL)
        return;
    if (WITHIN(given, prompter))
        options->prompter = given->prompter;
    if (WITHIN(given, environment))
        options->environment = given->environment;
    if (WITHIN(given, response_files))
        options->response_files = given->response_files;
}

int vsk_parse_with(CommandDef *command, int argc, char *const *argv,
                   const VskParseOptions *options, VskError *error)
{
    Options o;
    Expansion words;
    size_t refused, from_variable;
    int code = 0, i;
    read_options(options, &o);
    if (o.environment == NULL && !o.response_files)
        return vsk_parse(command, argc, argv, o.prompter, error);
    vsk_error_free(error);
    if (command == NULL)
        return vski_fail(error, VSK_NO_DEFINITION, NULL, 0);
    vski_expansion_start(&words, o.response_files, error);
    for (i = 1; i < argc && code == 0; ++i)
        code = vski_expand_argument(&words, argv[i]);
    from_variable = words.count;
    if (code == 0 && o.environment != NULL)
        code = vski_read_environment(&words, o.environment, "", 0);
    if (code == 0) {
        vski_expansion_to_front(&words, from_variable);
        code = vski_parse_texts(command, words.texts, words.count, o.prompter, HOLD_VALUE, error,
                                &refused);
        if (code != 0)
            vski_expansion_blame(&words, refused, error);
    }
    vski_expansion_free(&words);
    return code;
}
