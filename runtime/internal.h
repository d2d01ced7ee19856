/* internal.h - what the runtime's own files share. Every name here begins
 * with vski_ (never a name a client program might define) and stays hidden
 * in a shared build. */
#ifndef VOSKAR_RUNTIME_INTERNAL_H
#define VOSKAR_RUNTIME_INTERNAL_H

#include <stddef.h>

#include <voskar/params.h>

#include "letter_case.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- errors (error.c, messages.c) ---- */

/* The one way a call fails: message code of the table, its subject
 * subject[0..length) (null: none), formatted into error when error is not
 * null (message null when memory for it cannot be had); returns code. */
int vski_fail(VskError *error, int code, const char *subject, size_t length);

/* The same, keeping token[0..token_length) behind the subject for
 * vski_error_token (the switch token of ?VSK08 as it was typed). */
int vski_fail_token(VskError *error, int code, const char *subject, size_t length,
                    const char *token, size_t token_length);

/* The same, keeping also origin[0..origin_length) (where the refused word
 * came from; empty: the command line) behind the token. */
int vski_fail_full(VskError *error, int code, const char *subject, size_t length,
                   const char *token, size_t token_length, const char *origin,
                   size_t origin_length);

/* The origin vski_fail_full kept for error ("" where none); null when the
 * message is null or no message of the table. */
const char *vski_error_origin_text(const VskError *error);

/* Keep origin[0..length) as where error's refused word came from; where
 * memory for that lacks, error stays as it was. */
void vski_error_set_origin(VskError *error, const char *origin, size_t length);

/* The token vski_fail_token kept for error (?VSK08); null when there is
 * none. */
const char *vski_error_token(const VskError *error);

/* What the error keeps behind its message's NUL where the message quotes
 * a subject: the subject, its NUL, then what vski_fail_token kept; null
 * for none. */
const char *vski_kept_subject(const VskError *error);

/* vsk_suggest for a refused command word (?VSK17, ?VSK18): the lines
 * vski_fail_token kept behind the subject, into buffer as snprintf
 * writes; how many lines. */
int vski_suggest_kept(const VskError *error, char *buffer, size_t size);

/* Print error's message to standard output, or the memory message of its
 * code where the message is null. */
void vski_print_error(const VskError *error);

/* The exiting forms' end: vski_print_error, then vsk_fatal_exit. */
#if defined(__GNUC__)
__attribute__((noreturn))
#endif
void vski_exit_with(const VskError *error);

/* ---- sorting (sort.c) ---- */

/* Sort count items of size bytes each at items into the order after
 * gives (nonzero: a comes after b), items alike in the order they had;
 * spare is room for as many items. */
void vski_sort(void *items, size_t count, size_t size, void *spare,
               int (*after)(const void *a, const void *b));

/* ---- the environment (environment.c) ---- */

/* A heap copy of the value of the variable name; null when it is unset,
 * or without memory (then *no_memory is set). */
char *vski_environment_value(const char *name, int *no_memory);

/* ---- what the runtime allocated (ownership.c) ---- */

typedef enum Holding {
    HOLD_VALUE,             /* a value copy of vsk_parse: freed by the next one */
    HOLD_KEPT               /* a value copy of parse_command_line: kept */
} Holding;

/* The help texts a load keeps, in its own allocation: count entries one
 * after another, each a help record's name field (VSKI_HELP_NAME_SIZE
 * bytes, the name of the record it describes, empty for a description
 * line) followed by its text and a NUL, in the help block's order. */
typedef struct VskiHelp {
    const char *entries;
    size_t count;
} VskiHelp;

#define VSKI_HELP_NAME_SIZE VSL_RECORD_NAME_SIZE

/* A held block of size bytes for a load's records and texts: the command
 * whose first record it is owns it; null without memory. *help is then
 * its help texts, none until the loader fills them in. */
void *vski_hold_load(size_t size, VskiHelp **help);

/* The help of the load whose first record command's is; null for a
 * command the runtime did not load. */
const VskiHelp *vski_find_help(const CommandDef *command);

/* A held copy of length bytes of text and a NUL, made for record of
 * command (whose first record names it); null without memory. */
char *vski_hold_text(const CommandDef *command, ParamDef *record, Holding kind,
                     const char *text, size_t length);

/* Free now the value copy of vsk_parse that block is, if it is one made for
 * record of command (a value that a later switch of the same parse
 * replaced). */
void vski_drop(const CommandDef *command, ParamDef *record, const void *block);

/* Free the value copies the last vsk_parse made for command's records; a
 * record value that was one becomes null. */
void vski_drop_parse_values(const CommandDef *command);

/* ---- the parse (scan.c, switch.c) ---- */

/* The switch records of a command sorted by their folded names, made at
 * a parse's first switch token and freed at its end, so that a typed name
 * is matched by binary search instead of against every switch. */
typedef struct SwitchIndex {
    ParamDef **sorted;          /* null: not made (yet), or matched one by one */
    size_t count;
    int tried;                  /* made or found not worth making */
} SwitchIndex;

/* One call's context: the command, where answers come from, what values
 * are held as, and where a failure goes. */
typedef struct Parse {
    CommandDef *command;
    const VskPrompter *prompter;
    Holding values;
    VskError *error;
    int out_of_memory;          /* the console prompter ran out of memory */
    SwitchIndex index;
} Parse;

/* ---- record names (record_name.c) ---- */

/* The length of a record name: its 16 bytes need not hold a NUL. */
size_t vski_record_name_length(const char *name);

/* "P<position>" into buffer (room for 16 bytes); its length. */
size_t vski_position_name(char *buffer, int position);

/* ---- switch tokens and parameters (switch.c, scan.c) ---- */

/* What a switch token says: its NO form, typed name and "=value". */
typedef struct SwitchToken {
    int negated;
    const char *typed;          /* after a NO prefix, before the first "=" */
    size_t typed_length;
    int has_value;
    const char *value;          /* after the first "="; value_length bytes */
    size_t value_length;
} SwitchToken;

/* Read token[0..length) (non-empty, without "/"); 0 for "NO" alone. */
int vski_read_switch_token(const char *token, size_t length, SwitchToken *out);

typedef enum Match { MATCH_ONE, MATCH_AMBIGUOUS, MATCH_NONE } Match;

/* Which switch record of command the typed name selects: the one whose
 * name begins with it (letters a-z folded), or that it abbreviates two or
 * more, or none. The one home of switch matching. */
Match vski_match_switch(const CommandDef *command, const char *typed, size_t length,
                        ParamDef **match);

/* Apply one switch token to parse->command: 0, or the message number. */
int vski_resolve_switch(Parse *parse, const char *token, size_t length);

/* Free the switch index a parse made, if any. */
void vski_free_switch_index(SwitchIndex *index);

/* The console prompter's ask: "_label: " on standard output, then one line
 * of standard input (LF or CR LF ends it); null at end of input or on a
 * read error, and without memory, which sets the int out_of_memory points
 * to. */
char *vski_ask_console(void *out_of_memory, const char *label);

/* Give the positional text at position (from 1) to its parameter: 0, or
 * the message number. */
int vski_assign_parameter(Parse *parse, const char *text, size_t length, int position);

/* How many characters of text come before its first "/" (or its end). */
size_t vski_before_slash(const char *text);

/* The three steps of a parse over the arguments texts[0..count) (the
 * program's name not among them) taken from texts[first] on and then from
 * texts[0] up to it, values held as values, prompter null the console: 0,
 * or the message number, *refused then the index of the text refused
 * (count where the failure was no text's). */
int vski_parse_texts(CommandDef *command, const char *const *texts, size_t count, size_t first,
                     const VskPrompter *prompter, Holding values, VskError *error,
                     size_t *refused);

#ifdef __cplusplus
}
#endif

#endif
