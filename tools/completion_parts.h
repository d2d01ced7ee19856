/* completion_parts.h - what the script of one function (completion.c) and
 * that of a program of several commands (completion_verbs.c) share: the
 * quoting of candidates, the candidates themselves and the templates. */
#ifndef VOSKAR_COMPLETION_PARTS_H
#define VOSKAR_COMPLETION_PARTS_H

#include <stdio.h>

#include <voskar/params.h>

#include "completion.h"
#include "spelling.h"

#ifdef __cplusplus
extern "C" {
#endif

/* How a candidate is quoted inside the script's list of them. */
enum Quoting { QUOTE_SH, QUOTE_FISH };

/* The fields of a script of several commands, in the order of their names
 * in completion.c: the chooser and its data, the call of it, the text a
 * switch candidate follows when glued to the command word, the names in
 * file order, the names the first word completes, the switches and
 * parameters of each function by its place. */
enum VerbField { VF_VERBS, VF_VERB_CHOICE, VF_GLUED, VF_VERB_NAMES, VF_VERB_WORDS,
                 VF_VERB_CASES, VF_COUNT };

struct VerbScript;              /* completion_verbs.c */

/* What a template's fields are filled with. */
struct Values {
    enum CompletionShell shell;
    enum Quoting quoting;
    const CommandDef *command;
    const SwitchSpelling *spellings;  /* of the command's switches, in list order */
    size_t count;
    const char *function;
    const char *program;
    const struct VerbScript *verbs;   /* null: the script of one function */
};

/* text[0..length) in single quotes, read back as it is by the shell. */
void put_quoted(FILE *out, enum Quoting quoting, const char *text, size_t length);

/* Every candidate, each after a blank: for each switch that can be
 * selected its longest spelling that does, and the longest NO spelling of
 * one that can be negated; with helps (the command, not null), each
 * candidate's HELP text instead, in the same order. */
void put_candidates(FILE *out, enum Quoting quoting, const CommandDef *helps,
                    const SwitchSpelling *spellings, size_t count);

/* The program name as a name of shell functions: every character other
 * than a letter, digit or "_" turned into "_". */
void put_identifier(FILE *out, const char *program);

/* Whether command has a parameter record, so that positional words mean
 * something. */
int has_parameters(const CommandDef *command);

/* The template of shell. */
const char *const *completion_template(enum CompletionShell shell);

/* The lines with their fields filled in; a line that is a verb field alone
 * is left out of the script of one function. */
void put_template(FILE *out, const char *const *lines, const struct Values *v);

/* A verb field (v->verbs not null). */
void put_verb_field(FILE *out, enum VerbField field, const struct Values *v);

#ifdef __cplusplus
}
#endif

#endif
