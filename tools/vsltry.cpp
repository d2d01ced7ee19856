// vsltry - what a client program gets for a command line:
// vsltry LIBRARY FUNCTION [ARGUMENT ...] prints "NAME STATUS VALUE" per record;
// vsltry --usage LIBRARY FUNCTION prints the function's usage text;
// vsltry --completion SHELL LIBRARY FUNCTION [PROGRAM] its completion script.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "completion.h"
#include "tool_options.h"
#include <voskar/params.h>

// Turns the command line into one of three reports on a library function: its parsed parameter
// records, its usage text or its completion script. main wraps try_command_line, which handles the
// options first and otherwise parses the arguments itself. Each report loads the function's
// definition into a static CommandDef before using it, and hands its exit status to finish_output.
// Memory failure travels as std::bad_alloc up to main, which turns it into the exit status.
static const char TOOL[] = "vsltry";
static const char USAGE[] = "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n";
static const char USAGE_USAGE[] = "usage: vsltry --usage LIBRARY FUNCTION\n";
static const char COMPLETION_USAGE[] =
    "usage: vsltry --completion bash|zsh|fish LIBRARY FUNCTION [PROGRAM]\n";
static const char HELP[] = "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n"
                           "       vsltry --usage LIBRARY FUNCTION\n"
                           "       vsltry --completion bash|zsh|fish LIBRARY FUNCTION [PROGRAM]\n"
                           "       vsltry --help | --version\n";

static const char *status_name(ParamStatus status)
{
    static const char *const names[] = {"ST_ABSENT",        "ST_DEFAULT_ON",  "ST_GIVEN",
                                        "ST_DEFAULT_VALUE", "ST_GIVEN_VALUE", "ST_NEGATED"};
    // The names are indexed by the enum's value, so their order must follow ParamStatus with
    // ST_NEGATED last; a value outside that range gives "?" instead of reading past the array.
    return status >= 0 && status <= ST_NEGATED ? names[status] : "?";
}

// The usage text of FUNCTION, with the function name as the program.
static int print_usage_text(const char *library, const char *function)
{
    static CommandDef command = {0, nullptr};
    load_function(library, function, &command);
    // The null buffer of size 0 makes this a measuring call; the text is written by the second
    // call, which needs the same command and name for the length to hold.
    int length = vsk_format_usage(&command, function, nullptr, 0);
    if (length < 0)
        throw std::bad_alloc();
    // One extra char leaves room for the terminator: a length of 40 gives a 41-char buffer, of
    // which fwrite prints 40.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    vsk_format_usage(&command, function, text.data(), text.size());
    std::fwrite(text.data(), 1, static_cast<size_t>(length), stdout);
    return finish_output(TOOL, 0);
}

// The completion script of FUNCTION for shell, completing for program.
static int print_completion(CompletionShell shell, const char *library, const char *function,
                            const char *program)
{
    static CommandDef command = {0, nullptr};
    load_function(library, function, &command);
    std::string lowered(function);
    // Only A to Z change, whatever the locale. The script still gets the function name in its
    // original case; the lowered copy is just the default program name.
    for (char &c : lowered)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (write_completion(stdout, shell, &command, function,
                         program != nullptr ? program : lowered.c_str()) != 0)
        throw std::bad_alloc();
    return finish_output(TOOL, 0);
}

static int try_command_line(int argc, char **argv)
{
    int status = tool_option(TOOL, HELP, argc, argv);
    // A negative status means that no general option was handled and the command line is still to
    // be read.
    if (status >= 0)
        return status;
    if (argc >= 2 && std::strcmp(argv[1], "--usage") == 0) {
        if (argc == 4)
            return print_usage_text(argv[2], argv[3]);
        std::fputs(USAGE_USAGE, stdout);
        return finish_output(TOOL, 1);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--completion") == 0) {
        CompletionShell shell = argc >= 3 ? completion_shell(argv[2]) : SHELL_UNKNOWN;
        // argc is 5 without PROGRAM and 6 with it; a null program selects the lowered function
        // name.
        if (shell != SHELL_UNKNOWN && (argc == 5 || argc == 6))
            return print_completion(shell, argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
        std::fputs(COMPLETION_USAGE, stdout);
        return finish_output(TOOL, 1);
    }
    if (argc < 3) {
        std::fputs(USAGE, stdout);
        return finish_output(TOOL, 1);
    }
    static CommandDef command = {0, nullptr};  // lives as long as the process, like its records
    load_function(argv[1], argv[2], &command);
    // parse_command_line is not passed the command, so this global must be set before the call.
    current_command = &command;

    std::vector<char *> arguments{argv[0]};     // the program, then the ARGUMENTs
    // argc is at least 3 here, so the range is valid and merely empty without ARGUMENTs. For
    // "vsltry LIB FN a b" the vector becomes argv[0], a, b, null, and the count passed is 3,
    // leaving out the null.
    arguments.insert(arguments.end(), argv + 3, argv + argc);
    arguments.push_back(nullptr);
    parse_command_line(argv[2], static_cast<int>(arguments.size() - 1), arguments.data());

    for (const ParamDef *p = command.first; p != nullptr; p = p->next) {
        // The precision stops at 16 characters, so a name that fills 16 bytes needs no terminator.
        std::printf("%.16s %s ", p->name, status_name(p->status));
        // A missing value prints as bare null, which keeps it apart from an empty value, "", and
        // from the quoted text "null".
        if (p->value == nullptr)
            std::fputs("null\n", stdout);
        else
            std::printf("\"%s\"\n", p->value);
    }
    return finish_output(TOOL, 0);
}

int main(int argc, char **argv)
{
    try {
        return try_command_line(argc, argv);
    } catch (const std::bad_alloc &) {
        return out_of_memory(TOOL);
    }
}
