/* parse_with.c - the parse with options: switches set once in an
 * environment variable, and response files. */
#include <stddef.h>
#include <string.h>

#include "internal.h"
#include "response.h"

#ifndef offsetof                        /* bcc's library has none */
#define offsetof(type, field) ((size_t)(char *)&((type *)0)->field)
#endif

/* True only when the whole field, not just its start, fits in the size the caller set in the
   struct. */
#define WITHIN(options, field) \
    ((options)->size >= offsetof(VskParseOptions, field) + sizeof (options)->field)

void vski_read_parse_options(const VskParseOptions *given, Options *options)
{
    vski_plain_options(options, NULL);
    if (given == NULL)
        return;
    if (WITHIN(given, prompter))
        options->prompter = given->prompter;
    if (WITHIN(given, environment))
        options->environment = given->environment;
    if (WITHIN(given, response_files))
        options->response_files = given->response_files;
    options->expand = vski_expand_argument;
    options->read_environment = vski_read_environment;
}

int vsk_parse_with(CommandDef *command, int argc, char *const *argv,
                   const VskParseOptions *options, VskError *error)
{
    Options o;
    Expansion words;
    size_t refused, from_variable;
    int code = 0, i;
    vski_read_parse_options(options, &o);
    /* With nothing to expand, argv is parsed as it stands; vsk_parse clears error and checks
       command itself. */
    if (o.environment == NULL && !o.response_files)
        return vsk_parse(command, argc, argv, o.prompter, error);
    vsk_error_free(error);
    if (command == NULL)
        return vski_fail(error, VSK_NO_DEFINITION, NULL, 0);
    vski_expansion_start(&words, o.response_files, error);
    /* A failure here ends the call before the scan, so the records keep their earlier statuses and
       values. */
    for (i = 1; i < argc && code == 0; ++i)
        code = vski_expand_argument(&words, argv[i]);
    /* Index of the variable's first word, where the scan starts before wrapping round: three
       argument words and two from the variable are scanned as 3, 4, 0, 1, 2. If the variable adds
       none, it equals the count and the scan starts at 0. */
    from_variable = words.count;
    if (code == 0 && o.environment != NULL)
        code = vski_read_environment(&words, o.environment, "", 0);
    if (code == 0) {                            /* the variable's words first */
        code = vski_parse_texts(command, words.texts, words.count, from_variable, o.prompter,
                                HOLD_VALUE, error, &refused);
        /* refused stays at words.count when no single word failed, as when prompting does. */
        if (code != 0)
            vski_expansion_blame(&words, refused, error);
    }
    /* Must follow the blame, which needs the origins. */
    vski_expansion_free(&words);
    return code;
}
