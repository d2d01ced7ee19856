/* scan.c - the command-line scan: initial statuses, argument walk, prompts. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "messages.h"

CommandDef *current_command = NULL;

/* Step 1: every record's status from its declared default mode. */
static void set_initial_statuses(CommandDef *command)
{
    ParamDef *p;
    for (p = command->first; p != NULL; p = p->next) {
        unsigned mode = p->flags & PF_DEFAULT;
        if (!(p->flags & PF_SWITCH)) {
            if (mode == DEFAULT_NONE) {
                p->status = ST_ABSENT;
            } else {
                p->status = ST_DEFAULT_VALUE;
                p->value = p->default_text;
            }
        } else if (mode == DEFAULT_NONE) {
            p->status = ST_ABSENT;
        } else if (mode == DEFAULT_ON) {
            if ((p->flags & PF_VALUE) == VALUE_REQUIRED) {
                p->status = ST_DEFAULT_VALUE;
                p->value = p->default_text;
            } else {
                p->status = ST_DEFAULT_ON;
            }
        } else if (mode == DEFAULT_STRING) {
            p->status = ST_DEFAULT_VALUE;
            p->value = p->default_text;
        }                               /* mode 3: left as it was */
    }
}

/* Whether a record name is exactly "P<position>". */
static int names_position(const char *name, int position)
{
    char wanted[16];
    size_t length = vski_position_name(wanted, position);
    return length == vski_record_name_length(name) && memcmp(name, wanted, length) == 0;
}

/* "-" (or an empty argument) uses up its position and assigns nothing, at
 * the first parameter record already; other texts go to the record "P<n>". */
int vski_assign_parameter(Parse *parse, const char *text, size_t length, int position)
{
    ParamDef *p;
    for (p = parse->command->first; p != NULL; p = p->next) {
        if (p->flags & PF_SWITCH)
            continue;
        if (length == 0 || (length == 1 && text[0] == '-'))
            return 0;
        if (names_position(p->name, position)) {
            char *copy = vski_hold_text(parse->command, p, parse->values, text, length);
            if (copy == NULL)
                return vski_fail(parse->error, VSK_NO_MEMORY, NULL, 0);
            p->value = copy;
            p->status = ST_GIVEN;
            return 0;
        }
    }
    return vski_fail(parse->error, VSK_INVALID_PARAMETER, text, length);
}

size_t vski_before_slash(const char *text)
{
    const char *at = text;
    while (*at != '\0' && *at != '/')
        ++at;
    return (size_t)(at - text);
}

/* Step 2 for one argument: a positional piece unless it starts with "/",
 * then one switch token per further run of characters other than "/". */
static int scan_argument(Parse *parse, const char *argument, int *position)
{
    const char *at = argument;
    size_t end;
    int code;
    if (*at != '/') {
        end = vski_before_slash(at);
        code = vski_assign_parameter(parse, at, end, ++*position);
        if (code != 0)
            return code;
        at += end;
    }
    for (;;) {
        while (*at == '/')
            ++at;
        if (*at == '\0')
            return 0;
        end = vski_before_slash(at);
        code = vski_resolve_switch(parse, at, end);
        if (code != 0)
            return code;
        at += end;
    }
}

/* Step 3: ask for every required parameter still absent, in list order;
 * a prompter without ask answers nothing (?VSK05 for the first one). */
static int prompt_missing(Parse *parse)
{
    int position = 0;
    ParamDef *p;
    for (p = parse->command->first; p != NULL; p = p->next) {
        char position_name[16];
        const char *label;
        char *answer = NULL, *copy;
        if (p->flags & PF_SWITCH)
            continue;
        ++position;
        if (!(p->flags & PF_REQUIRED) || p->status != ST_ABSENT)
            continue;
        vski_position_name(position_name, position);
        label = p->prompt != NULL ? p->prompt : position_name;
        do {
            free(answer);
            if (parse->prompter->ask != NULL)
                answer = parse->prompter->ask(parse->prompter->context, label);
            if (answer == NULL && parse->out_of_memory)
                return vski_fail(parse->error, VSK_NO_MEMORY, NULL, 0);
            if (answer == NULL)
                return vski_fail(parse->error, VSK_INPUT_ENDED, label, strlen(label));
        } while (answer[0] == '\0');
        copy = vski_hold_text(parse->command, p, parse->values, answer, strlen(answer));
        free(answer);
        if (copy == NULL)
            return vski_fail(parse->error, VSK_NO_MEMORY, NULL, 0);
        p->value = copy;
        p->status = ST_GIVEN;
    }
    return 0;
}

/* Standard input as bytes. DOS reads it in text mode, which drops every
 * CR, so there answers come through a byte stream over the same handle,
 * unbuffered so that it takes nothing past an answer from the program;
 * elsewhere stdin gives the bytes as they are. */
static FILE *answer_input(void)
{
#if defined(__MSDOS__)
    static FILE *bytes = NULL;
    if (bytes == NULL && (bytes = fdopen(0, "rb")) != NULL)
        setvbuf(bytes, NULL, _IONBF, 0);
    return bytes != NULL ? bytes : stdin;
#else
    return stdin;
#endif
}

/* The console: "_label: " on standard output, shown before one line of
 * standard input is read; LF or CR LF ends it, a last line without one
 * counts. Null at end of input or on a read error before any character,
 * and without memory (then *out_of_memory is set). */
char *vski_ask_console(void *out_of_memory, const char *label)
{
    size_t size = 64, used = 0;                 /* grows as the answer needs */
    char *line;
    int c = EOF;
    FILE *input = answer_input();
    for (c = 0; VSKI_PROMPT_FORMAT[c] != '\0'; ++c)     /* its one %s the label */
        if (VSKI_PROMPT_FORMAT[c] == '%' && VSKI_PROMPT_FORMAT[++c] == 's')
            fputs(label, stdout);
        else
            putchar(VSKI_PROMPT_FORMAT[c]);
    c = EOF;
    fflush(stdout);
    line = (char *)malloc(size);
    while (line != NULL && (c = getc(input)) != EOF && c != '\n') {
        if (used + 1 >= size) {
            char *grown = size <= (size_t)-1 / 2 ? (char *)realloc(line, size * 2) : NULL;
            if (grown == NULL)
                free(line);
            line = grown;
            size *= 2;
        }
        if (line != NULL)
            line[used++] = (char)c;
    }
    if (line == NULL) {
        *(int *)out_of_memory = 1;
        return NULL;
    }
    if (c == EOF && (used == 0 || ferror(input))) {
        free(line);
        return NULL;
    }
    if (c == '\n' && used > 0 && line[used - 1] == '\r')
        --used;
    line[used] = '\0';
    return line;
}

static char *ask_nothing(void *context, const char *label)
{
    (void)context;
    (void)label;
    return NULL;
}

const VskPrompter vsk_no_prompts = {ask_nothing, NULL};

/* Its null ask defers: vsk_parse leaves the missing ST_ABSENT. */
const VskPrompter vsk_defer_prompts = {NULL, NULL};

/* A call's context over command, prompter null meaning console (which
 * must outlive the call). */
static void start(Parse *p, CommandDef *command, const VskPrompter *prompter, Holding values,
                  VskError *error, VskPrompter *console)
{
    p->command = command;
    p->prompter = prompter != NULL ? prompter : console;
    p->values = values;
    p->error = error;
    p->out_of_memory = 0;
    p->index.sorted = NULL;
    p->index.count = 0;
    p->index.tried = 0;
    console->ask = vski_ask_console;
    console->context = &p->out_of_memory;
}

int vski_parse_texts(CommandDef *command, const char *const *texts, size_t count, size_t first,
                     const VskPrompter *prompter, Holding values, VskError *error,
                     size_t *refused)
{
    Parse p;
    VskPrompter console;
    int position = 0, code;
    size_t i, k;
    *refused = count;
    vsk_error_free(error);
    if (command == NULL)
        return vski_fail(error, VSK_NO_DEFINITION, NULL, 0);
    if (values == HOLD_VALUE)
        vski_drop_parse_values(command);        /* the last parse's values */
    start(&p, command, prompter, values, error, &console);
    set_initial_statuses(command);
    code = 0;
    i = first < count ? first : 0;
    for (k = 0; k < count && code == 0; ++k) {
        if ((code = scan_argument(&p, texts[i], &position)) != 0)
            *refused = i;
        i = i + 1 < count ? i + 1 : 0;
    }
    vski_free_switch_index(&p.index);
    if (code != 0)
        return code;
    if (p.prompter->ask == NULL)                /* deferred: vsk_prompt_missing asks */
        return 0;
    return prompt_missing(&p);
}

/* The three steps over argv[1..argc); values held as kind. */
static int parse(CommandDef *command, int argc, char *const *argv, const VskPrompter *prompter,
                 Holding values, VskError *error)
{
    size_t refused;
    return vski_parse_texts(command, argc > 1 ? (const char *const *)(argv + 1) : NULL,
                            argc > 1 ? (size_t)argc - 1 : 0, 0, prompter, values, error,
                            &refused);
}

int vsk_parse(CommandDef *command, int argc, char *const *argv, const VskPrompter *prompter,
              VskError *error)
{
    return parse(command, argc, argv, prompter, HOLD_VALUE, error);
}

int vsk_prompt_missing(CommandDef *command, const VskPrompter *prompter, VskError *error)
{
    Parse p;
    VskPrompter console;
    vsk_error_free(error);
    if (command == NULL)
        return vski_fail(error, VSK_NO_DEFINITION, NULL, 0);
    start(&p, command, prompter, HOLD_VALUE, error, &console);
    return prompt_missing(&p);
}

void parse_command_line(const char *function_name, int argc, char **argv)
{
    VskError error;
    (void)function_name;                        /* the scan always works on current_command */
    error.code = 0;
    error.message = NULL;
    if (parse(current_command, argc, argv, NULL, HOLD_KEPT, &error) != 0)
        vski_exit_with(&error);
}
