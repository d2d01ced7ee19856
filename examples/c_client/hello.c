/* hello - a client program in C that declares its command line in code:
 *
 *   hello NAME [/GREETING=text] [/LOUD | /NOLOUD]
 */
#include <ctype.h>
#include <stdio.h>

#include <voskar/params.h>

static ParamDef loud = {PF_SWITCH | PF_NEGATABLE, "LOUD", NULL, NULL, NULL, ST_ABSENT, NULL};
static ParamDef greeting = {PF_SWITCH | VALUE_OPTIONAL | DEFAULT_STRING, "GREETING", NULL,
                            "Hello", &loud, ST_ABSENT, NULL};
static ParamDef name = {PF_REQUIRED, "P1", "Your name", NULL, &greeting, ST_ABSENT, NULL};
static CommandDef hello = {3, &name};

int main(int argc, char **argv)
{
    current_command = &hello;
    parse_command_line("HELLO", argc, argv);

    char line[256];
    int n = snprintf(line, sizeof line, "%s, %s!", greeting.value, name.value);
    if (loud.status == ST_GIVEN)
        for (int i = 0; i < n && i < (int)sizeof line; ++i)
            line[i] = (char)toupper((unsigned char)line[i]);
    puts(line);
    return 0;
}
