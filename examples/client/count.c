/* count - counts the lines, words and bytes of a file. Its command line is
 * the function COUNT, compiled from COUNT.VSD and linked into the program by
 * voskar_embed_definitions:
 *
 *   count FILE [/LINES | /NOLINES] [/WORDS] [/BYTES]
 *
 * The file is named as users write names: count 'notes\todo.txt' reads
 * notes/todo.txt, or NOTES/TODO.TXT where that is what the directory holds. */
#include <ctype.h>
#include <stdio.h>

#include <voskar/params.h>

#include "count_vsl.h"

int main(int argc, char **argv)
{
    static CommandDef count;
    VskError error;
    const char *name;
    long lines = 0, words = 0, bytes = 0;
    int c, in_word = 0;
    FILE *file;

    error.code = 0;             /* assigned: bcc takes no initializer of a local record */
    error.message = NULL;
    if (vsk_load_memory(count_vsl, count_vsl_size, "COUNT.VSL", "COUNT", &count, &error) != 0) {
        fputs(error.message != NULL ? error.message : "count: no memory\n", stdout);
        vsk_error_free(&error);
        return 1;
    }
    current_command = &count;
    parse_command_line("COUNT", argc, argv);    /* exits with ?VSK05..?VSK15 */

    name = vsk_value(vsk_find(&count, "P1"));
    file = vsk_host_fopen(name, "rb");
    if (file == NULL) {
        printf("count: cannot open %s\n", name);
        return 1;
    }
    while ((c = getc(file)) != EOF) {
        ++bytes;
        if (c == '\n')
            ++lines;
        if (isspace(c))
            in_word = 0;
        else if (!in_word)
            in_word = 1, ++words;
    }
    fclose(file);

    printf("%s:", name);
    if (vsk_is_on(vsk_find(&count, "LINES")))     /* on by default */
        printf(" %ld lines", lines);
    if (vsk_is_on(vsk_find(&count, "WORDS")))
        printf(" %ld words", words);
    if (vsk_is_on(vsk_find(&count, "BYTES")))
        printf(" %ld bytes", bytes);
    printf("\n");
    vsk_release(&count);
    return 0;
}
