// scan.cpp - the command-line scan: initial statuses, argument walk, prompts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "runtime_messages.h"

extern "C" {
CommandDef *current_command = nullptr;
}

// Step 1: every record's status from its declared default mode.
static void set_initial_statuses(CommandDef *command)
{
    for (ParamDef *p = command->first; p != nullptr; p = p->next) {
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
        }                               // mode 3: left as it was
    }
}

// Whether a record name is exactly "P<position>".
static bool names_position(const char *name, int position)
{
    char digits[12];
    int n = 0;
    for (unsigned v = static_cast<unsigned>(position); v != 0 || n == 0; v /= 10)
        digits[n++] = static_cast<char>('0' + v % 10);
    if (name[0] != 'P' || static_cast<size_t>(n) + 1 != voskar::record_name_length(name))
        return false;
    for (int i = 0; i < n; ++i)
        if (name[1 + i] != digits[n - 1 - i])
            return false;
    return true;
}

// "-" (or an empty argument) uses up its position and assigns nothing, at
// the first parameter record already; other texts go to the record "P<n>".
int voskar::assign_parameter(Parse *parse, const char *text, size_t length, int position)
{
    for (ParamDef *p = parse->command->first; p != nullptr; p = p->next) {
        if (p->flags & PF_SWITCH)
            continue;
        if (length == 0 || (length == 1 && text[0] == '-'))
            return 0;
        if (names_position(p->name, position)) {
            char *copy = hold_text(p, parse->values, text, length);
            if (copy == nullptr)
                return fail(parse->error, 6, MSG_VSK06);
            p->value = copy;
            p->status = ST_GIVEN;
            return 0;
        }
    }
    return fail(parse->error, 14, MSG_VSK14, static_cast<int>(length), text);
}

// Step 2 for one argument: a positional piece unless it starts with "/",
// then one switch token per further run of characters other than "/".
static int scan_argument(voskar::Parse *parse, const char *argument, int *position)
{
    const char *at = argument;
    if (*at != '/') {
        size_t end = std::strcspn(at, "/");
        if (int code = voskar::assign_parameter(parse, at, end, ++*position))
            return code;
        at += end;
    }
    for (;;) {
        at += std::strspn(at, "/");
        if (*at == '\0')
            return 0;
        size_t end = std::strcspn(at, "/");
        if (int code = voskar::resolve_switch(parse, at, end))
            return code;
        at += end;
    }
}

// Step 3: ask for every required parameter still absent, in list order.
static int prompt_missing(voskar::Parse *parse)
{
    int position = 0;
    for (ParamDef *p = parse->command->first; p != nullptr; p = p->next) {
        if (p->flags & PF_SWITCH)
            continue;
        ++position;
        if (!(p->flags & PF_REQUIRED) || p->status != ST_ABSENT)
            continue;
        char position_name[16];
        std::snprintf(position_name, sizeof position_name, "P%d", position);
        const char *label = p->prompt != nullptr ? p->prompt : position_name;
        char *answer = nullptr;
        do {
            std::free(answer);
            answer = parse->prompter->ask(parse->prompter->context, label);
            if (answer == nullptr && parse->out_of_memory)
                return voskar::fail(parse->error, 6, MSG_VSK06);
            if (answer == nullptr)
                return voskar::fail(parse->error, 5, MSG_VSK05, label);
        } while (answer[0] == '\0');
        char *copy = voskar::hold_text(p, parse->values, answer, std::strlen(answer));
        std::free(answer);
        if (copy == nullptr)
            return voskar::fail(parse->error, 6, MSG_VSK06);
        p->value = copy;
        p->status = ST_GIVEN;
    }
    return 0;
}

// The console: "_label: " on standard output, shown before one line of
// standard input is read; LF or CR LF ends it, a last line without one
// counts. Null at end of input or on a read error before any character,
// and without memory (then *out_of_memory is set).
static char *ask_console(void *out_of_memory, const char *label)
{
    std::printf(PROMPT_FORMAT, label);
    std::fflush(stdout);
    size_t size = 64, used = 0;                 // grows as the answer needs
    char *line = static_cast<char *>(std::malloc(size));
    int c = EOF;
    while (line != nullptr && (c = std::getc(stdin)) != EOF && c != '\n') {
        if (used + 1 >= size) {
            char *grown = static_cast<char *>(std::realloc(line, size * 2));
            if (grown == nullptr)
                std::free(line);
            line = grown;
            size *= 2;
        }
        if (line != nullptr)
            line[used++] = static_cast<char>(c);
    }
    if (line == nullptr) {
        *static_cast<bool *>(out_of_memory) = true;
        return nullptr;
    }
    if (c == EOF && (used == 0 || std::ferror(stdin))) {
        std::free(line);
        return nullptr;
    }
    if (c == '\n' && used > 0 && line[used - 1] == '\r')
        --used;
    line[used] = '\0';
    return line;
}

static char *ask_nothing(void *, const char *)
{
    return nullptr;
}

extern "C" const VskPrompter vsk_no_prompts = {ask_nothing, nullptr};

// The three steps over one command; values held as kind.
static int parse(CommandDef *command, int argc, char *const *argv, const VskPrompter *prompter,
                 voskar::Holding values, VskError *error)
{
    vsk_error_free(error);
    if (command == nullptr)
        return voskar::fail(error, 16, MSG_VSK16);
    if (values == voskar::HOLD_VALUE)
        voskar::drop_parse_values(command);     // the last parse's values
    voskar::Parse p = {command, prompter, values, error, false};
    VskPrompter console = {ask_console, &p.out_of_memory};
    if (prompter == nullptr)
        p.prompter = &console;
    set_initial_statuses(command);
    int position = 0;
    for (int i = 1; i < argc; ++i)
        if (int code = scan_argument(&p, argv[i], &position))
            return code;
    return prompt_missing(&p);
}

extern "C" int vsk_parse(CommandDef *command, int argc, char *const *argv,
                         const VskPrompter *prompter, VskError *error)
{
    return parse(command, argc, argv, prompter, voskar::HOLD_VALUE, error);
}

extern "C" void parse_command_line(const char *function_name, int argc, char **argv)
{
    (void)function_name;                        // the scan always works on current_command
    VskError error = {0, nullptr};
    if (parse(current_command, argc, argv, nullptr, voskar::HOLD_KEPT, &error) != 0)
        voskar::exit_with(&error);
}
