/* vsltry - what a client program gets for a command line:
 * vsltry [--env NAME] [--response-files] LIBRARY FUNCTION [ARGUMENT ...]
 * prints "NAME STATUS VALUE" per record;
 * vsltry --usage LIBRARY FUNCTION prints the function's usage text;
 * vsltry --completion SHELL LIBRARY FUNCTION [PROGRAM] its completion
 * script (not on DOS, which has none of the shells).
 * Clean C: one source for every host. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tool_options.h"
#include <voskar/params.h>

#ifndef __MSDOS__
#include "completion.h"
#endif

static const char TOOL[] = "vsltry";
static const char USAGE[] = "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n";
static const char USAGE_USAGE[] = "usage: vsltry --usage LIBRARY FUNCTION\n";
#ifndef __MSDOS__
static const char COMPLETION_USAGE[] =
    "usage: vsltry --completion bash|zsh|fish LIBRARY FUNCTION [PROGRAM]\n";
#endif
static const char HELP[] = "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n"
                           "       vsltry [--env NAME] [--response-files] LIBRARY FUNCTION "
                           "[ARGUMENT ...]\n"
                           "       vsltry --usage LIBRARY FUNCTION\n"
#ifndef __MSDOS__
                           "       vsltry --completion bash|zsh|fish LIBRARY FUNCTION [PROGRAM]\n"
#endif
                           "       vsltry --help | --version\n";

static const char *status_name(ParamStatus status)
{
    static const char *const names[] = {"ST_ABSENT",        "ST_DEFAULT_ON",  "ST_GIVEN",
                                        "ST_DEFAULT_VALUE", "ST_GIVEN_VALUE", "ST_NEGATED"};
    return status >= 0 && status <= ST_NEGATED ? names[status] : "?";
}

/* The usage text of FUNCTION, with the function name as the program. */
static int print_usage_text(const char *library, const char *function)
{
    static CommandDef command = {0, NULL};
    int length;
    char *text;
    load_function(library, function, &command);
    length = vsk_format_usage(&command, function, NULL, 0);
    if (length < 0 || (size_t)length == (size_t)-1)
        return out_of_memory(TOOL);
    text = (char *)malloc((size_t)length + 1);
    if (text == NULL)
        return out_of_memory(TOOL);
    vsk_format_usage(&command, function, text, (size_t)length + 1);
    fputs(text, stdout);                    /* as text: CR LF on DOS */
    free(text);
    return finish_output(TOOL, 0);
}

#ifndef __MSDOS__
/* The completion script of FUNCTION for shell, completing for program
 * (null: FUNCTION in lower case). */
static int print_completion(enum CompletionShell shell, const char *library, const char *function,
                            const char *program)
{
    static CommandDef command = {0, NULL};
    char *lowered = NULL;
    size_t i, length = strlen(function);
    int written;
    load_function(library, function, &command);
    if (program == NULL) {
        lowered = (char *)malloc(length + 1);
        if (lowered == NULL)
            return out_of_memory(TOOL);
        for (i = 0; i <= length; ++i)
            lowered[i] = function[i] >= 'A' && function[i] <= 'Z' ? (char)(function[i] - 'A' + 'a')
                                                                : function[i];
        program = lowered;
    }
    written = write_completion(stdout, shell, &command, function, program);
    free(lowered);
    return written != 0 ? out_of_memory(TOOL) : finish_output(TOOL, 0);
}
#endif

/* How the ARGUMENTs are parsed: --env NAME and --response-files, each at
 * most once and in either order, before LIBRARY. */
typedef struct TryOptions {
    const char *environment;        /* null: no variable */
    int response_files;
    int used;                       /* how many arguments they took */
} TryOptions;

/* The options at argv[first...]. */
static void read_try_options(int argc, char **argv, int first, TryOptions *options)
{
    int at = first;
    options->environment = NULL;
    options->response_files = 0;
    for (;;) {
        if (options->environment == NULL && at + 1 < argc && strcmp(argv[at], "--env") == 0) {
            options->environment = argv[at + 1];
            at += 2;
        } else if (!options->response_files && at < argc &&
                   strcmp(argv[at], "--response-files") == 0) {
            options->response_files = 1;
            ++at;
        } else {
            break;
        }
    }
    options->used = at - first;
}

/* A refused command line: the message, and where its word came from. */
static int refused(const VskError *error)
{
    const char *origin = vsk_error_origin(error);
    if (error->message != NULL)
        fputs(error->message, stdout);
    else
        fputs(vsk_message_format(error->code == VSK_NO_MEMORY_FOR_SWITCH ? VSK_NO_MEMORY_FOR_SWITCH
                                                                         : VSK_NO_MEMORY),
              stdout);
    if (origin != NULL)
        printf("(in %s)\n", origin);
    return finish_output(TOOL, 1);
}

/* Parse argv[2..] (after the name program) against FUNCTION argv[1] of
 * LIBRARY argv[0] with options, and print every record. */
static int try_command_line(char *program, int argc, char **argv, const TryOptions *options)
{
    static CommandDef command = {0, NULL};  /* lives as long as the process, like its records */
    char **arguments;
    const ParamDef *p;
    int count = argc - 1, i;                /* the program, then the ARGUMENTs */
    load_function(argv[0], argv[1], &command);
    current_command = &command;
    if ((size_t)count + 1 > (size_t)-1 / sizeof *arguments)
        return out_of_memory(TOOL);
    arguments = (char **)malloc(((size_t)count + 1) * sizeof *arguments);
    if (arguments == NULL)
        return out_of_memory(TOOL);
    arguments[0] = program;
    for (i = 1; i < count; ++i)
        arguments[i] = argv[i + 1];
    arguments[count] = NULL;
    if (options->environment == NULL && !options->response_files) {
        parse_command_line(argv[1], count, arguments);
    } else {
        VskParseOptions parse_options;
        VskError error;
        error.code = 0;
        error.message = NULL;
        parse_options.size = sizeof parse_options;
        parse_options.prompter = NULL;
        parse_options.environment = options->environment;
        parse_options.response_files = options->response_files;
        if (vsk_parse_with(&command, count, arguments, &parse_options, &error) != 0)
            return refused(&error);
    }
    free(arguments);

    for (p = command.first; p != NULL; p = p->next) {
        printf("%.16s %s ", p->name, status_name(p->status));
        if (p->value == NULL)
            fputs("null\n", stdout);
        else
            printf("\"%s\"\n", p->value);
    }
    return finish_output(TOOL, 0);
}

int main(int argc, char **argv)
{
    TryOptions options;
    int status = tool_option(TOOL, HELP, argc, argv);
    if (status >= 0)
        return status;
    if (argc >= 2 && strcmp(argv[1], "--usage") == 0) {
        if (argc == 4)
            return print_usage_text(argv[2], argv[3]);
        fputs(USAGE_USAGE, stdout);
        return finish_output(TOOL, 1);
    }
#ifndef __MSDOS__
    if (argc >= 2 && strcmp(argv[1], "--completion") == 0) {
        enum CompletionShell shell = argc >= 3 ? completion_shell(argv[2]) : SHELL_UNKNOWN;
        if (shell != SHELL_UNKNOWN && (argc == 5 || argc == 6))
            return print_completion(shell, argv[3], argv[4], argc == 6 ? argv[5] : NULL);
        fputs(COMPLETION_USAGE, stdout);
        return finish_output(TOOL, 1);
    }
#endif
    read_try_options(argc, argv, 1, &options);
    if (argc - 1 - options.used < 2) {
        fputs(USAGE, stdout);
        return finish_output(TOOL, 1);
    }
    return try_command_line(argv[0], argc - 1 - options.used, argv + 1 + options.used, &options);
}
