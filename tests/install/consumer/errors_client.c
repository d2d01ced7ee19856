/* errors_client - every runtime message as a program gets it from the
 * returning calls: the code by name, the exact text, the subject, and for
 * a refused switch what the user may have meant. Built as C90 and C99;
 * APP_LIBRARY is the library of APP.VSD. */
#define _POSIX_C_SOURCE 200112L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sys/resource.h>
#include <unistd.h>

#include <voskar/params.h>

#if defined(__SANITIZE_ADDRESS__)
#define NO_MEMORY_LIMIT 1       /* AddressSanitizer needs more address space */
#endif
/* Under valgrind (VOSKAR_NO_MEMORY_LIMIT set) no limit is set either. */

static ParamDef output;
static ParamDef overwrite;
static ParamDef verbose;
static ParamDef file = {PF_REQUIRED, "P1", "File", NULL, &output, ST_ABSENT, NULL};
static ParamDef output = {PF_SWITCH | VALUE_REQUIRED | PF_NEGATABLE, "OUTPUT", NULL, NULL,
                          &overwrite, ST_ABSENT, NULL};
static ParamDef overwrite = {PF_SWITCH | PF_NEGATABLE, "OVERWRITE", NULL, NULL, &verbose,
                             ST_ABSENT, NULL};
static ParamDef verbose = {PF_SWITCH, "VERBOSE", NULL, NULL, NULL, ST_ABSENT, NULL};
static CommandDef command = {4, &file};

/* Prints what error holds under the name the program gave its code, then
 * the suggestions for command. */
static void show(const char *name, int code, int returned, VskError *error, CommandDef *on)
{
    const char *subject = vsk_error_subject(error);
    const char *format = vsk_message_format(code);
    char lines[256];
    size_t length = error->message != NULL ? strlen(error->message) : 0;
    printf("%s %d", name, code);
    if (returned != code || error->code != code)
        printf(" (returned %d, code %d)", returned, error->code);
    printf(" [%.*s]", length > 0 ? (int)length - 1 : 0, error->message != NULL ? error->message : "");
    printf(" [%s]", subject != NULL ? subject : "(none)");
    printf(" format [%.*s]\n", format != NULL ? (int)strlen(format) - 1 : 0,
           format != NULL ? format : "");
    if (on != NULL && vsk_suggest(on, error, lines, sizeof lines) > 0)
        printf("%s", lines);
    vsk_error_free(error);
}

/* Parses the arguments (after the program) against command, asking nothing. */
static int parse(VskError *error, int argc, const char *a, const char *b)
{
    char *argv[3];
    argv[0] = (char *)"errors_client";
    argv[1] = (char *)a;
    argv[2] = (char *)b;
    return vsk_parse(&command, argc, argv, &vsk_no_prompts, error);
}

#ifndef NO_MEMORY_LIMIT
/* The size of the process's address space, from /proc. */
static unsigned long address_space(void)
{
    unsigned long pages = 0;
    FILE *statm = fopen("/proc/self/statm", "r");
    if (statm != NULL) {
        if (fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        fclose(statm);
    }
    return pages * (unsigned long)sysconf(_SC_PAGESIZE);
}

/* A positional text and a switch value too large to copy, under a limit
 * that leaves room for everything else. */
static void without_memory(void)
{
    size_t size = (size_t)64 << 20;
    char *big = (char *)malloc(size + 4);
    struct rlimit limit, saved;
    VskError error;
    int code;
    error.code = 0;
    error.message = NULL;
    if (big == NULL)
        return;
    memcpy(big, "/ou=", 4);
    memset(big + 4, 'x', size - 1);
    big[size + 3] = '\0';
    getrlimit(RLIMIT_AS, &saved);
    limit = saved;
    limit.rlim_cur = (rlim_t)(address_space() + ((unsigned long)16 << 20));
    setrlimit(RLIMIT_AS, &limit);
    code = parse(&error, 2, big + 4, NULL);
    show("VSK_NO_MEMORY", VSK_NO_MEMORY, code, &error, NULL);
    code = parse(&error, 3, "f", big);
    show("VSK_NO_MEMORY_FOR_SWITCH", VSK_NO_MEMORY_FOR_SWITCH, code, &error, NULL);
    setrlimit(RLIMIT_AS, &saved);
    free(big);
}
#endif

int main(int argc, char **argv)
{
    VskError error = {0, NULL};
    CommandDef loaded = {0, NULL};
    FILE *in;
    static unsigned char bytes[4096];
    size_t size;
    int code;
    (void)argc;
    in = fopen(APP_LIBRARY, "rb");
    if (in == NULL)
        return 2;
    size = fread(bytes, 1, sizeof bytes, in);
    fclose(in);

    code = vsk_load("NOWHERE.VSL", "APP", &loaded, &error);
    show("VSK_LIBRARY_NOT_FOUND", VSK_LIBRARY_NOT_FOUND, code, &error, NULL);
    code = vsk_load_memory("junk", 4, "JUNK.VSL", "APP", &loaded, &error);
    show("VSK_NOT_A_LIBRARY", VSK_NOT_A_LIBRARY, code, &error, NULL);
    code = vsk_load(APP_LIBRARY, "NONE", &loaded, &error);
    show("VSK_FUNCTION_NOT_FOUND", VSK_FUNCTION_NOT_FOUND, code, &error, NULL);
    code = vsk_load_memory(bytes, size - 1, "CUT.VSL", "APP", &loaded, &error);
    show("VSK_LIBRARY_DAMAGED", VSK_LIBRARY_DAMAGED, code, &error, NULL);
    code = parse(&error, 1, NULL, NULL);
    show("VSK_INPUT_ENDED", VSK_INPUT_ENDED, code, &error, NULL);
#ifndef NO_MEMORY_LIMIT
    if (getenv("VOSKAR_NO_MEMORY_LIMIT") == NULL)
        without_memory();
#endif
    code = parse(&error, 3, "f", "/o");
    show("VSK_AMBIGUOUS_SWITCH", VSK_AMBIGUOUS_SWITCH, code, &error, &command);
    code = parse(&error, 3, "f", "/Outptu=x");
    show("VSK_ILLEGAL_SWITCH", VSK_ILLEGAL_SWITCH, code, &error, &command);
    code = parse(&error, 3, "f", "/nooutput=x");
    show("VSK_NEGATED_WITH_VALUE", VSK_NEGATED_WITH_VALUE, code, &error, &command);
    code = parse(&error, 3, "f", "/verbose=1");
    show("VSK_VALUE_NOT_ALLOWED", VSK_VALUE_NOT_ALLOWED, code, &error, &command);
    code = parse(&error, 3, "f", "/nove");
    show("VSK_NOT_NEGATABLE", VSK_NOT_NEGATABLE, code, &error, &command);
    code = parse(&error, 3, "f", "/out");
    show("VSK_VALUE_REQUIRED", VSK_VALUE_REQUIRED, code, &error, &command);
    code = parse(&error, 3, "f", "g");
    show("VSK_INVALID_PARAMETER", VSK_INVALID_PARAMETER, code, &error, &command);
    code = parse(&error, 3, "f", "/No");
    show("VSK_INVALID_NO", VSK_INVALID_NO, code, &error, &command);
    code = vsk_parse(NULL, 1, argv, &vsk_no_prompts, &error);
    show("VSK_NO_DEFINITION", VSK_NO_DEFINITION, code, &error, NULL);
    code = parse(&error, 3, "f", "/ov");
    show("VSK_OK", VSK_OK, code, &error, &command);
    printf("formats of 0 and 24: %s %s\n", vsk_message_format(0) == NULL ? "none" : "some",
           vsk_message_format(24) == NULL ? "none" : "some");
    vsk_release(&command);
    return 0;
}
