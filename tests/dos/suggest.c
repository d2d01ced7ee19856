/* suggest - a test client that shows what a program gets from vsk_suggest,
 * built for the host and for DOS alike so that both can be compared:
 *
 *   SUGGEST LIBRARY FUNCTION [ARGUMENT ...]
 *
 * loads FUNCTION from LIBRARY, parses the ARGUMENTs without prompting and
 * prints "ok", or the refusing message followed by each line vsk_suggest
 * writes for it and the count it returns. Exit status 0 when the parse
 * succeeds, 1 when it or the load fails, 2 for wrong arguments. */
#include <stdio.h>

#include <voskar/params.h>

int main(int argc, char **argv)
{
    static CommandDef command;
    static char lines[1024];
    VskError error;
    int count;
    error.code = 0;
    error.message = NULL;
    if (argc < 3) {
        fputs("usage: suggest LIBRARY FUNCTION [ARGUMENT ...]\n", stdout);
        return 2;
    }
    if (vsk_load(argv[1], argv[2], &command, &error) != 0) {
        fputs(error.message != NULL ? error.message : "no message\n", stdout);
        return 1;
    }
    argv[2] = argv[0];                          /* the program, then the ARGUMENTs */
    if (vsk_parse(&command, argc - 2, argv + 2, &vsk_no_prompts, &error) == 0) {
        fputs("ok\n", stdout);
        return 0;
    }
    fputs(error.message != NULL ? error.message : "no message\n", stdout);
    count = vsk_suggest(&command, &error, lines, sizeof lines);
    fputs(lines, stdout);
    printf("%d suggested\n", count);
    vsk_error_free(&error);
    return 1;
}
