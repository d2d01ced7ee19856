/* deferred_client - a program that looks at /HELP before anything is asked:
 * it parses with deferred prompts, shows its usage for /HELP, and only then
 * asks for the required parameters still missing. A refused switch is
 * shown with what the user may have meant. */
#include <stdio.h>

#include <voskar/params.h>

static ParamDef to_file;
static ParamDef help;
static ParamDef from_file = {PF_REQUIRED, "P1", "From", NULL, &to_file, ST_ABSENT, NULL};
static ParamDef to_file = {PF_REQUIRED, "P2", NULL, NULL, &help, ST_ABSENT, NULL};
static ParamDef help = {PF_SWITCH, "HELP", NULL, NULL, NULL, ST_ABSENT, NULL};
static CommandDef command = {3, &from_file};

/* The message and what the user may have meant; status 1. */
static int refused(VskError *error)
{
    char lines[256];
    fputs(error->message != NULL ? error->message : "no memory\n", stdout);
    if (vsk_suggest(&command, error, lines, sizeof lines) > 0)
        printf("Did you mean:\n%s", lines);
    vsk_error_free(error);
    vsk_release(&command);
    return 1;
}

int main(int argc, char **argv)
{
    VskError error = {0, NULL};
    char usage[512];
    if (vsk_parse(&command, argc, argv, &vsk_defer_prompts, &error) != 0)
        return refused(&error);
    if (vsk_is_on(vsk_find(&command, "HELP"))) {
        vsk_format_usage(&command, "copy", usage, sizeof usage);
        fputs(usage, stdout);
        vsk_release(&command);
        return 0;
    }
    if (vsk_prompt_missing(&command, NULL, &error) != 0)
        return refused(&error);
    printf("\ncopy %s to %s\n", vsk_value(&from_file), vsk_value(&to_file));
    vsk_release(&command);
    return 0;
}
