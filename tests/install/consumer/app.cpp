// app - loads its compiled function and prints what it was given.
#include <cstdio>

#include <voskar/params.h>

int main(int argc, char **argv)
{
    static CommandDef command;
    load_function(APP_LIBRARY, "APP", &command);
    current_command = &command;
    parse_command_line("APP", argc, argv);
    for (const ParamDef *p = command.first; p; p = p->next)
        std::printf("%.16s=%d:%s\n", p->name, p->status, p->value ? p->value : "(null)");
    return 0;
}
