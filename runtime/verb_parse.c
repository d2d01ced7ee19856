/* verb_parse.c - a command line whose first word chooses the function of a
 * library that parses the rest: the word taken or asked for as "Command",
 * the function loaded, the rest parsed as vsk_parse parses. */
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "response.h"
#include "verbs.h"
#include "words.h"

/* The label a missing command word is asked for by. */
static const char COMMAND_LABEL[] = "Command";

/* Whether text[0..length), a word before its first "/", is no word. */
static int no_word(const char *text, size_t length)
{
    return length == 0 || (length == 1 && text[0] == '-');
}

/* An answer cut into words: the line, cut in place (its words one after
 * another, each with its NUL), and one block of pointers to them. */
typedef struct Answer {
    char *line;                 /* null: none (yet) */
    char **words;
    size_t count;
} Answer;

/* Cut line, which answer holds from here on, into answer's words: 0,
 * ?VSK22 (a quote left open), ?VSK06. */
static int cut_answer(char *line, Answer *answer, VskError *error)
{
    size_t count = 0, length, i;
    unsigned long at_line;
    char *out = line;
    WordCut cut;
    WordResult result;
    answer->line = line;
    answer->words = NULL;
    vski_words_start(&cut, line, strlen(line), 0);
    while ((result = vski_next_word(&cut, out, &length, &at_line)) == WORD_FOUND) {
        out += length + 1;
        ++count;
    }
    if (result == WORD_UNCLOSED)
        return vski_fail(error, VSK_RESPONSE_UNCLOSED, COMMAND_LABEL, sizeof COMMAND_LABEL - 1);
    if (count <= (size_t)-1 / sizeof(char *))
        answer->words = (char **)malloc(count > 0 ? count * sizeof(char *) : 1);
    if (answer->words == NULL)
        return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
    answer->count = count;
    for (i = 0, out = line; i < count; ++i, out += strlen(out) + 1)
        answer->words[i] = out;
    return 0;
}

/* Let go of what answer holds. */
static void free_answer(Answer *answer)
{
    free(answer->line);
    free(answer->words);
    answer->line = NULL;
    answer->words = NULL;
}

/* Ask prompter (null: the console) for a command until an answer's first
 * word is a word (not on a comment line, whose first non-blank is "!"):
 * 0 with its words in answer, or ?VSK05, ?VSK06, ?VSK22. */
static int ask_command(const VskPrompter *prompter, Answer *answer, VskError *error)
{
    VskPrompter console;
    int out_of_memory = 0, code, comment;
    char *line, *first;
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
        for (first = line; *first == ' ' || *first == '\t'; ++first)
            ;
        comment = *first == '!';
        code = cut_answer(line, answer, error);
        if (code == 0 && !comment && answer->count > 0 &&
            !no_word(answer->words[0], vski_before_slash(answer->words[0])))
            return 0;
        free_answer(answer);
        if (code != 0)
            return code;
    }
}

/* Append the word at index of line to rest, with its origin. */
static int add_word(Expansion *rest, const Expansion *line, size_t index)
{
    return vski_expansion_add(rest, line->texts[index], line->origins[index].source,
                              line->origins[index].line);
}

/* The words the chosen function parses, with their origins, into rest:
 * the variable's words (line's from from_variable on); the rest of the
 * first word from its first "/"; the answer's further words and the rest
 * of the command line's first word from its first "/" (when the word was
 * asked for); the command line's further words. 0, or ?VSK06. */
static int rest_of_line(const Expansion *line, size_t from_variable, const char *first,
                        size_t word_length, const Answer *answer, Expansion *rest)
{
    size_t i;
    const char *tail;
    int code = 0, asked = answer->line != NULL;
    const WordOrigin *origin = line->count > 0 ? &line->origins[0] : NULL;
    for (i = from_variable; i < line->count && code == 0; ++i)
        code = add_word(rest, line, i);
    if (code == 0 && first[word_length] == '/')
        code = vski_expansion_add(rest, first + word_length, asked ? NULL : origin->source,
                                  asked ? 0UL : origin->line);
    for (i = 1; asked && i < answer->count && code == 0; ++i)
        code = vski_expansion_add(rest, answer->words[i], NULL, 0UL);
    if (code == 0 && asked && from_variable > 0) {
        tail = line->texts[0] + vski_before_slash(line->texts[0]);
        if (*tail == '/')
            code = vski_expansion_add(rest, tail, origin->source, origin->line);
    }
    for (i = 1; i < from_variable && code == 0; ++i)
        code = add_word(rest, line, i);
    return code;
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

/* The rest of the choice and parse once the library's names are in list:
 * the word taken (or asked for), the function chosen and loaded, the
 * variable read, the rest parsed. */
static int choose_and_parse(LibrarySource *source, const char *library_name, VerbList *list,
                            Expansion *line, const char *first, size_t length,
                            CommandDef *command, char *verb, const Options *options,
                            VskError *error)
{
    Answer answer;
    Expansion rest;
    LibrarySource again;
    char name[VSK_VERB_SIZE];
    int code = 0;
    size_t from_variable = line->count, refused;
    unsigned long at = 0;
    answer.line = NULL;
    answer.words = NULL;
    answer.count = 0;
    if (first == NULL) {
        code = ask_command(options->prompter, &answer, error);
        if (code != 0)
            return code;
        first = answer.words[0];
        length = vski_before_slash(first);
    }
    code = choose(source, library_name, list, first, length, name, &at, error);
    vski_free_verbs(list);
    if (code != 0) {
        if (answer.line == NULL && (code == VSK_AMBIGUOUS_COMMAND || code == VSK_UNKNOWN_COMMAND))
            vski_expansion_blame(line, 0, error);
        free_answer(&answer);
        return code;
    }
    if (!vski_source_seek(source, at, answer.line == NULL, &again))
        code = vski_fail_read(error, VSL_UNREADABLE, library_name, NULL);
    if (code == 0)
        code = vski_load_from(&again, library_name, name, command, error);
    if (code == 0) {
        memcpy(verb, name, VSK_VERB_SIZE);
        if (options->environment != NULL && options->read_environment != NULL)
            code = options->read_environment(line, options->environment, name, strlen(name));
    }
    vski_expansion_start(&rest, 0, error);
    if (code == 0)
        code = rest_of_line(line, from_variable, first, length, &answer, &rest);
    if (code == 0) {
        code = vski_parse_texts(command, rest.texts, rest.count, 0, options->prompter,
                                HOLD_VALUE, error, &refused);
        if (code != 0)
            vski_expansion_blame(&rest, refused, error);
    }
    vski_expansion_free(&rest);
    free_answer(&answer);
    return code;
}

/* The whole choice and parse over the library file library_name (from_file)
 * or the bytes: the command line's response files expanded first, then the
 * library opened and read. */
static int parse_verb(int from_file, const void *bytes, size_t size, const char *library_name,
                      CommandDef *command, char *verb, int argc, char *const *argv,
                      const Options *options, VskError *error)
{
    LibrarySource place, *source = &place;
    VerbList list;
    Expansion line;
    const char *first = NULL;
    size_t length = 0;
    int code = 0, opened = 0, i;
    vski_expansion_start(&line, options->response_files, error);
    for (i = 1; i < argc && code == 0; ++i)
        code = options->expand != NULL ? options->expand(&line, argv[i])
                                       : vski_expansion_add(&line, argv[i], NULL, 0UL);
    if (code == 0 && line.count > 0) {
        first = line.texts[0];
        length = vski_before_slash(first);
        if (no_word(first, length))
            first = NULL;
    }
    vski_verb_list_start(&list, 0, first, length);
    if (code == 0 && from_file) {
        code = vski_open_window(library_name, source, error);
        opened = code == 0;
    } else if (code == 0) {
        vski_memory_source(source, bytes, size);
    }
    if (code == 0)
        code = vski_read_verbs(source, library_name, &list, error);
    if (code == 0 && !(first == NULL && options->prompter != NULL &&
                       options->prompter->ask == NULL))         /* deferred: nothing parsed */
        code = choose_and_parse(source, library_name, &list, &line, first, length, command, verb,
                                options, error);
    vski_free_verbs(&list);
    vski_expansion_free(&line);
    if (opened)
        vski_close_window(source);
    return code;
}

int vski_parse_verb_over(int from_file, const void *bytes, size_t size,
                         const char *library_name, CommandDef *command, char *verb, int argc,
                         char *const *argv, const Options *options, VskError *error)
{
    vsk_error_free(error);
    if (command == NULL || verb == NULL)
        return vski_fail(error, VSK_NO_DEFINITION, NULL, 0);
    verb[0] = '\0';
    return parse_verb(from_file, bytes, size, library_name, command, verb, argc, argv, options,
                      error);
}

int vsk_parse_verb(const char *library_name, CommandDef *command, char *verb, int argc,
                   char *const *argv, const VskPrompter *prompter, VskError *error)
{
    Options options;
    vski_plain_options(&options, prompter);
    return vski_parse_verb_over(1, NULL, 0, library_name, command, verb, argc, argv, &options,
                                error);
}

int vsk_parse_verb_memory(const void *bytes, size_t size, const char *library_name,
                          CommandDef *command, char *verb, int argc, char *const *argv,
                          const VskPrompter *prompter, VskError *error)
{
    Options options;
    vski_plain_options(&options, prompter);
    return vski_parse_verb_over(0, bytes, size, library_name, command, verb, argc, argv,
                                &options, error);
}
