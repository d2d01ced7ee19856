/* calc - a calculator of several commands, each a function of CALC.VSD
 * (linked into the program by voskar_embed_definitions), chosen by the
 * first word of the command line as the user types it or abbreviates it:
 *
 *   calc ADD 2 3        calc a 2 3 /hex      calc sq/hex 12
 *   calc SUBTRACT 9 4   calc SHOW -5 /nosign calc           (the commands)
 *
 * A word that chooses nothing, or a switch the command refuses, is
 * answered with the message and what the user may have meant. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <voskar/params.h>

#include "calc_vsl.h"

/* The message of error, then its suggestions: for a refused word the
 * commands (command is not read), for a refused switch the switches. */
static int refused(const CommandDef *command, const VskError *error)
{
    char hint[256];
    fputs(error->message != NULL ? error->message : "calc: no memory\n", stdout);
    if (vsk_suggest(command, error, hint, sizeof hint) > 0)
        printf("Did you mean:\n%s", hint);
    return 1;
}

/* A number as the user typed it: 0 after "calc: not a number". */
static int number(const CommandDef *command, const char *name, long *value)
{
    const char *text = vsk_value(vsk_find(command, name));
    char *end;
    *value = strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0') {
        printf("calc: not a number, '%s'\n", text);
        return 0;
    }
    return 1;
}

int main(int argc, char **argv)
{
    static CommandDef command;
    char verb[VSK_VERB_SIZE], *list;
    VskError error;
    long a, b = 0, result;
    int length, status = 0;

    error.code = 0;             /* assigned: bcc takes no initializer of a local record */
    error.message = NULL;
    /* Nothing is asked yet: "calc" alone shows the commands. */
    if (vsk_parse_verb_memory(calc_vsl, calc_vsl_size, "CALC.VSL", &command, verb, argc, argv,
                              &vsk_defer_prompts, &error) != 0) {
        status = refused(&command, &error);
    } else if (verb[0] == '\0') {
        length = vsk_format_verbs_memory(calc_vsl, calc_vsl_size, "CALC.VSL", NULL, 0, &error);
        list = length >= 0 ? (char *)malloc((size_t)length + 1) : NULL;
        if (list != NULL) {
            vsk_format_verbs_memory(calc_vsl, calc_vsl_size, "CALC.VSL", list,
                                    (size_t)length + 1, &error);
            printf("Commands:\n%s", list);
            free(list);
        }
    } else if (vsk_prompt_missing(&command, NULL, &error) != 0) {
        status = refused(&command, &error);
    } else if (!number(&command, "P1", &a) ||
               (vsk_find(&command, "P2") != NULL && !number(&command, "P2", &b))) {
        status = 1;
    } else {
        if (strcmp(verb, "ADD") == 0)
            result = a + b;
        else if (strcmp(verb, "SUBTRACT") == 0)
            result = a - b;
        else if (strcmp(verb, "SQUARE") == 0)
            result = a * a;
        else
            result = a;
        if (vsk_is_on(vsk_find(&command, "HEX")))
            printf(result < 0 ? "-0x%lX\n" : "0x%lX\n", result < 0 ? -result : result);
        else if (result > 0 && vsk_is_on(vsk_find(&command, "SIGN")))
            printf("+%ld\n", result);
        else
            printf("%ld\n", result);
    }
    vsk_release(&command);
    vsk_error_free(&error);
    return status;
}
