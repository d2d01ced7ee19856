/* messages_client.c - a C client's view of the runtime's messages: every
 * code by its name, its exact format, the message a real call gives and the
 * subject that message quotes. Prints each row that fails; exit status 1
 * when any does. Written in C90, as a client on a small compiler would. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <voskar/params.h>

/* A library in memory: the signature, then GOOD (no records) and, when
 * damaged, a block whose count has its third byte set (65,538). */
static const char good_library[] = "VOSKAR file, Version 1.1, test\n\032"
                                   "GOOD\0\0\0\0\0\0\0\0\0";
/* The name field is nine bytes, BAD and six nulls, and the count follows with its lowest byte
   first: 2, 0, 1, 0 gives 2 + 65,536. Its low two bytes alone would read as a harmless 2. */
static const char damaged_library[] = "VOSKAR file, Version 1.1, test\n\032"
                                      "BAD\0\0\0\0\0\0\2\0\1\0";

/* Two functions, GO and GONE, for the command word's messages. */
static const char verbs_library[] = "VOSKAR file, Version 1.1, test\n\032"
                                    "GO\0\0\0\0\0\0\0\0\0\0\0"
                                    "GONE\0\0\0\0\0\0\0\0\0";

static ParamDef records[6];
/* Shared by all the calls made through parse, so define must run before the first of them. */
static CommandDef command;

/* P1 (required, prompted "File name"), AB and AC, S (negatable, optional
 * value), F (no value), V (value required). */
static void define(void)
{
    /* The contents serve the failing calls below: AB and AC share a first letter, F has neither a
       value flag nor PF_NEGATABLE, and P1 is the only record that is not a switch. */
    static const struct {
        unsigned flags;
        const char *name;
        const char *prompt;
    } rows[6] = {
        {PF_REQUIRED, "P1", "File name"},
        {PF_SWITCH, "AB", NULL},
        {PF_SWITCH, "AC", NULL},
        {PF_SWITCH | PF_NEGATABLE | VALUE_OPTIONAL, "S", NULL},
        {PF_SWITCH, "F", NULL},
        {PF_SWITCH | VALUE_REQUIRED, "V", NULL}
    };
    int i;
    /* Fields that the table does not give, such as default_text, start at zero or null. */
    memset(records, 0, sizeof records);
    for (i = 0; i < 6; ++i) {
        records[i].flags = (ParamFlags)rows[i].flags;
        /* The names here have at most two characters, so each fits its field with the closing
           null. */
        strcpy(records[i].name, rows[i].name);
        records[i].prompt = rows[i].prompt;
        /* The sixth record, i = 5, ends the list with null; the count set below has to match this
           length. */
        records[i].next = i < 5 ? &records[i + 1] : NULL;
    }
    command.count = 6;
    command.first = records;
}

/* A command typed with its quote left open. */
static char *answer_quote(void *context, const char *label)
{
    /* Eight bytes hold the five characters and the closing null. The block is handed to the caller
       and is not freed in this client. */
    char *answer = (char *)malloc(8);
    (void)context;
    (void)label;
    /* Without memory the function returns null instead of copying into it. */
    if (answer != NULL)
        strcpy(answer, "go \"x");
    return answer;
}

/* A parse of "program FIRST SECOND" (SECOND may be null) without prompts. */
static int parse(const char *first, const char *second, VskError *error)
{
    char *argv[4];
    argv[0] = (char *)"program";
    argv[1] = (char *)first;
    argv[2] = (char *)second;
    argv[3] = NULL;
    /* With second null the count is 2 and argv[2] is already the closing null; otherwise the count
       is 3 and argv[3] closes the list. */
    return vsk_parse(&command, second != NULL ? 3 : 2, argv, &vsk_no_prompts, error);
}

static int load_missing_file(VskError *e)
{
    /* No starting value is needed: a failed load leaves the command as it was, and nothing here
       reads it. */
    CommandDef c;
    /* The path is relative, so the row holds only while the current directory has no file of this
       name. */
    return vsk_load("NO_SUCH.VSL", "GOOD", &c, e);
}

static int load_junk(VskError *e)
{
    CommandDef c;
    return vsk_load_memory("junk", 4, "JUNK.VSL", "GOOD", &c, e);
}

static int load_missing_function(VskError *e)
{
    CommandDef c;
    /* The - 1 leaves out the null the compiler adds to the literal, so the bytes end exactly with
       GOOD's count. */
    return vsk_load_memory(good_library, sizeof good_library - 1, "LIB.VSL", "Absent", &c, e);
}

static int load_damaged(VskError *e)
{
    CommandDef c;
    return vsk_load_memory(damaged_library, sizeof damaged_library - 1, "LIB.VSL", "BAD", &c,
                           e);
}

/* Only a switch is given, so the required P1 stays empty, and without prompts no answer can come.
   The message quotes its prompt, not its name. */
static int nothing_to_answer(VskError *e) { return parse("/F", NULL, e); }
/* In the rows from here on "x" fills P1, so the second word causes the failure. "/a" begins both
   AB and AC. */
static int ambiguous(VskError *e) { return parse("x", "/a", e); }
/* The leading "no" and the "=1" are both dropped from the quoted text: "/nozap=1" is reported as
   'zap', in the case typed. */
static int illegal(VskError *e) { return parse("x", "/nozap=1", e); }
static int negated_with_value(VskError *e) { return parse("x", "/NOS=1", e); }
static int value_not_allowed(VskError *e) { return parse("x", "/F=1", e); }
static int not_negatable(VskError *e) { return parse("x", "/NOF", e); }
static int value_required(VskError *e) { return parse("x", "/V", e); }
/* P1 already holds "x", so "y" has no place. The slash ends the word, which is why the message
   quotes 'y' and not 'y/F'. */
static int invalid_parameter(VskError *e) { return parse("x", "y/F", e); }
static int invalid_no(VskError *e) { return parse("x", "/no", e); }

static int no_definition(VskError *e)
{
    /* Calls the runtime directly, because parse would pass the shared command instead of null. */
    char *argv[2];
    argv[0] = (char *)"program";
    argv[1] = NULL;
    return vsk_parse(NULL, 1, argv, &vsk_no_prompts, e);
}

/* "program WORD" against verbs_library. */
static int choose(const char *word, VskError *e)
{
    /* The definition and the verb are dropped on return; the rows look only at the code and the
       error. */
    CommandDef chosen;
    char verb[VSK_VERB_SIZE], *argv[3];
    argv[0] = (char *)"program";
    argv[1] = (char *)word;
    argv[2] = NULL;
    chosen.count = 0;
    chosen.first = NULL;
    return vsk_parse_verb_memory(verbs_library, sizeof verbs_library - 1, "V.VSL", &chosen, verb,
                                 2, argv, &vsk_no_prompts, e);
}

static int ambiguous_command(VskError *e)
{
    /* "g" begins both GO and GONE. */
    return choose("g", e);
}

static int unknown_command(VskError *e)
{
    return choose("stop", e);
}

static int unclosed_command(VskError *e)
{
    static const VskPrompter quote = {answer_quote, NULL};
    CommandDef chosen;
    char verb[VSK_VERB_SIZE], *argv[2];
    argv[0] = (char *)"program";
    argv[1] = NULL;
    chosen.count = 0;
    chosen.first = NULL;
    /* A count of 1 means no command word on the line, so the prompter is asked for it. The message
       quotes the label 'Command', not the answer. */
    return vsk_parse_verb_memory(verbs_library, sizeof verbs_library - 1, "V.VSL", &chosen, verb,
                                 1, argv, &quote, e);
}

/* The code comes from the header's name and the number is written out, so a renumbered name shows
   up as a difference. */
typedef struct Row {
    const char *what;
    int code;                   /* the name, as a program writes it */
    int number;                 /* the number it stands for */
    const char *format;
    int (*call)(VskError *);    /* a real call that fails so; null: none can */
    const char *message;
    const char *subject;        /* null: the message quotes nothing */
} Row;

/* Covers codes 1 to 18 and 22. The two rows about memory have no call, so only their number and
   format are compared. */
static const Row rows[] = {
    {"a library that is not there", VSK_LIBRARY_NOT_FOUND, 1,
     "?VSK01: Library file '%s' not found\n", load_missing_file,
     "?VSK01: Library file 'NO_SUCH.VSL' not found\n", "NO_SUCH.VSL"},
    {"bytes that are no library", VSK_NOT_A_LIBRARY, 2, "?VSK02: File '%s' is not a library file\n",
     load_junk, "?VSK02: File 'JUNK.VSL' is not a library file\n", "JUNK.VSL"},
    {"a function the library lacks", VSK_FUNCTION_NOT_FOUND, 3, "?VSK03: Function '%s' not found\n",
     load_missing_function, "?VSK03: Function 'Absent' not found\n", "Absent"},
    {"a damaged count", VSK_LIBRARY_DAMAGED, 4, "?VSK04: Library file '%s' is damaged\n",
     load_damaged, "?VSK04: Library file 'LIB.VSL' is damaged\n", "LIB.VSL"},
    {"no answer for a required parameter", VSK_INPUT_ENDED, 5,
     "?VSK05: Input ended while prompting for '%s'\n", nothing_to_answer,
     "?VSK05: Input ended while prompting for 'File name'\n", "File name"},
    {"no memory", VSK_NO_MEMORY, 6,
     "?VSK06: Insufficient memory to process command line parameters\n", NULL, NULL, NULL},
    {"an ambiguous switch, in capitals", VSK_AMBIGUOUS_SWITCH, 7, "?VSK07: Ambiguous switch, '%s'\n",
     ambiguous, "?VSK07: Ambiguous switch, 'A'\n", "A"},
    {"an unknown switch, as typed less its NO", VSK_ILLEGAL_SWITCH, 8,
     "?VSK08: Illegal switch, '%s'\n", illegal, "?VSK08: Illegal switch, 'zap'\n", "zap"},
    {"a negation with a value", VSK_NEGATED_WITH_VALUE, 9,
     "?VSK09: Switch '%s' is negated and has value\n", negated_with_value,
     "?VSK09: Switch 'S' is negated and has value\n", "S"},
    {"a value where none is allowed", VSK_VALUE_NOT_ALLOWED, 10,
     "?VSK10: Value not allowed for switch '%s'\n", value_not_allowed,
     "?VSK10: Value not allowed for switch 'F'\n", "F"},
    {"a negation of a switch that has none", VSK_NOT_NEGATABLE, 11,
     "?VSK11: Switch '%s' may not be negated\n", not_negatable,
     "?VSK11: Switch 'F' may not be negated\n", "F"},
    {"a switch without its required value", VSK_VALUE_REQUIRED, 12,
     "?VSK12: Value is required for switch '%s'\n", value_required,
     "?VSK12: Value is required for switch 'V'\n", "V"},
    {"no memory for a switch", VSK_NO_MEMORY_FOR_SWITCH, 13,
     "?VSK13: Insufficient memory to process switch options\n", NULL, NULL, NULL},
    {"a parameter beyond the last", VSK_INVALID_PARAMETER, 14, "?VSK14: Invalid parameter, '%s'\n",
     invalid_parameter, "?VSK14: Invalid parameter, 'y'\n", "y"},
    {"NO alone", VSK_INVALID_NO, 15, "?VSK15: Invalid switch, 'NO'\n", invalid_no,
     "?VSK15: Invalid switch, 'NO'\n", "NO"},
    {"no definition", VSK_NO_DEFINITION, 16, "?VSK16: No command definition to parse\n",
     no_definition, "?VSK16: No command definition to parse\n", NULL},
    {"an ambiguous command word, in capitals", VSK_AMBIGUOUS_COMMAND, 17,
     "?VSK17: Ambiguous command, '%s'\n", ambiguous_command, "?VSK17: Ambiguous command, 'G'\n",
     "G"},
    {"an unknown command word, as typed", VSK_UNKNOWN_COMMAND, 18,
     "?VSK18: Unknown command, '%s'\n", unknown_command, "?VSK18: Unknown command, 'stop'\n",
     "stop"},
    {"a quote left open in a command typed at the prompt", VSK_RESPONSE_UNCLOSED, 22,
     "?VSK22: Unclosed quote in '%s'\n", unclosed_command,
     "?VSK22: Unclosed quote in 'Command'\n", "Command"}
};

/* Counts differences, not rows: one row can add several. */
static int failures = 0;

static void fail(const char *what, const char *why, const char *had)
{
    /* A null is printed bare and a string in quotes, so (had null) differs from (had 'null'), and
       printf is never given a null for %s. */
    printf("%s: %s (had %s%s%s)\n", what, why, had != NULL ? "'" : "",
           had != NULL ? had : "null", had != NULL ? "'" : "");
    ++failures;
}

static int same(const char *a, const char *b)
{
    /* Two nulls are equal and a null differs from any string; strcmp runs only when both are
       present. */
    return a == NULL ? b == NULL : b != NULL && strcmp(a, b) == 0;
}

int main(void)
{
    const size_t count = sizeof rows / sizeof rows[0];
    static const int unknown[] = {0, -1, 24, 100};
    size_t i;
    VskError error;
    /* One error serves the whole loop with no free between calls, so each row also shows that the
       previous row's message was replaced. */
    error.code = 0;
    error.message = NULL;
    define();
    for (i = 0; i < count; ++i) {
        const Row *r = &rows[i];
        if (r->code != r->number)
            fail(r->what, "the name stands for another number", NULL);
        if (!same(vsk_message_format(r->code), r->format))
            fail(r->what, "another format", vsk_message_format(r->code));
        /* The format has been compared by now; what follows needs a real failure. */
        if (r->call == NULL)
            continue;
        /* The call stands on the left of || so that it has run before error.code is read; the
           other way round the code would be the previous row's. */
        if (r->call(&error) != r->code || error.code != r->code)
            fail(r->what, "another code", error.message);
        if (!same(error.message, r->message))
            fail(r->what, "another message", error.message);
        /* The subject is taken from the error just filled, so this has to stay after the call. For
           code 16 null is expected. */
        if (!same(vsk_error_subject(&error), r->subject))
            fail(r->what, "another subject", vsk_error_subject(&error));
    }
    for (i = 0; i < sizeof unknown / sizeof unknown[0]; ++i)
        if (vsk_message_format(unknown[i]) != NULL)
            fail("a number that is no message", "has a format", vsk_message_format(unknown[i]));
    vsk_error_free(&error);
    if (vsk_error_subject(&error) != NULL || vsk_error_subject(NULL) != NULL)
        fail("no error", "has a subject", vsk_error_subject(&error));
    /* Set by hand, with no message, as no call here can be made to run out of memory. */
    error.code = VSK_LIBRARY_NOT_FOUND;                 /* memory for its message failed */
    if (vsk_error_subject(&error) != NULL)
        fail("a message memory could not hold", "has a subject", vsk_error_subject(&error));
    vsk_release(&command);
    return failures == 0 ? 0 : 1;
}
