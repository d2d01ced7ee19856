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

/* Write text, in capitals when asked. */
static void put_text(const char *text, int capitals)
{
    for (; *text != '\0'; ++text)
        putchar(capitals ? toupper((unsigned char)*text) : *text);
}

int main(int argc, char **argv)
{
    int loud_on;
    current_command = &hello;
    parse_command_line("HELLO", argc, argv);

    loud_on = loud.status == ST_GIVEN;
    put_text(greeting.value, loud_on);
    put_text(", ", loud_on);
    put_text(name.value, loud_on);
    put_text("!\n", loud_on);
    return 0;
}
