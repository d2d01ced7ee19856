/* tool_options.c - the options, output check and memory message of the
 * tools. */
#include "tool_options.h"

#include <stdio.h>
#include <string.h>

#include <voskar/params.h>

/* A number macro as text; written without printf, which a DOS program
 * then need not link. */
#define VERSION_DIGITS(n) #n
#define VERSION_TEXT(n) VERSION_DIGITS(n)

int tool_option(const char *tool, const char *usage_line, int argc, char **argv)
{
    if (argc < 2)
        return -1;
    if (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0) {
        fputs(usage_line, stdout);
        return finish_output(tool, 0);
    }
    if (strcmp(argv[1], "--version") == 0) {
        fputs(tool, stdout);
        fputs(" " VERSION_TEXT(VOSKAR_VERSION_MAJOR) "." VERSION_TEXT(VOSKAR_VERSION_MINOR) "."
              VERSION_TEXT(VOSKAR_VERSION_PATCH) "\n", stdout);
        return finish_output(tool, 0);
    }
    return -1;
}

int finish_output(const char *tool, int status)
{
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fputs(tool, stderr);
        fputs(": cannot write standard output\n", stderr);
        return 1;
    }
    return status;
}

int out_of_memory(const char *tool)
{
    /* Passing 1 on makes the status 1 whether or not this message gets out. */
    fputs(vsk_message_format(VSK_NO_MEMORY), stdout);
    return finish_output(tool, 1);
}
