/* verb_parse.c - a command line whose first word chooses the function of a
 * library that parses the rest: the word taken or asked for as "Command",
 * the function loaded, the rest parsed as vsk_parse parses. */
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "verbs.h"
#include "words.h"

/* The label a missing command word is asked for by. */
static const char COMMAND_LABEL[] = "Command";

/* Whether text[0..length), a word before its first "/", is no word. */
static int no_word(const char *text, size_t length)
{
    return length == 0 || (length == 1 && text[0] == '-');
}

/* An answer cut into words: one block holding the pointers, then the
 * words with their NULs. */
typedef struct Answer {
    char **words;               /* null: none (yet) */
    size_t count;
} Answer;

/* Cut line into answer's words: 0, ?VSK22 (a quote left open), ?VSK06. */
static int cut_answer(const char *line, Answer *answer, VskError *error)
{
    const char *end = line + strlen(line), *at = line;
    size_t count = 0, length, size, n = (size_t)(end - line);
    char *text, *scratch;
    WordResult result;
    scratch = (char *)malloc(n + 1);
    if (scratch == NULL)
        return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
    while ((result = vski_next_word(&at, end, scratch, &length)) == WORD_FOUND)
        ++count;
    free(scratch);
    if (result == WORD_UNCLOSED)
        return vski_fail(error, VSK_RESPONSE_UNCLOSED, COMMAND_LABEL, sizeof COMMAND_LABEL - 1);
    if (count > (size_t)-1 / (sizeof(char *) + 1) ||
        n > (size_t)-1 - 1 - count * (sizeof(char *) + 1))
        return vski_fail(error, VSK_NO_MEMORY, NULL, 0);     /* no size_t holds it */
    size = count * (sizeof(char *) + 1) + n + 1;
    answer->words = (char **)malloc(size);
    if (answer->words == NULL)
        return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
    answer->count = count;
    text = (char *)(answer->words + count);
    at = line;
    for (count = 0; count < answer->count; ++count) {
        vski_next_word(&at, end, text, &length);
        text[length] = '\0';
        answer->words[count] = text;
        text += length + 1;
    }
    return 0;
}

/* Whether an answer's first word gives a command word: not a comment line
 * (its first non-blank "!"), and a word before its first "/". */
static int gives_word(const char *line, const Answer *answer)
{
    line += strspn(line, " \t");
    if (*line == '!' || answer->count == 0)
        return 0;
    return !no_word(answer->words[0], strcspn(answer->words[0], "/"));
}

/* Ask prompter (null: the console) for a command until an answer's first
 * word is a word: 0 with its words in answer, or ?VSK05, ?VSK06, ?VSK22. */
static int ask_command(const VskPrompter *prompter, Answer *answer, VskError *error)
{
    VskPrompter console;
    int out_of_memory = 0, code;
    char *line;
    if (prompter == NULL) {
        console.ask = vski_ask_console;
        console.context = &out_of_memory;
        prompter = &console;
    }
    for (;;) {
        line = prompter->ask(prompter->context, COMMAND_LABEL);
        if (line == NULL && out_of_memory)
            return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
        if (line == NULL)
            return vski_fail(error, VSK_INPUT_ENDED, COMMAND_LABEL, sizeof COMMAND_LABEL - 1);
        code = cut_answer(line, answer, error);
        if (code == 0 && gives_word(line, answer)) {
            free(line);
            return 0;
        }
        free(line);
        free(answer->words);
        answer->words = NULL;
        if (code != 0)
            return code;
    }
}

/* The arguments the chosen function parses: argv[0]; the rest of the first
 * word from its first "/"; the answer's further words and the rest of
 * argv[1] from its first "/" (when the word was asked for); argv[2] on. A
 * heap array, null without memory. */
static char **rest_of_line(int argc, char *const *argv, const char *first, size_t word_length,
                           const Answer *answer, int *count)
{
    static char program[] = "";
    size_t words = answer->words != NULL ? answer->count : 0, n, i;
    char **rest;
    const char *tail;
    n = 3 + words + (argc > 2 ? (size_t)argc - 2 : 0);
    if (n > (size_t)-1 / sizeof *rest - 1 || n > (size_t)INT_MAX)
        return NULL;
    rest = (char **)malloc((n + 1) * sizeof *rest);
    if (rest == NULL)
        return NULL;
    n = 0;
    rest[n++] = argc > 0 && argv[0] != NULL ? argv[0] : program;
    if (first[word_length] == '/')
        rest[n++] = (char *)first + word_length;       /* never written through */
    for (i = 1; i < words; ++i)
        rest[n++] = answer->words[i];
    if (words > 0 && argc > 1) {
        tail = argv[1] + strcspn(argv[1], "/");
        if (*tail == '/')
            rest[n++] = (char *)tail;
    }
    for (i = 2; i < (size_t)argc; ++i)
        rest[n++] = argv[i];
    rest[n] = NULL;
    *count = (int)n;
    return rest;
}

/* ?VSK17 or ?VSK18 for word[0..length) of the library of source, read
 * again from its start for the names the suggestions need. */
static int refuse_word(LibrarySource *source, const char *library_name, int code,
                       const char *word, size_t length, VskError *error)
{
    LibrarySource again;
    VerbList names;
    int read;
    /* 0UL: bcc passes a bare 0 as an int, even to an unsigned long. */
    if (!vski_source_seek(source, 0UL, 0, &again))
        return vski_fail_read(error, VSL_UNREADABLE, library_name, NULL);
    vski_verb_list_start(&names, 0, NULL, 0);
    read = vski_read_verbs(&again, library_name, &names, error);
    if (read == 0)
        code = vski_fail_verb(error, code, &names, word, length);
    else
        code = read;
    vski_free_verbs(&names);
    return code;
}

/* The function word[0..length) chooses in list (one pass that chose as
 * it read, or the names of one that did not): its name into name and
 * where to read it from into *at; 0, or ?VSK17, ?VSK18. */
static int choose(LibrarySource *source, const char *library_name, const VerbList *list,
                  const char *word, size_t length, char *name, unsigned long *at,
                  VskError *error)
{
    VerbChoice over_names;
    const VerbChoice *choice = &list->choice;
    Match match;
    int code;
    if (list->keep_names) {
        vski_choose_verb(list, word, length, &over_names);
        choice = &over_names;                   /* found again by its name, from the start */
    }
    match = vski_verb_chosen(choice);
    if (match == MATCH_ONE) {
        memcpy(name, choice->name, VSK_VERB_SIZE);
        *at = choice->at;
        return 0;
    }
    code = match == MATCH_AMBIGUOUS ? VSK_AMBIGUOUS_COMMAND : VSK_UNKNOWN_COMMAND;
    if (list->keep_names)
        return vski_fail_verb(error, code, list, word, length);
    return refuse_word(source, library_name, code, word, length, error);
}

/* The whole choice and parse over source, its name library_name. */
static int parse_verb(LibrarySource *source, const char *library_name, CommandDef *command,
                      char *verb, int argc, char *const *argv, const VskPrompter *prompter,
                      VskError *error)
{
    VerbList list;
    LibrarySource again;
    Answer answer;
    const char *first = NULL;
    char name[VSK_VERB_SIZE], **rest = NULL;
    size_t length = 0;
    int code, count = 0;
    unsigned long at = 0;
    answer.words = NULL;
    answer.count = 0;
    if (argc > 1 && argv[1] != NULL) {
        first = argv[1];
        length = strcspn(first, "/");
        if (no_word(first, length))
            first = NULL;
    }
    vski_verb_list_start(&list, 0, first, length);
    code = vski_read_verbs(source, library_name, &list, error);
    if (code == 0 && first == NULL) {
        if (prompter != NULL && prompter->ask == NULL) {        /* deferred */
            vski_free_verbs(&list);
            return 0;
        }
        code = ask_command(prompter, &answer, error);
        if (code == 0) {
            first = answer.words[0];
            length = strcspn(first, "/");
        }
    }
    if (code == 0)
        code = choose(source, library_name, &list, first, length, name, &at, error);
    vski_free_verbs(&list);
    if (code == 0) {
        rest = rest_of_line(argc, argv, first, length, &answer, &count);
        if (rest == NULL)
            code = vski_fail(error, VSK_NO_MEMORY, NULL, 0);
        else if (!vski_source_seek(source, at, answer.words == NULL, &again))
            code = vski_fail_read(error, VSL_UNREADABLE, library_name, NULL);
    }
    if (code == 0)
        code = vski_load_from(&again, library_name, name, command, error);
    if (code == 0) {
        memcpy(verb, name, VSK_VERB_SIZE);
        code = vsk_parse(command, count, rest, prompter, error);
    }
    free(rest);
    free(answer.words);
    return code;
}

int vsk_parse_verb(const char *library_name, CommandDef *command, char *verb, int argc,
                   char *const *argv, const VskPrompter *prompter, VskError *error)
{
    LibrarySource source;
    int code;
    vsk_error_free(error);
    if (command == NULL || verb == NULL)
        return vski_fail(error, VSK_NO_DEFINITION, NULL, 0);
    verb[0] = '\0';
    code = vski_open_window(library_name, &source, error);
    if (code != 0)
        return code;
    code = parse_verb(&source, library_name, command, verb, argc, argv, prompter, error);
    vski_close_window(&source);
    return code;
}

int vsk_parse_verb_memory(const void *bytes, size_t size, const char *library_name,
                          CommandDef *command, char *verb, int argc, char *const *argv,
                          const VskPrompter *prompter, VskError *error)
{
    LibrarySource source;
    vsk_error_free(error);
    if (command == NULL || verb == NULL)
        return vski_fail(error, VSK_NO_DEFINITION, NULL, 0);
    verb[0] = '\0';
    vski_memory_source(&source, bytes, size);
    return parse_verb(&source, library_name, command, verb, argc, argv, prompter, error);
}
