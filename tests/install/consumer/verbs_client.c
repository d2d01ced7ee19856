/* verbs_client - commands chosen by their first word, as a C90 program
 * gets them from vsk_parse_verb: exact names, abbreviations, the word glued
 * to its switches or apart, ?VSK17 and ?VSK18 with their subjects and
 * suggestions, the "Command" prompt, deferring, a failed parse that leaves
 * the command loaded, and the verb list. VERBS_LIBRARY is the library of
 * VERBS.VSD; verbs_hpp prints the same through voskar.hpp. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <voskar/params.h>

/* Feeds word lists and scripted answers to the verb parser and prints what comes back. main passes
   most cases to run, which starts each with an empty command and error; damaged parses a library
   held in memory, and list prints the verb list. The prompter reads its answers through a
   file-level cursor that run sets before each parse. The names here are indexed by a record's
   status, so their order must follow the status values. */
static const char *const status_names[] = {"ST_ABSENT",        "ST_DEFAULT_ON",
                                           "ST_GIVEN",         "ST_DEFAULT_VALUE",
                                           "ST_GIVEN_VALUE",   "ST_NEGATED"};

/* The answers a prompter gives, in turn; null ends them. */
static const char *const *answers;

/* Logs each question with its answer, so the output also shows how often and for what the parser
   asked. The answer goes back as a malloc copy that nothing here frees; it belongs to the caller. */
static char *answer(void *context, const char *label)
{
    char *copy;
    (void)context;
    /* A null list and a list that has run out are treated alike. The cursor stays on the closing
       null, so asking again gives no answer again. */
    if (answers == NULL || *answers == NULL) {
        printf("asked %s: no answer\n", label);
        return NULL;
    }
    printf("asked %s: '%s'\n", label, *answers);
    copy = (char *)malloc(strlen(*answers) + 1);
    if (copy != NULL)
        strcpy(copy, *answers);
    ++answers;
    return copy;
}

static const VskPrompter asking = {answer, NULL};

/* Each line of text, prefixed. */
static void print_lines(const char *prefix, const char *text)
{
    /* Each line, the last one included, must end in a line feed, because end is used without a
       null test. "a\nb\n" gives two prefixed lines, and an empty text prints nothing. */
    const char *end;
    for (; *text != '\0'; text = end + 1) {
        end = strchr(text, '\n');
        printf("%s%.*s\n", prefix, (int)(end - text), text);
    }
}

/* One case: argument count and words after the program, the prompter. */
static void run(const char *what, int count, const char *const *words,
                const VskPrompter *prompter, const char *const *given)
{
    CommandDef command;
    VskError error;
    /* argv has 8 places: the program name, up to 6 words and the closing null. The longest case
       here passes 4 words. */
    char verb[VSK_VERB_SIZE], *argv[8], hint[256];
    const ParamDef *p;
    int code, i;
    /* Starting from an empty command is what lets the test further down tell that the parser left
       it alone, and it gives vsk_release a defined state after a failure. */
    command.count = 0;
    command.first = NULL;
    error.code = 0;
    error.message = NULL;
    /* Replaces the cursor for each case, so answers one case did not use cannot reach the next. */
    answers = given;
    argv[0] = (char *)"tool";
    for (i = 0; i < count; ++i)
        argv[1 + i] = (char *)words[i];
    argv[1 + count] = NULL;
    printf("== %s\n", what);
    code = vsk_parse_verb(VERBS_LIBRARY, &command, verb, 1 + count, argv, prompter, &error);
    printf("code %d verb '%s'\n", code, verb);
    if (code != 0) {
        /* Prints all but the last character of the message and supplies the line end itself. A
           failure must therefore come with a message that is not empty. */
        printf("message %.*s\n", (int)strlen(error.message) - 1, error.message);
        printf("subject %s\n", vsk_error_subject(&error) != NULL ? vsk_error_subject(&error)
                                                                : "(none)");
        /* 17 and 18 keep their lines: no command is needed for them. */
        vsk_suggest(verb[0] != '\0' ? &command : NULL, &error, hint, sizeof hint);
        print_lines("suggest ", hint);
    }
    if (verb[0] == '\0' && command.first == NULL)
        printf("command left as it was\n");
    /* Runs after failures too: a command loaded before its parse failed still has its records
       printed, while an empty one prints nothing. */
    for (p = command.first; p != NULL; p = p->next) {
        /* The precision stops at 16 characters because a name that fills its 16-byte field has no
           terminating null. */
        printf("%.16s %s ", p->name, status_names[p->status]);
        if (vsk_value(p) == NULL)
            printf("null\n");
        else
            printf("\"%s\"\n", vsk_value(p));
    }
    vsk_release(&command);
    vsk_error_free(&error);
}

/* The same word over damaged bytes: every block is read to the end. */
static void damaged(void)
{
    static const char bytes[] = "VOSKAR file, Version 1.1, test\n\032"
                                "GO\0\0\0\0\0\0\0\0\0\0\0"
                                "BAD\0\0\0\0\0\0\2\0\1\0";
    CommandDef command;
    VskError error;
    char verb[VSK_VERB_SIZE], *argv[3];
    int code;
    command.count = 0;
    command.first = NULL;
    error.code = 0;
    error.message = NULL;
    argv[0] = (char *)"tool";
    argv[1] = (char *)"go";
    argv[2] = NULL;
    printf("== a damaged block after the chosen one\n");
    /* The size comes from sizeof, since the data holds zero bytes that would stop strlen; the 1
       taken off is the null the compiler adds to the literal. */
    code = vsk_parse_verb_memory(bytes, sizeof bytes - 1, "BAD.VSL", &command, verb, 2, argv,
                                 &vsk_no_prompts, &error);
    printf("code %d verb '%s'\n", code, verb);
    /* Printed without a look at code, so this case relies on the parse failing. */
    printf("message %.*s\n", (int)strlen(error.message) - 1, error.message);
    vsk_error_free(&error);
}

static void list(void)
{
    VskError error;
    char *text;
    int length;
    error.code = 0;
    error.message = NULL;
    printf("== the verb list\n");
    /* The first call has no buffer and only measures; the second fills one of that length plus 1
       for the terminating null. */
    length = vsk_format_verbs(VERBS_LIBRARY, NULL, 0, &error);
    text = (char *)malloc((size_t)length + 1);
    if (text == NULL)
        return;
    vsk_format_verbs(VERBS_LIBRARY, text, (size_t)length + 1, &error);
    print_lines("", text);
    free(text);
}

int main(void)
{
    /* The word lists have no closing null, so the count given to run must match them. The answer
       lists, from until_word on, must end in NULL, because answer stops there. */
    static const char *const exact[] = {"set", "x"};
    static const char *const abbreviated[] = {"setu", "/f"};
    static const char *const glued[] = {"sho/al/nobr", "one"};
    static const char *const apart[] = {"sho", "/al", "/nobr", "one"};
    static const char *const copy[] = {"c", "a", "b", "/log=x"};
    static const char *const sh[] = {"sh"};
    static const char *const se[] = {"SE"};
    static const char *const shw[] = {"shw"};
    static const char *const cpy[] = {"cpy"};
    static const char *const zz[] = {"zz"};
    static const char *const later[] = {"show", "/old"};
    static const char *const nobrief[] = {"/nobrief"};
    static const char *const dash[] = {"-/all"};
    static const char *const shift[] = {"shift"};
    static const char *const failing[] = {"copy", "a", "/lgo"};
    static const char *const until_word[] = {"", "  ", "! a comment", "-", "-/x", "/all",
                                             "sho \"two words\"", NULL};
    static const char *const later_decides[] = {"show /brief", NULL};
    static const char *const unclosed[] = {"show \"one", NULL};
    static const char *const amount[] = {"3", NULL};
    static const char *const show[] = {"show", NULL};
    static const char *const nothing[] = {NULL};
    run("the whole name wins over a longer one", 2, exact, &vsk_no_prompts, NULL);
    run("an abbreviation", 2, abbreviated, &vsk_no_prompts, NULL);
    run("the word glued to its switches", 2, glued, &vsk_no_prompts, NULL);
    run("the word apart from its switches", 4, apart, &vsk_no_prompts, NULL);
    run("positionals after the word", 4, copy, &vsk_no_prompts, NULL);
    run("an ambiguous word", 1, sh, &vsk_no_prompts, NULL);
    run("an ambiguous word that is no whole name", 1, se, &vsk_no_prompts, NULL);
    run("an unknown word near two names", 1, shw, &vsk_no_prompts, NULL);
    run("an unknown word near one name", 1, cpy, &vsk_no_prompts, NULL);
    run("an unknown word too short to be near", 1, zz, &vsk_no_prompts, NULL);
    run("a later block of an earlier name is never chosen", 2, later, &vsk_no_prompts, NULL);
    /* With a count of 0 the word loop never runs, so a null word list is fine. */
    run("no word: asked until an answer gives one", 0, NULL, &asking, until_word);
    run("the answer before the rest of the first argument", 1, nobrief, &asking, later_decides);
    run("\"-\" is no word", 1, dash, &asking, show);
    run("a quote left open at the prompt", 0, NULL, &asking, unclosed);
    run("no answer for the command", 0, NULL, &vsk_no_prompts, NULL);
    /* Unlike the case before, this goes through answer, which prints an "asked" line before giving
       up. */
    run("no answer from a prompter", 0, NULL, &asking, nothing);
    run("deferred: nothing chosen", 0, NULL, &vsk_defer_prompts, NULL);
    run("deferred: the chosen command's parameter left absent", 1, shift, &vsk_defer_prompts,
        NULL);
    /* The same word as in the deferred case above, now with a prompter that has "3" to give. */
    run("the chosen command's parameter asked for", 1, shift, &asking, amount);
    run("a failed parse leaves the command loaded", 3, failing, &vsk_no_prompts, NULL);
    damaged();
    list();
    return 0;
}
