// scan.cpp - the command-line scan: initial statuses, argument walk, prompts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "runtime_messages.h"

extern "C" {
CommandDef *current_command = nullptr;
}

extern "C" size_t record_name_length(const char *name)
{
    return strnlen(name, sizeof(ParamDef::name));
}

extern "C" char *copy_text(const char *text, size_t length, const char *message)
{
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (copy == nullptr) {
        std::fputs(message, stdout);
        vsk_fatal_exit();
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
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

// "-" (or an empty argument) uses up its position and assigns nothing, at
// the first parameter record already; other texts go to the record "P<n>".
extern "C" void assign_parameter(CommandDef *command, const char *text, int position)
{
    char position_name[16];
    std::snprintf(position_name, sizeof position_name, "P%d", position);
    for (ParamDef *p = command->first; p != nullptr; p = p->next) {
        if (p->flags & PF_SWITCH)
            continue;
        if (text[0] == '\0' || std::strcmp(text, "-") == 0)
            return;
        if (std::strlen(position_name) == record_name_length(p->name) &&
            std::memcmp(p->name, position_name, std::strlen(position_name)) == 0) {
            p->value = copy_text(text, std::strlen(text), MSG_VSK06);
            p->status = ST_GIVEN;
            return;
        }
    }
    std::printf(MSG_VSK14, text);
    vsk_fatal_exit();
}

// Step 2 for one argument: a positional piece unless it starts with "/",
// then one switch token per further run of characters other than "/".
static void scan_argument(CommandDef *command, const char *argument, int *position)
{
    size_t length = std::strlen(argument);
    char *work = copy_text(argument, length, MSG_VSK06);   // split in place, token by token
    size_t at = 0;
    if (argument[0] != '/') {
        size_t end = std::strcspn(work, "/");
        work[end] = '\0';
        ++*position;
        assign_parameter(command, work, *position);
        at = end < length ? end + 1 : end;
    }
    while (at < length) {
        at += std::strspn(work + at, "/");
        if (at == length)
            break;
        size_t end = at + std::strcspn(work + at, "/");
        work[end] = '\0';
        resolve_switch(command, work + at);
        at = end < length ? end + 1 : end;
    }
    std::free(work);
}

// Read one answer line: LF or CR LF ends it, a last line without one counts.
// Returns null at end of input or on a read error before any character.
static char *read_answer(size_t *length)
{
    size_t size = 80, used = 0;
    char *line = static_cast<char *>(std::malloc(size));
    if (line == nullptr) {
        std::fputs(MSG_VSK06, stdout);
        vsk_fatal_exit();
    }
    int c;
    while ((c = std::getc(stdin)) != EOF && c != '\n') {
        if (used + 1 >= size) {
            char *grown = static_cast<char *>(std::realloc(line, size * 2));
            if (grown == nullptr) {
                std::fputs(MSG_VSK06, stdout);
                vsk_fatal_exit();
            }
            line = grown;
            size *= 2;
        }
        line[used++] = static_cast<char>(c);
    }
    if (c == EOF && (used == 0 || std::ferror(stdin))) {
        std::free(line);
        return nullptr;
    }
    if (c == '\n' && used > 0 && line[used - 1] == '\r')
        --used;
    line[used] = '\0';
    *length = std::strlen(line);                // the text ends at a NUL it holds
    return line;
}

// Step 3: ask for every required parameter still absent, in list order.
static void prompt_missing(CommandDef *command)
{
    int position = 0;
    for (ParamDef *p = command->first; p != nullptr; p = p->next) {
        if (p->flags & PF_SWITCH)
            continue;
        ++position;
        if (!(p->flags & PF_REQUIRED) || p->status != ST_ABSENT)
            continue;
        char position_name[16];
        std::snprintf(position_name, sizeof position_name, "P%d", position);
        const char *label = p->prompt != nullptr ? p->prompt : position_name;
        char *answer;
        size_t length = 0;
        do {
            std::printf(PROMPT_FORMAT, label);
            std::fflush(stdout);
            answer = read_answer(&length);
            if (answer == nullptr) {
                std::printf(MSG_VSK05, label);
                vsk_fatal_exit();
            }
            if (length == 0)
                std::free(answer);
        } while (length == 0);
        p->value = answer;
        p->status = ST_GIVEN;
    }
}

extern "C" void parse_command_line(const char *function_name, int argc, char **argv)
{
    (void)function_name;                        // the scan always works on current_command
    CommandDef *command = current_command;
    if (command == nullptr) {
        std::fputs(MSG_VSK16, stdout);
        vsk_fatal_exit();
    }
    set_initial_statuses(command);
    int position = 0;
    for (int i = 1; i < argc; ++i)
        scan_argument(command, argv[i], &position);
    prompt_missing(command);
}
