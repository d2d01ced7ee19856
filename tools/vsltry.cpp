// vsltry - what a client program gets for a command line:
// vsltry LIBRARY FUNCTION [ARGUMENT ...] prints "NAME STATUS VALUE" per record.
#include <cstdio>
#include <vector>

#include <voskar/params.h>

static const char *status_name(ParamStatus status)
{
    static const char *const names[] = {"ST_ABSENT",        "ST_DEFAULT_ON",  "ST_GIVEN",
                                        "ST_DEFAULT_VALUE", "ST_GIVEN_VALUE", "ST_NEGATED"};
    return status >= 0 && status <= ST_NEGATED ? names[status] : "?";
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n", stdout);
        vsk_fatal_exit();
    }
    static CommandDef command = {0, nullptr};  // lives as long as the process, like its records
    load_function(argv[1], argv[2], &command);
    current_command = &command;

    std::vector<char *> arguments{argv[0]};     // the program, then the ARGUMENTs
    arguments.insert(arguments.end(), argv + 3, argv + argc);
    arguments.push_back(nullptr);
    parse_command_line(argv[2], static_cast<int>(arguments.size() - 1), arguments.data());

    for (const ParamDef *p = command.first; p != nullptr; p = p->next) {
        std::printf("%.16s %s ", p->name, status_name(p->status));
        if (p->value == nullptr)
            std::fputs("null\n", stdout);
        else
            std::printf("\"%s\"\n", p->value);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("vsltry: cannot write standard output\n", stderr);
        return 1;                               // output lost: never report success
    }
    return 0;
}
