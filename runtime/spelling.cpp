// spelling.cpp - the shortest typed names that select or negate each switch
// of a command: found in folded byte order, decided by the runtime's matcher.
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "spelling.h"

using voskar::SwitchSpelling;

namespace {

// One switch record in sorted order. The key is its name folded and padded
// with zeros, so that names beginning alike lie next to each other.
struct Entry {
    unsigned char key[sizeof(((ParamDef *)0)->name)];
    size_t length;
    size_t index;               // among the switch records, in list order
    const ParamDef *record;
};

} // namespace

static int compare_entries(const void *a, const void *b)
{
    const Entry *x = static_cast<const Entry *>(a), *y = static_cast<const Entry *>(b);
    if (int order = std::memcmp(x->key, y->key, sizeof x->key))
        return order;
    return x->index < y->index ? -1 : x->index > y->index;
}

// How many characters two names begin with alike, letters a-z folded.
static size_t common_prefix(const Entry *a, const Entry *b)
{
    size_t n = 0, limit = a->length < b->length ? a->length : b->length;
    while (n < limit && a->key[n] == b->key[n])
        ++n;
    return n;
}

// The record that typed[0..length) selects among all switches, or null when
// it selects none or several. Any other record whose name begins with the
// typed name lies beside this entry in sorted order, so the runtime's
// matcher is asked over the entry and its two neighbours.
static const ParamDef *decide(const Entry *entries, size_t count, size_t at, const char *typed,
                              size_t length)
{
    ParamDef nearby[3];
    const ParamDef *original[3];
    size_t n = 0;
    for (size_t i = at > 0 ? at - 1 : 0; i <= at + 1 && i < count; ++i, ++n) {
        nearby[n] = *entries[i].record;
        nearby[n].next = nullptr;
        if (n > 0)
            nearby[n - 1].next = &nearby[n];
        original[n] = entries[i].record;
    }
    CommandDef scratch = {static_cast<int16_t>(n), nearby};
    ParamDef *match;
    if (voskar::match_switch(&scratch, typed, length, &match) != voskar::MATCH_ONE)
        return nullptr;
    return original[match - nearby];
}

// The first other switch, in list order, whose name begins with the whole
// name of entries[at]: those lie right around it in sorted order.
static const ParamDef *first_rival(const Entry *entries, size_t count, size_t at)
{
    const Entry *self = &entries[at], *best = nullptr;
    for (size_t i = at; i-- > 0;) {             // before it: only equal names
        if (entries[i].length != self->length || common_prefix(&entries[i], self) != self->length)
            break;
        if (best == nullptr || entries[i].index < best->index)
            best = &entries[i];
    }
    for (size_t i = at + 1; i < count && common_prefix(self, &entries[i]) == self->length; ++i)
        if (best == nullptr || entries[i].index < best->index)
            best = &entries[i];
    return best != nullptr ? best->record : nullptr;
}

// The spellings of entries[at], whose name shares at most `shared`
// characters with another switch's.
static void spell(const Entry *entries, size_t count, size_t at, size_t shared,
                  SwitchSpelling *out)
{
    const Entry *self = &entries[at];
    const char *name = self->record->name;
    *out = {self->record, voskar::SPELL_SELECTED, 0, 0, 0, nullptr};
    if (self->length == 0) {
        out->kind = voskar::SPELL_EMPTY;
        return;
    }
    size_t shortest = shared + 1;
    if (shortest > self->length) {
        out->kind = voskar::SPELL_AMBIGUOUS;
        out->rival = first_rival(entries, count, at);
        return;
    }
    // A "/" would end the token there; a "=" would start a value.
    voskar::SwitchToken plain;
    bool readable = voskar::read_switch_token(name, shortest, &plain);
    if (std::memchr(name, '/', shortest) != nullptr || (readable && plain.has_value)) {
        out->kind = voskar::SPELL_SEPARATOR;
        return;
    }
    size_t cut = shortest;
    while (cut < self->length && name[cut] != '/' && name[cut] != '=')
        ++cut;

    if (readable && !plain.negated) {
        if (decide(entries, count, at, plain.typed, plain.typed_length) != self->record) {
            out->kind = voskar::SPELL_AMBIGUOUS;    // the matcher has the last word
            return;
        }
        // A name that begins with NO is a negation from its second character on.
        voskar::SwitchToken two;
        bool no_name = cut >= 2 && (!voskar::read_switch_token(name, 2, &two) || two.negated);
        out->shortest = shortest;
        out->plain_longest = no_name ? 1 : cut;
        if (self->record->flags & PF_NEGATABLE)
            out->negated_longest = cut;         // "NO" and the same typed name
        return;
    }
    // Typed whole, a longer name is a negation too; NO alone is ?VSK15.
    out->kind = !readable && self->length == 2 ? voskar::SPELL_NO_ALONE : voskar::SPELL_NEGATION;
    if (!(self->record->flags & PF_NEGATABLE))
        return;
    char token[2 + sizeof(((ParamDef *)0)->name)] = {'N', 'O'};
    std::memcpy(token + 2, name, shortest);
    voskar::SwitchToken negated;
    if (voskar::read_switch_token(token, shortest + 2, &negated) && negated.negated &&
        !negated.has_value &&
        decide(entries, count, at, negated.typed, negated.typed_length) == self->record) {
        out->shortest = shortest;
        out->negated_longest = cut;
    }
}

size_t voskar::count_switches(const CommandDef *command)
{
    size_t count = 0;
    for (const ParamDef *p = command != nullptr ? command->first : nullptr; p != nullptr;
         p = p->next)
        count += (p->flags & PF_SWITCH) != 0;
    return count;
}

bool voskar::analyse_spellings(const CommandDef *command, SwitchSpelling *spellings)
{
    size_t count = count_switches(command);
    if (count == 0)
        return true;
    Entry *entries = static_cast<Entry *>(std::malloc(count * sizeof(Entry)));
    if (entries == nullptr)
        return false;
    size_t k = 0;
    for (const ParamDef *p = command->first; p != nullptr; p = p->next) {
        if (!(p->flags & PF_SWITCH))
            continue;
        Entry *e = &entries[k];
        std::memset(e->key, 0, sizeof e->key);
        e->length = record_name_length(p->name);
        for (size_t i = 0; i < e->length; ++i)
            e->key[i] = static_cast<unsigned char>(fold_letter(p->name[i]));
        e->index = k++;
        e->record = p;
    }
    std::qsort(entries, count, sizeof(Entry), compare_entries);
    for (size_t i = 0; i < count; ++i) {
        size_t shared = i > 0 ? common_prefix(&entries[i - 1], &entries[i]) : 0;
        if (i + 1 < count) {
            size_t next = common_prefix(&entries[i], &entries[i + 1]);
            shared = next > shared ? next : shared;
        }
        spell(entries, count, i, shared, &spellings[entries[i].index]);
    }
    std::free(entries);
    // An empty typed name matches every switch, so a lone switch that takes
    // a value is reached by "/=value" when no beginning of its name is.
    SwitchSpelling *lone = &spellings[0];
    voskar::SwitchToken empty;
    ParamDef *match;
    if (count == 1 && (lone->kind == SPELL_EMPTY || lone->kind == SPELL_SEPARATOR) &&
        (lone->record->flags & PF_VALUE) != VALUE_NONE && read_switch_token("=", 1, &empty) &&
        match_switch(command, empty.typed, empty.typed_length, &match) == MATCH_ONE &&
        match == lone->record)
        lone->kind = SPELL_EMPTY_TYPED;
    return true;
}
