/* squeeze - a DOS test client that loads a function with little memory
 * left:
 *
 *   SQUEEZE KIB LIBRARY FUNCTION
 *
 * takes the whole heap in blocks of 1 KiB, gives back the last KIB of them
 * (the heap's last KIB KiB in one run), then loads FUNCTION from LIBRARY
 * with load_function and prints its record names, or the loader's message. */
#include <stdio.h>
#include <stdlib.h>

#include <voskar/params.h>

#define BLOCK 1024
#define MOST_BLOCKS 80                  /* more than a small model's heap */

int main(int argc, char **argv)
{
    static char *blocks[MOST_BLOCKS];
    static CommandDef command;
    const ParamDef *p;
    int taken = 0, keep;
    if (argc != 4) {
        fputs("usage: squeeze KIB LIBRARY FUNCTION\n", stdout);
        return 2;
    }
    keep = atoi(argv[1]);
    while (taken < MOST_BLOCKS && (blocks[taken] = (char *)malloc(BLOCK)) != NULL)
        ++taken;
    while (keep-- > 0 && taken > 0)
        free(blocks[--taken]);
    load_function(argv[2], argv[3], &command);       /* exits with ?VSK01..?VSK06 */
    for (p = command.first; p != NULL; p = p->next)
        printf("%.16s\n", p->name);
    return 0;
}
