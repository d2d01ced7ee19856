/* spelling.h - what a user can type to select each switch of a command:
 * the one analysis behind vsldump's comments and vsk_format_usage, decided
 * by the runtime's own switch matching (internal to the project). */
#ifndef VOSKAR_SPELLING_H
#define VOSKAR_SPELLING_H

#include <stddef.h>

#include <voskar/params.h>

#ifdef __cplusplus
extern "C" {
#endif

/* How a switch fares in its plain (not negated) form. */
typedef enum SpellingKind {
    SPELL_SELECTED,     /* a typed name of `shortest` characters selects it */
    SPELL_EMPTY,        /* its name is empty: no typed name is one */
    SPELL_AMBIGUOUS,    /* every beginning of its name begins another switch's */
    SPELL_SEPARATOR,    /* a "/" or "=" comes before its name becomes unambiguous */
    SPELL_NO_ALONE,     /* it is named NO, and a typed NO alone is ?VSK15 */
    SPELL_NEGATION,     /* its name begins with NO: a longer typed name is a negation */
    SPELL_EMPTY_TYPED   /* the lone switch, which takes a value, selected by "/=value"
                           alone (an empty typed name matches every switch) */
} SpellingKind;

/* The spellings of one switch record. Typed names are beginnings of the
 * record's name (any letter case): the plain form takes shortest to
 * plain_longest characters of it, the NO form "NO" followed by shortest
 * to negated_longest characters. */
typedef struct SwitchSpelling {
    const ParamDef *record;
    SpellingKind kind;
    size_t shortest;            /* 0 when no typed name reaches the record */
    size_t plain_longest;       /* 0 unless kind is SPELL_SELECTED */
    size_t negated_longest;     /* 0 unless the record is negatable and its NO form reaches it */
    const ParamDef *rival;      /* SPELL_AMBIGUOUS: the first other switch, in list order,
                                   whose name begins with this one's; null if none was found */
} SwitchSpelling;

/* Whether some typed name, plain or in the NO form, selects the switch. */
int vski_can_be_selected(const SwitchSpelling *spelling);

/* The number of switch records of command (null: none). */
size_t vski_count_switches(const CommandDef *command);

/* Fill spellings[0 .. count_switches(command)) for the switch records of
 * command in list order. Every spelling it offers has been decided by
 * vski_read_switch_token and vski_match_switch. 0, with spellings
 * unwritten, when memory for the work cannot be had; 1 otherwise. */
int vski_analyse_spellings(const CommandDef *command, SwitchSpelling *spellings);

/* The spellings of command's switches, in list order, in a heap block the
 * caller frees, and their number in *count. 1 on success (*spellings null
 * when there are no switches); 0, with *spellings null, when memory for
 * them cannot be had, their size counted too large for a size_t included. */
int vski_spell_switches(const CommandDef *command, SwitchSpelling **spellings, size_t *count);

#ifdef __cplusplus
}
#endif

#endif
