/* verb_parse_with.c - the verb parse with options, in a file of its own:
 * a program that parses with options but has no commands links none of
 * the verb calls, and one of commands without options none of the
 * readers of files and variables. */
#include "internal.h"
#include "response.h"

int vsk_parse_verb_with(const void *bytes, size_t size, const char *library_name,
                        CommandDef *command, char *verb, int argc, char *const *argv,
                        const VskParseOptions *options, VskError *error)
{
    Options o;
    vski_read_parse_options(options, &o);
    return vski_parse_verb_over(bytes == NULL, bytes, size, library_name, command, verb, argc,
                                argv, &o, error);
}
