/* vsltry - what a client program gets for a command line:
 * vsltry [--env NAME] [--response-files] LIBRARY FUNCTION [ARGUMENT ...]
 * prints "NAME STATUS VALUE" per record;
 * vsltry --usage LIBRARY FUNCTION prints the function's usage text;
 * vsltry --help-text LIBRARY FUNCTION [WIDTH] its help text;
 * vsltry --verb [--env NAME] [--response-files] LIBRARY [ARGUMENT ...] the
 * function the first word
 * chooses ("VERB NAME"), then its records; vsltry --verbs LIBRARY the
 * library's commands;
 * vsltry --completion SHELL LIBRARY FUNCTION [PROGRAM] its completion
 * script (not on DOS, which has none of the shells).
 * Clean C: one source for every host. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "letter_case.h"
#include "tool_options.h"
#include <voskar/params.h>

#ifndef __MSDOS__
#include "completion.h"
#endif

static const char TOOL[] = "vsltry";
static const char HELP[] = "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n"
                           "       vsltry [--env NAME] [--response-files] LIBRARY FUNCTION "
                           "[ARGUMENT ...]\n"
                           "       vsltry --verb [--env NAME] [--response-files] LIBRARY "
                           "[ARGUMENT ...]\n"
                           "       vsltry --verbs LIBRARY\n"
                           "       vsltry --help-text LIBRARY FUNCTION [WIDTH]\n"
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

/* A WIDTH: decimal digits, one of 32760 or more taken as 32767 (which every
 * int holds); 0 when text is none. */
static int read_width(const char *text, int *width)
{
    unsigned value = 0;
    if (*text == '\0')
        return 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value > 3275u ? 32767u : value * 10u + (unsigned)(*text - '0');
    *width = (int)value;
    return *text == '\0';
}

/* The message of a failed call, on standard output, and the line
 * "(in ORIGIN)" where its word came from a variable or a file; the error
 * freed; status 1. */
static int failed(VskError *error)
{
    const char *origin = vsk_error_origin(error);
    if (error->message != NULL)
        fputs(error->message, stdout);
    else
        fputs(vsk_message_format(error->code == VSK_NO_MEMORY_FOR_SWITCH ? VSK_NO_MEMORY_FOR_SWITCH
                                                                         : VSK_NO_MEMORY),
              stdout);
    if (origin != NULL) {
        fputs("(in ", stdout);
        fputs(origin, stdout);
        fputs(")\n", stdout);
    }
    vsk_error_free(error);
    return finish_output(TOOL, 1);
}

/* The lines of HELP that the forms given wrong arguments print. */
enum { LINE_TRY = 0, LINE_VERB = 2, LINE_VERBS, LINE_HELP_TEXT, LINE_USAGE, LINE_COMPLETION };

/* A form given wrong arguments: its usage line, which is its line of HELP
 * after "usage: " without the options in brackets; status 1. */
static int wrong_arguments(int line)
{
    const char *text = HELP;
    for (; line > 0; --line)
        text = strchr(text, '\n') + 1;
    fputs("usage: ", stdout);
    for (text += 7; *text != '\n'; ++text) {
        if (text[0] == '[' && text[1] == '-')
            text = strchr(text, ']') + 1;   /* and its space */
        else
            putchar(*text);
    }
    putchar('\n');
    return finish_output(TOOL, 1);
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
            lowered[i] = VSKI_LOWER_LETTER(function[i]);
        program = lowered;
    }
    written = write_completion(stdout, shell, &command, function, program);
    free(lowered);
    return written != 0 ? out_of_memory(TOOL) : finish_output(TOOL, 0);
}

/* The completion script of the commands of library for shell, completing
 * for program: the library read whole, then each function from it. */
static int print_verb_completion(enum CompletionShell shell, const char *library,
                                 const char *program)
{
    VskError error;
    size_t size = 0, room = 65536, got;
    char *bytes, *grown;
    int code;
    FILE *file = vsk_host_fopen(library, "rb");
    error.code = 0;
    error.message = NULL;
    if (file == NULL) {
        printf(vsk_message_format(VSK_LIBRARY_NOT_FOUND), library);
        return finish_output(TOOL, 1);
    }
    bytes = (char *)malloc(room);
    while (bytes != NULL && (got = fread(bytes + size, 1, room - size, file)) > 0) {
        size += got;
        if (size == room) {
            grown = room <= (size_t)-1 / 2 ? (char *)realloc(bytes, room * 2) : NULL;
            if (grown == NULL)
                free(bytes);
            bytes = grown;
            room *= 2;
        }
    }
    code = bytes != NULL && ferror(file) ? VSK_NOT_A_LIBRARY : 0;
    fclose(file);
    if (bytes == NULL)
        return out_of_memory(TOOL);
    if (code != 0) {
        free(bytes);
        printf(vsk_message_format(code), library);
        return finish_output(TOOL, 1);
    }
    code = write_verb_completion(stdout, shell, bytes, size, library, program, &error);
    free(bytes);
    if (code < 0)
        return out_of_memory(TOOL);
    if (code > 0)
        return failed(&error);
    return finish_output(TOOL, 0);
}
#endif

/* Every record of command: "NAME STATUS VALUE" (the name written a byte
 * at a time: fwrite would cost the DOS program its code for this alone). */
static int print_records(const CommandDef *command)
{
    const ParamDef *p;
    size_t n;
    for (p = command->first; p != NULL; p = p->next) {
        for (n = 0; n < sizeof p->name && p->name[n] != '\0'; ++n)
            putchar(p->name[n]);
        putchar(' ');
        fputs(status_name(p->status), stdout);
        putchar(' ');
        if (p->value == NULL) {
            fputs("null\n", stdout);
        } else {                            /* between double quotes, without printf */
            putchar('"');
            fputs(p->value, stdout);
            fputs("\"\n", stdout);
        }
    }
    return finish_output(TOOL, 0);
}

/* How the ARGUMENTs are parsed: --env NAME and --response-files, each at
 * most once and in either order, right after the form's own option. */
typedef struct TryOptions {
    VskParseOptions parse;
    int used;                       /* how many arguments they took */
} TryOptions;

/* The options at argv[first...]. */
static void read_try_options(int argc, char **argv, int first, TryOptions *options)
{
    int at = first;
    options->parse.size = sizeof options->parse;
    options->parse.prompter = NULL;
    options->parse.environment = NULL;
    options->parse.response_files = 0;
    for (;;) {
        if (options->parse.environment == NULL && at + 1 < argc &&
            strcmp(argv[at], "--env") == 0) {
            options->parse.environment = argv[at + 1];
            at += 2;
        } else if (!options->parse.response_files && at < argc &&
                   strcmp(argv[at], "--response-files") == 0) {
            options->parse.response_files = 1;
            ++at;
        } else {
            break;
        }
    }
    options->used = at - first;
}

/* LIBRARY argv[0], FUNCTION argv[1], the ARGUMENTs after them (the name
 * program first, in FUNCTION's place) parsed with options; every record
 * printed. */
static int try_command_line(char *program, int argc, char **argv, const TryOptions *options)
{
    static CommandDef command = {0, NULL};  /* lives as long as the process, like its records */
    char *function = argv[1];
    VskError error;
    load_function(argv[0], function, &command);
    current_command = &command;
    argv[1] = program;                      /* the program, then the ARGUMENTs */
    if (options->parse.environment == NULL && !options->parse.response_files) {
        parse_command_line(function, argc - 1, argv + 1);
    } else {
        error.code = 0;
        error.message = NULL;
        if (vsk_parse_with(&command, argc - 1, argv + 1, &options->parse, &error) != 0)
            return failed(&error);
    }
    return print_records(&command);
}

/* --verb LIBRARY argv[0] [ARGUMENT ...]: the function the first ARGUMENT
 * chooses, the rest parsed against it with options (the console
 * prompting). */
static int try_verb(char *program, int argc, char **argv, const TryOptions *options)
{
    static CommandDef command = {0, NULL};
    char verb[VSK_VERB_SIZE], *library = argv[0];
    VskError error;
    error.code = 0;
    error.message = NULL;
    argv[0] = program;                      /* the program, then the ARGUMENTs */
    if (vsk_parse_verb_with(NULL, 0, library, &command, verb, argc, argv, &options->parse,
                            &error) != 0) {
        return failed(&error);
    }
    fputs("VERB ", stdout);
    fputs(verb, stdout);
    putchar('\n');
    return print_records(&command);
}

/* The usage text of command (width below 0), its help text at width, or
 * (command null) the commands of library, as the runtime formats them. */
static int format_text(const char *library, const CommandDef *command, const char *program,
                       int width, char *buffer, size_t size, VskError *error)
{
    if (command == NULL)
        return vsk_format_verbs(library, buffer, size, error);
    if (width >= 0)
        return vsk_format_help(command, program, width, buffer, size);
    return vsk_format_usage(command, program, buffer, size);
}

/* That text on standard output (as text: CR LF on DOS). */
static int print_text(const char *library, const CommandDef *command, const char *program,
                      int width)
{
    VskError error;
    int length;
    char *text;
    error.code = 0;
    error.message = NULL;
    length = format_text(library, command, program, width, NULL, 0, &error);
    if (length < 0 && command == NULL)
        return failed(&error);
    if (length < 0 || (size_t)length == (size_t)-1 ||
        (text = (char *)malloc((size_t)length + 1)) == NULL)
        return out_of_memory(TOOL);
    if (format_text(library, command, program, width, text, (size_t)length + 1, &error) < 0 &&
        command == NULL) {
        free(text);
        return failed(&error);
    }
    fputs(text, stdout);
    free(text);
    return finish_output(TOOL, 0);
}

/* --usage and --help-text: the usage text (width below 0) or the help
 * text at width of FUNCTION, with the function name as the program. */
static int print_usage_text(const char *library, const char *function, int width)
{
    static CommandDef command = {0, NULL};
    load_function(library, function, &command);
    return print_text(library, &command, function, width);
}

int main(int argc, char **argv)
{
    TryOptions options;
    const char *form = argc >= 2 ? argv[1] : "";
    int status = tool_option(TOOL, HELP, argc, argv);
    if (status >= 0)
        return status;
    if (strcmp(form, "--usage") == 0) {
        if (argc == 4)
            return print_usage_text(argv[2], argv[3], -1);
        return wrong_arguments(LINE_USAGE);
    }
    if (strcmp(form, "--help-text") == 0) {
        int width = 80;
        if (argc == 4 || (argc == 5 && read_width(argv[4], &width)))
            return print_usage_text(argv[2], argv[3], width);
        return wrong_arguments(LINE_HELP_TEXT);
    }
    if (strcmp(form, "--verb") == 0) {
        read_try_options(argc, argv, 2, &options);
        if (argc - 2 - options.used >= 1)
            return try_verb(argv[0], argc - 2 - options.used, argv + 2 + options.used, &options);
        return wrong_arguments(LINE_VERB);
    }
    if (strcmp(form, "--verbs") == 0) {
        if (argc == 3)
            return print_text(argv[2], NULL, NULL, 0);   /* --verbs */
        return wrong_arguments(LINE_VERBS);
    }
#ifndef __MSDOS__
    if (strcmp(form, "--completion") == 0) {
        enum CompletionShell shell = argc >= 3 ? completion_shell(argv[2]) : SHELL_UNKNOWN;
        int verbs = argc >= 4 && strcmp(argv[3], "--verbs") == 0;
        if (shell != SHELL_UNKNOWN && verbs && argc == 6)
            return print_verb_completion(shell, argv[4], argv[5]);
        if (shell != SHELL_UNKNOWN && !verbs && (argc == 5 || argc == 6))
            return print_completion(shell, argv[3], argv[4], argc == 6 ? argv[5] : NULL);
        return wrong_arguments(LINE_COMPLETION);
    }
#endif
    read_try_options(argc, argv, 1, &options);
    if (argc - 1 - options.used < 2) {
        return wrong_arguments(LINE_TRY);
    }
    return try_command_line(argv[0], argc - 1 - options.used, argv + 1 + options.used, &options);
}
