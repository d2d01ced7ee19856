/* clash_client.c - a client that defines, for its own use, names the
 * runtime uses inside: it links, and both keep their own. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <voskar/params.h>

int copy_text(void) { return 1; }
int resolve_switch(void) { return 2; }
int assign_parameter(void) { return 3; }
int record_name_length(void) { return 4; }
int host_path(void) { return 5; }
int host_fopen(void) { return 6; }
int equal_folded(void) { return 7; }
int fold_letter(void) { return 8; }
int fail(void) { return 9; }
/* A program's own fatal_exit is not the runtime's exit path. */
int fatal_exit_called = 0;
void fatal_exit(void) { fatal_exit_called = 1; }

static ParamDef verbose = {PF_SWITCH | PF_NEGATABLE, "VERBOSE", NULL, NULL, NULL, ST_ABSENT, NULL};
static ParamDef file = {PF_REQUIRED, "P1", NULL, NULL, &verbose, ST_ABSENT, NULL};
static CommandDef command = {2, &file};

int main(int argc, char **argv)
{
    char *good[] = {"prog", "in.txt", "/verb", NULL};
    char *bad[] = {"prog", "in.txt", "/x", NULL};
    VskError error = {0, NULL};
    int sum = copy_text() + resolve_switch() + assign_parameter() + record_name_length() +
              host_path() + host_fopen() + equal_folded() + fold_letter() + fail();
    if (sum != 45)
        return 10;
    if (argc > 1) {             /* the exiting form leaves through the runtime's own exit */
        current_command = &command;
        parse_command_line("", argc, argv);
        return 14;
    }
    if (vsk_parse(&command, 3, good, &vsk_no_prompts, &error) != 0 || verbose.status != ST_GIVEN ||
        strcmp(file.value, "in.txt") != 0)
        return 11;
    if (vsk_parse(&command, 3, bad, &vsk_no_prompts, &error) != 8 ||
        strcmp(error.message, "?VSK08: Illegal switch, 'x'\n") != 0)
        return 12;
    vsk_error_free(&error);
    vsk_release(&command);
    if (fatal_exit_called)
        return 13;
    puts("ok");
    return 0;
}
