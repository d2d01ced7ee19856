/* suggest.c - what the user may have meant by a switch the parse refused:
 * the switches an ambiguous name abbreviates, or those near an unknown one,
 * written as the usage text writes them (usage.c). */
#include <limits.h>
#include <stdlib.h>

#include "internal.h"
#include "nearness.h"
#include "spelling.h"
#include "usage.h"

/* A switch to name: its place among the switch records and how far the
 * typed text lies from it (0 for an abbreviation). */
typedef struct Pick {
    size_t index;
    unsigned distance;
} Pick;

static unsigned smallest(unsigned a, unsigned b)
{
    return a < b ? a : b;
}

/* How far text[0..n) lies from record's name: the smaller distance to the
 * whole name and to its beginning as long as the text; above limit (which
 * is at least 0) when it is not within it. */
static unsigned distance_to(const char *text, size_t n, const ParamDef *record, int limit)
{
    size_t m = vski_record_name_length(record->name);
    size_t shorter = n < m ? n : m;
    unsigned whole, beginning;
    if (n > m + (size_t)limit)      /* every alignment deletes more than that */
        return (unsigned)limit + 1;
    whole = vski_text_distance(text, n, record->name, m);
    beginning = vski_text_distance(text, n, record->name, shorter);
    return smallest(whole, beginning);
}

/* Whether text begins with NO, letters a-z folded. */
static int begins_with_no(const char *text, size_t length)
{
    return length >= 2 && VSKI_FOLD(text[0]) == 'N' && VSKI_FOLD(text[1]) == 'O';
}

/* How far text[0..length) lies from record within the limit for length
 * characters, or -1 when it is not near. */
static int near_within_limit(const char *text, size_t length, const ParamDef *record)
{
    int limit = vski_near_limit(length);
    unsigned d;
    if (limit < 0)
        return -1;
    d = distance_to(text, length, record, limit);
    return d <= (unsigned)limit ? (int)d : -1;
}

/* How far the token lies from record, or -1 when it is not near. A token
 * beginning with NO reads as a negation, so it is measured as typed only
 * against a switch whose own name begins with NO, and without its NO only
 * against a negatable switch: a negation is never answered by its
 * opposite. Any other token is measured as typed. */
static int nearness(const char *token, size_t length, const ParamDef *record)
{
    int best, negated;
    if (!begins_with_no(token, length))
        return near_within_limit(token, length, record);
    best = -1;
    if (begins_with_no(record->name, vski_record_name_length(record->name)))
        best = near_within_limit(token, length, record);
    if (record->flags & PF_NEGATABLE) {
        negated = near_within_limit(token + 2, length - 2, record);
        if (negated >= 0 && (best < 0 || negated < best))
            best = negated;
    }
    return best;
}

/* Whether typed[0..length) abbreviates record's name, decided by the
 * runtime's own matcher over that record alone. */
static int abbreviates(const char *typed, size_t length, const ParamDef *record)
{
    ParamDef alone;
    CommandDef scratch;
    ParamDef *match;
    alone = *record;
    alone.next = NULL;
    scratch.count = 1;
    scratch.first = &alone;
    return vski_match_switch(&scratch, typed, length, &match) == MATCH_ONE;
}

/* Nearest first; ties stay in list order, since the sort is stable. */
static int pick_after(const void *a, const void *b)
{
    return ((const Pick *)a)->distance > ((const Pick *)b)->distance;
}

/* The switches to name for error into picks (room for twice count: the
 * sort's spare room behind them): how many. */
static size_t choose(const SwitchSpelling *spellings, size_t count, const VskError *error,
                     Pick *picks)
{
    const char *text = error->code == VSK_AMBIGUOUS_SWITCH ? vsk_error_subject(error)
                                                           : vski_error_token(error);
    size_t length, k, chosen = 0;
    int near;
    if (text == NULL)
        return 0;
    for (length = 0; text[length] != '\0'; ++length) {
    }
    for (k = 0; k < count; ++k) {
        if (!vski_can_be_selected(&spellings[k]))
            continue;
        if (error->code == VSK_AMBIGUOUS_SWITCH) {
            if (!abbreviates(text, length, spellings[k].record))
                continue;
            near = 0;
        } else if ((near = nearness(text, length, spellings[k].record)) < 0) {
            continue;
        }
        picks[chosen].index = k;
        picks[chosen].distance = (unsigned)near;
        ++chosen;
    }
    vski_sort(picks, chosen, sizeof *picks, picks + count, pick_after);
    return chosen;
}

int vsk_suggest(const CommandDef *command, const VskError *error, char *buffer, size_t size)
{
    Text text;
    size_t count, chosen = 0, k;
    SwitchSpelling *spellings;
    Pick *picks;
    if (error != NULL &&
        (error->code == VSK_AMBIGUOUS_COMMAND || error->code == VSK_UNKNOWN_COMMAND))
        return vski_suggest_kept(error, buffer, size);     /* the lines the error keeps */
    vski_text_start(&text, buffer, size);
    if (command == NULL || error == NULL ||
        (error->code != VSK_AMBIGUOUS_SWITCH && error->code != VSK_ILLEGAL_SWITCH))
        return 0;
    if (!vski_spell_switches(command, &spellings, &count))
        return -1;
    if (count == 0)
        return 0;
    picks = NULL;
    if (count <= (size_t)-1 / 2 / sizeof *picks)
        picks = (Pick *)malloc(2 * count * sizeof *picks);   /* and the sort's spare room */
    if (picks == NULL) {
        free(spellings);
        return -1;
    }
    chosen = choose(spellings, count, error, picks);
    for (k = 0; k < chosen; ++k) {
        vski_put_switch(&text, &spellings[picks[k].index], NOTATION_SUGGESTION);
        vski_put_n(&text, "\n", 1);
    }
    vski_text_end(&text);
    free(spellings);
    free(picks);
    return chosen > INT_MAX ? INT_MAX : (int)chosen;
}
