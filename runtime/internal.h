/* internal.h - what the runtime's own files share (namespace voskar: never
 * a name a client program might define). */
#ifndef VOSKAR_RUNTIME_INTERNAL_H
#define VOSKAR_RUNTIME_INTERNAL_H

#include <stddef.h>

#include <voskar/params.h>

#include "letter_case.h"

namespace voskar {

/* ---- errors (error.cpp) ---- */

/* The one way a call fails: message nn formatted into error (when error is
 * not null; message null when memory for it cannot be had); returns code. */
int fail(VskError *error, int code, const char *format, ...);

/* The exiting forms' end: print error's message (or the memory message
 * where it is null) to standard output and leave through vsk_fatal_exit. */
[[noreturn]] void exit_with(const VskError *error);

/* ---- what the runtime allocated (ownership.cpp) ---- */

enum Holding {
    HOLD_LOAD,              /* the records and texts of a load */
    HOLD_VALUE,             /* a value copy of vsk_parse: freed by the next one */
    HOLD_KEPT               /* a value copy of parse_command_line: kept */
};

/* A held block of size bytes for a load's records and texts, known by its
 * own address (a loaded command's first); null without memory. */
void *hold_load(size_t size);

/* A held copy of length bytes of text and a NUL, made for record's value;
 * null without memory. */
char *hold_text(ParamDef *record, Holding kind, const char *text, size_t length);

/* Free now the value copy of vsk_parse that block is, if it is one made for
 * record (a value that a later switch of the same parse replaced). */
void drop(ParamDef *record, const void *block);

/* Free the value copies the last vsk_parse made for command's records; a
 * record value that was one becomes null. */
void drop_parse_values(CommandDef *command);

/* ---- the parse (scan.cpp, switch.cpp) ---- */

/* One call's context: the command, where answers come from, what values
 * are held as, and where a failure goes. */
struct Parse {
    CommandDef *command;
    const VskPrompter *prompter;
    Holding values;
    VskError *error;
    bool out_of_memory;         /* the console prompter ran out of memory */
};

/* The length of a record name: its 16 bytes need not hold a NUL. */
static inline size_t record_name_length(const char *name)
{
    size_t n = 0;
    while (n < sizeof(((ParamDef *)0)->name) && name[n] != '\0')
        ++n;
    return n;
}

/* What a switch token says: its NO form, typed name and "=value". */
struct SwitchToken {
    bool negated;
    const char *typed;          /* after a NO prefix, before the first "=" */
    size_t typed_length;
    bool has_value;
    const char *value;          /* after the first "="; value_length bytes */
    size_t value_length;
};

/* Read token[0..length) (non-empty, without "/"); false for "NO" alone. */
bool read_switch_token(const char *token, size_t length, SwitchToken *out);

enum Match { MATCH_ONE, MATCH_AMBIGUOUS, MATCH_NONE };

/* Which switch record of command the typed name selects: the one whose
 * name begins with it (letters a-z folded), or that it abbreviates two or
 * more, or none. The one home of switch matching. */
Match match_switch(const CommandDef *command, const char *typed, size_t length,
                   ParamDef **match);

/* Apply one switch token to parse->command: 0, or the message number. */
int resolve_switch(Parse *parse, const char *token, size_t length);

/* Give the positional text at position (from 1) to its parameter: 0, or
 * the message number. */
int assign_parameter(Parse *parse, const char *text, size_t length, int position);

}

#endif
