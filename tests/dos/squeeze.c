/* squeeze - a DOS test client that loads and parses with little memory
 * left:
 *
 *   SQUEEZE KIB LIBRARY FUNCTION [ARGUMENT ...]
 *
 * takes the whole heap in blocks of 1 KiB, gives back the last KIB of them
 * (the heap's last KIB KiB in one run), then loads FUNCTION from LIBRARY
 * with load_function. With ARGUMENTs it then takes what is left of the
 * heap too and parses them. It prints the record names, or the runtime's
 * message. */
#include <stdio.h>
#include <stdlib.h>

#include <voskar/params.h>

#define MOST_BLOCKS 80                  /* more 1 KiB blocks than the heap holds */

/* Take blocks of size bytes until there are none; how many were taken. */
static int take_all(size_t size)
{
    int taken = 0;
    while (malloc(size) != NULL)
        ++taken;
    return taken;
}

int main(int argc, char **argv)
{
    static char *blocks[MOST_BLOCKS];
    static CommandDef command;
    const ParamDef *p;
    int taken = 0, keep;
    if (argc < 4) {
        fputs("usage: squeeze KIB LIBRARY FUNCTION [ARGUMENT ...]\n", stdout);
        return 2;
    }
    keep = atoi(argv[1]);
    while (taken < MOST_BLOCKS && (blocks[taken] = (char *)malloc(1024)) != NULL)
        ++taken;
    while (keep-- > 0 && taken > 0)
        free(blocks[--taken]);
    load_function(argv[2], argv[3], &command);       /* exits with ?VSK01..?VSK06 */
    if (argc > 4) {
        take_all(256);
        take_all(16);
        take_all(2);
        current_command = &command;
        argv[3] = argv[0];                          /* the program, then the ARGUMENTs */
        parse_command_line(argv[3], argc - 3, argv + 3);
    }
    for (p = command.first; p != NULL; p = p->next)
        printf("%.16s\n", p->name);
    return 0;
}
