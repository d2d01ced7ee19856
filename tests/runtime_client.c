/* runtime_client.c - a client program of the runtime, for the tests.
 *
 *   runtime_client [--none] [--count=N] RECORD... -- ARG... [-- ARG...]...
 *
 * Each RECORD is one ParamDef, in list order: FLAGS:NAME[:PROMPT[:DEFAULT]].
 * FLAGS names the bits of the flags word, joined by "|":
 *
 *   PARAM           no bit: a plain positional parameter
 *   SWITCH          PF_SWITCH
 *   NEGATABLE       PF_NEGATABLE
 *   REQUIRED        PF_REQUIRED
 *   VALUE_OPTIONAL  value mode 1      VALUE_REQUIRED  value mode 2
 *   VALUE_3         value mode 3, which no compiler writes
 *   DEFAULT_ON      default mode 1    DEFAULT_STRING  default mode 2
 *   DEFAULT_3       default mode 3, which no compiler writes
 *
 * so "SWITCH|NEGATABLE|VALUE_REQUIRED:OUTPUT" is the compiler's OUTPUT
 * switch and "REQUIRED:P1:Filename" its file name. An omitted PROMPT or
 * DEFAULT, or one written as "~",
 * is null; anything else is the text (empty included; DEFAULT is the rest
 * of the argument, colons and all). A NAME of 16 characters fills the name
 * field without a NUL. No RECORD at all gives a definition whose first is
 * null; --none leaves current_command null. --count=N sets count to N
 * instead of the number of records.
 *
 * Every "--" starts one call of parse_command_line with the arguments up to
 * the next "--", on the same definition. After each call one line per
 * record is printed: NAME STATUS VALUE, where VALUE is null or the text in
 * double quotes, followed by " (default_text)" when value is the record's
 * own default_text pointer. A "--" line goes between the calls.
 *
 * Written in C: it also shows that params.h serves a C program.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <voskar/params.h>

/* The parser keeps every copy it makes until the process ends, including
 * copies that a later occurrence of a switch or a later parse replaces, and
 * a fatal message ends the process with its work storage still allocated.
 * Under the leak checker those are reported, so the parse runs with leak
 * detection off; without the sanitizers these are null. */
extern void __lsan_disable(void) __attribute__((weak));
extern void __lsan_enable(void) __attribute__((weak));

static const char *const status_names[] = {
    "ST_ABSENT", "ST_DEFAULT_ON", "ST_GIVEN",
    "ST_DEFAULT_VALUE", "ST_GIVEN_VALUE", "ST_NEGATED"
};

static void usage(const char *why)
{
    fprintf(stderr, "runtime_client: %s\n"
            "usage: runtime_client [--none] [--count=N] FLAGS:NAME[:PROMPT[:DEFAULT]]..."
            " -- ARG... [-- ARG...]...\n", why);
    exit(2);
}

/* The names of FLAGS and the bits each sets. */
static const struct {
    const char *name;
    unsigned bits;
} flag_names[] = {
    {"PARAM", 0x00},          {"SWITCH", PF_SWITCH},
    {"NEGATABLE", PF_NEGATABLE}, {"REQUIRED", PF_REQUIRED},
    {"VALUE_OPTIONAL", VALUE_OPTIONAL}, {"VALUE_REQUIRED", VALUE_REQUIRED},
    {"VALUE_3", PF_VALUE},    {"DEFAULT_ON", DEFAULT_ON},
    {"DEFAULT_STRING", DEFAULT_STRING}, {"DEFAULT_3", PF_DEFAULT},
};

/* The flags word that FLAGS, the text up to end, names; usage() when a
 * name is unknown. */
static ParamFlags parse_flags(const char *flags, const char *end)
{
    unsigned word = 0;
    while (flags < end) {
        const char *bar = memchr(flags, '|', (size_t)(end - flags));
        size_t length = (size_t)((bar != NULL ? bar : end) - flags);
        size_t i, known = sizeof flag_names / sizeof flag_names[0];
        for (i = 0; i < known; ++i)
            if (strlen(flag_names[i].name) == length &&
                memcmp(flag_names[i].name, flags, length) == 0)
                break;
        if (i == known)
            usage("unknown name in the FLAGS of a record");
        word |= flag_names[i].bits;
        flags += length + (bar != NULL ? 1 : 0);
        if (bar != NULL && flags == end)
            usage("unknown name in the FLAGS of a record");
    }
    return (ParamFlags)word;
}

/* A text field: "~" is null, anything else a copy of the text. */
static const char *text_field(const char *start, size_t length)
{
    char *text;
    if (length == 1 && start[0] == '~')
        return NULL;
    text = malloc(length + 1);
    if (text == NULL)
        usage("out of memory");
    memcpy(text, start, length);
    text[length] = '\0';
    return text;
}

static ParamDef *make_record(const char *description)
{
    ParamDef *record = malloc(sizeof *record);
    const char *name, *colon;
    size_t name_length;

    if (record == NULL)
        usage("out of memory");
    /* Padding is not zero: a name of 16 characters is followed by bytes
     * other than NUL, so reading it beyond its field shows. */
    memset(record, 'Z', sizeof *record);
    memset(record->name, 0, sizeof record->name);
    record->next = NULL;
    record->prompt = NULL;
    record->default_text = NULL;
    colon = strchr(description, ':');
    if (colon == NULL || colon == description)
        usage("a record without FLAGS:");
    record->flags = parse_flags(description, colon);
    name = colon + 1;
    colon = strchr(name, ':');
    name_length = colon != NULL ? (size_t)(colon - name) : strlen(name);
    if (name_length > sizeof record->name)
        usage("NAME longer than 16 characters");
    memcpy(record->name, name, name_length);
    if (colon != NULL) {
        const char *prompt = colon + 1;
        const char *next = strchr(prompt, ':');
        size_t prompt_length = next != NULL ? (size_t)(next - prompt) : strlen(prompt);
        record->prompt = text_field(prompt, prompt_length);
        if (next != NULL)
            record->default_text = text_field(next + 1, strlen(next + 1));
    }
    record->status = ST_ABSENT;
    record->value = NULL;
    return record;
}

static void print_records(const CommandDef *command)
{
    const ParamDef *p;
    for (p = command->first; p != NULL; p = p->next) {
        printf("%.16s ", p->name);
        if (p->status >= 0 && p->status <= ST_NEGATED)
            printf("%s ", status_names[p->status]);
        else
            printf("status(%d) ", (int)p->status);
        if (p->value == NULL)
            printf("null");
        else
            printf("\"%s\"", p->value);
        if (p->value != NULL && p->value == p->default_text)
            printf(" (default_text)");
        printf("\n");
    }
}

int main(int argc, char **argv)
{
    static CommandDef command;
    ParamDef **tail = &command.first;
    int none = 0, count = -1, records = 0, i = 1, parses = 0;
    char **parse_argv;

    for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
        if (strcmp(argv[i], "--none") == 0) {
            none = 1;
        } else if (strncmp(argv[i], "--count=", 8) == 0) {
            count = atoi(argv[i] + 8);
        } else {
            *tail = make_record(argv[i]);
            tail = &(*tail)->next;
            ++records;
        }
    }
    if (i == argc)
        usage("no \"--\" before the arguments");
    command.count = (int16_t)(count >= 0 ? count : records);
    current_command = none ? NULL : &command;

    parse_argv = malloc(sizeof *parse_argv * (size_t)(argc + 1));
    if (parse_argv == NULL)
        usage("out of memory");
    parse_argv[0] = argv[0];
    while (i < argc) {
        int n = 1;
        for (++i; i < argc && strcmp(argv[i], "--") != 0; ++i)
            parse_argv[n++] = argv[i];
        parse_argv[n] = NULL;
        if (parses++ > 0)
            printf("--\n");
        if (__lsan_disable != NULL)
            __lsan_disable();
        parse_command_line("", n, parse_argv);
        if (__lsan_enable != NULL)
            __lsan_enable();
        print_records(&command);
    }
    free(parse_argv);
    return 0;
}
