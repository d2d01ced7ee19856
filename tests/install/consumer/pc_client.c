/* pc_client - built with cc and pkg-config alone. */
#include <stdio.h>

#include <voskar/params.h>

static ParamDef file = {PF_REQUIRED, "P1", NULL, NULL, NULL, ST_ABSENT, NULL};
static CommandDef command = {1, &file};

int main(int argc, char **argv)
{
    current_command = &command;
    parse_command_line("", argc, argv);
    printf("P1=%s\n", file.value);
    return 0;
}
