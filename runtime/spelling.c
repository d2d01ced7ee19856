/* spelling.c - the shortest typed names that select or negate each switch
 * of a command: found in folded byte order, decided by the runtime's
 * matcher. */
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "spelling.h"

/* One switch record in sorted order. The key is its name folded and padded
 * with zeros, so that names beginning alike lie next to each other. */
typedef struct Entry {
    unsigned char key[sizeof(((ParamDef *)0)->name)];
    size_t length;
    size_t index;               /* among the switch records, in list order */
    const ParamDef *record;
} Entry;

/* Entries in key order; entries alike keep list order (the sort is
 * stable). */
static int entry_after(const void *a, const void *b)
{
    return memcmp(((const Entry *)a)->key, ((const Entry *)b)->key, sizeof((Entry *)0)->key) > 0;
}

/* How many characters two names begin with alike, letters a-z folded. */
static size_t common_prefix(const Entry *a, const Entry *b)
{
    return vski_folded_prefix(a->record->name, b->record->name,
                              a->length < b->length ? a->length : b->length);
}

/* The record that typed[0..length) selects among all switches, or null
 * when it selects none or several. Any other record whose name begins with
 * the typed name lies beside this entry in sorted order, so the runtime's
 * matcher is asked over the entry and its two neighbours. */
static const ParamDef *decide(const Entry *entries, size_t count, size_t at, const char *typed,
                              size_t length)
{
    ParamDef nearby[3];
    const ParamDef *original[3];
    CommandDef scratch;
    ParamDef *match;
    size_t n = 0, i;
    for (i = at > 0 ? at - 1 : 0; i <= at + 1 && i < count; ++i, ++n) {
        nearby[n] = *entries[i].record;
        nearby[n].next = NULL;
        if (n > 0)
            nearby[n - 1].next = &nearby[n];
        original[n] = entries[i].record;
    }
    scratch.count = (VskInt16)n;
    scratch.first = nearby;
    if (vski_match_switch(&scratch, typed, length, &match) != MATCH_ONE)
        return NULL;
    return original[match - nearby];
}

/* The first other switch, in list order, whose name begins with the whole
 * name of entries[at]: those lie right around it in sorted order. */
static const ParamDef *first_rival(const Entry *entries, size_t count, size_t at)
{
    const Entry *self = &entries[at], *best = NULL;
    size_t i;
    for (i = at; i-- > 0;) {                    /* before it: only equal names */
        if (entries[i].length != self->length || common_prefix(&entries[i], self) != self->length)
            break;
        if (best == NULL || entries[i].index < best->index)
            best = &entries[i];
    }
    for (i = at + 1; i < count && common_prefix(self, &entries[i]) == self->length; ++i)
        if (best == NULL || entries[i].index < best->index)
            best = &entries[i];
    return best != NULL ? best->record : NULL;
}

/* The spellings of entries[at], whose name shares at most `shared`
 * characters with another switch's. */
static void spell(const Entry *entries, size_t count, size_t at, size_t shared,
                  SwitchSpelling *out)
{
    const Entry *self = &entries[at];
    const char *name = self->record->name;
    char token[2 + sizeof(((ParamDef *)0)->name)];
    SwitchToken plain, two, negated;
    size_t shortest, cut;
    int readable, no_name;
    out->record = self->record;
    out->kind = SPELL_SELECTED;
    out->shortest = 0;
    out->plain_longest = 0;
    out->negated_longest = 0;
    out->rival = NULL;
    if (self->length == 0) {
        out->kind = SPELL_EMPTY;
        return;
    }
    shortest = shared + 1;
    if (shortest > self->length) {
        out->kind = SPELL_AMBIGUOUS;
        out->rival = first_rival(entries, count, at);
        return;
    }
    /* A "/" would end the token there; a "=" would start a value. */
    readable = vski_read_switch_token(name, shortest, &plain);
    if (memchr(name, '/', shortest) != NULL || (readable && plain.has_value)) {
        out->kind = SPELL_SEPARATOR;
        return;
    }
    cut = shortest;
    while (cut < self->length && name[cut] != '/' && name[cut] != '=')
        ++cut;

    if (readable && !plain.negated) {
        if (decide(entries, count, at, plain.typed, plain.typed_length) != self->record) {
            out->kind = SPELL_AMBIGUOUS;        /* the matcher has the last word */
            return;
        }
        /* A name that begins with NO is a negation from its second character on. */
        no_name = cut >= 2 && (!vski_read_switch_token(name, 2, &two) || two.negated);
        out->shortest = shortest;
        out->plain_longest = no_name ? 1 : cut;
        if (self->record->flags & PF_NEGATABLE)
            out->negated_longest = cut;         /* "NO" and the same typed name */
        return;
    }
    /* Typed whole, a longer name is a negation too; NO alone is ?VSK15. */
    out->kind = !readable && self->length == 2 ? SPELL_NO_ALONE : SPELL_NEGATION;
    if (!(self->record->flags & PF_NEGATABLE))
        return;
    token[0] = 'N';
    token[1] = 'O';
    memcpy(token + 2, name, shortest);
    if (vski_read_switch_token(token, shortest + 2, &negated) && negated.negated &&
        !negated.has_value &&
        decide(entries, count, at, negated.typed, negated.typed_length) == self->record) {
        out->shortest = shortest;
        out->negated_longest = cut;
    }
}

size_t vski_count_switches(const CommandDef *command)
{
    size_t count = 0;
    const ParamDef *p;
    for (p = command != NULL ? command->first : NULL; p != NULL; p = p->next)
        count += (p->flags & PF_SWITCH) != 0;
    return count;
}

int vski_can_be_selected(const SwitchSpelling *spelling)
{
    return spelling->kind == SPELL_SELECTED || spelling->kind == SPELL_EMPTY_TYPED ||
           spelling->negated_longest > 0;
}

int vski_analyse_spellings(const CommandDef *command, SwitchSpelling *spellings)
{
    size_t count = vski_count_switches(command), k = 0, i, j;
    Entry *entries;
    const ParamDef *p;
    SwitchSpelling *lone;
    SwitchToken empty;
    ParamDef *match;
    if (count == 0)
        return 1;
    if (count > (size_t)-1 / 2 / sizeof(Entry))
        return 0;
    entries = (Entry *)malloc(2 * count * sizeof(Entry));   /* and the sort's spare room */
    if (entries == NULL)
        return 0;
    for (p = command->first; p != NULL; p = p->next) {
        Entry *e;
        if (!(p->flags & PF_SWITCH))
            continue;
        e = &entries[k];
        memset(e->key, 0, sizeof e->key);
        e->length = vski_record_name_length(p->name);
        for (j = 0; j < e->length; ++j)
            e->key[j] = (unsigned char)VSKI_FOLD(p->name[j]);
        e->index = k++;
        e->record = p;
    }
    vski_sort(entries, count, sizeof(Entry), entries + count, entry_after);
    for (i = 0; i < count; ++i) {
        size_t shared = i > 0 ? common_prefix(&entries[i - 1], &entries[i]) : 0;
        if (i + 1 < count) {
            size_t next = common_prefix(&entries[i], &entries[i + 1]);
            shared = next > shared ? next : shared;
        }
        spell(entries, count, i, shared, &spellings[entries[i].index]);
    }
    free(entries);
    /* An empty typed name matches every switch, so a lone switch that takes
     * a value is reached by "/=value" when no beginning of its name is. */
    lone = &spellings[0];
    if (count == 1 && (lone->kind == SPELL_EMPTY || lone->kind == SPELL_SEPARATOR) &&
        (lone->record->flags & PF_VALUE) != VALUE_NONE &&
        vski_read_switch_token("=", 1, &empty) &&
        vski_match_switch(command, empty.typed, empty.typed_length, &match) == MATCH_ONE &&
        match == lone->record)
        lone->kind = SPELL_EMPTY_TYPED;
    return 1;
}

int vski_spell_switches(const CommandDef *command, SwitchSpelling **spellings, size_t *count)
{
    *count = vski_count_switches(command);
    *spellings = NULL;
    if (*count == 0)
        return 1;
    if (*count <= (size_t)-1 / sizeof **spellings)    /* a 16-bit size_t too */
        *spellings = (SwitchSpelling *)malloc(*count * sizeof **spellings);
    if (*spellings != NULL && vski_analyse_spellings(command, *spellings))
        return 1;
    free(*spellings);
    *spellings = NULL;
    return 0;
}
