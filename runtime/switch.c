/* switch.c - switch resolution: NO form, "=value", unambiguous prefixes. */
#include <stdlib.h>
#include <string.h>

#include "internal.h"

/* A leading "NO" (either case) negates; the typed name runs to the first "=". */
int vski_read_switch_token(const char *token, size_t length, SwitchToken *out)
{
    const char *equals;
    out->negated = length >= 2 && VSKI_FOLD(token[0]) == 'N' &&
                   VSKI_FOLD(token[1]) == 'O';
    if (out->negated) {
        token += 2;
        length -= 2;
        if (length == 0)
            return 0;
    }
    equals = (const char *)memchr(token, '=', length);
    out->typed = token;
    out->has_value = equals != NULL;
    out->typed_length = out->has_value ? (size_t)(equals - token) : length;
    out->value = out->has_value ? equals + 1 : NULL;
    out->value_length = out->has_value ? length - out->typed_length - 1 : 0;
    return 1;
}

/* A record matches when its name begins with the typed name, letters a-z
 * folded; a longer typed name never matches, an empty one matches all. */
static int abbreviates(const char *typed, size_t length, const ParamDef *p)
{
    return length <= sizeof p->name && vski_folded_prefix(typed, p->name, length) == length;
}

Match vski_match_switch(const CommandDef *command, const char *typed, size_t length,
                        ParamDef **match)
{
    ParamDef *p;
    *match = NULL;
    for (p = command->first; p != NULL; p = p->next) {
        if (!(p->flags & PF_SWITCH) || !abbreviates(typed, length, p))
            continue;
        if (*match != NULL)
            return MATCH_AMBIGUOUS;
        *match = p;
    }
    return *match != NULL ? MATCH_ONE : MATCH_NONE;
}

/* ---- the prefix index ---- */

/* Fewer switches are matched one by one: the index would cost more than it
 * saves. The 16-bit build has no room to spare and always matches so:
 * it has no index, nor the code that makes or searches one. */
#if !defined(__BCC__) && !defined(__MSDOS__)
#define WITH_INDEX
#endif

#ifdef WITH_INDEX
#define INDEX_FROM 8

/* Folded names in byte order, the end of a name before every character. */
static int name_order(const void *a, const void *b)
{
    const char *x = (*(ParamDef *const *)a)->name, *y = (*(ParamDef *const *)b)->name;
    size_t i;
    for (i = 0; i < sizeof((ParamDef *)0)->name; ++i) {
        unsigned char fx = (unsigned char)VSKI_FOLD(x[i]);
        unsigned char fy = (unsigned char)VSKI_FOLD(y[i]);
        if (fx != fy)
            return fx < fy ? -1 : 1;
        if (fx == '\0')
            break;
    }
    return 0;
}

/* Where p's name lies against the names that begin with typed[0..length):
 * before them (-1), among them (0) or after them (1). */
static int prefix_order(const ParamDef *p, const char *typed, size_t length)
{
    size_t i;
    for (i = 0; i < length; ++i) {
        unsigned char fn = (unsigned char)VSKI_FOLD(p->name[i]);
        unsigned char ft = (unsigned char)VSKI_FOLD(typed[i]);
        if (fn != ft)
            return fn < ft ? -1 : 1;        /* the end of a name comes first */
    }
    return 0;
}

/* The index of command's switches; left unmade for few switches, on the
 * 16-bit build, or without memory (the switches are then matched one by
 * one, with the same results). */
static void make_index(SwitchIndex *index, const CommandDef *command)
{
    ParamDef *p;
    size_t count = 0;
    for (p = command->first; p != NULL; p = p->next)
        count += (p->flags & PF_SWITCH) != 0;
    if (count >= INDEX_FROM)
        index->sorted = (ParamDef **)malloc(count * sizeof(ParamDef *));
    if (index->sorted != NULL) {
        index->count = 0;
        for (p = command->first; p != NULL; p = p->next)
            if (p->flags & PF_SWITCH)
                index->sorted[index->count++] = p;
        qsort(index->sorted, index->count, sizeof(ParamDef *), name_order);
    }
    index->tried = 1;
}

/* vski_match_switch by binary search over the index: the names that begin
 * with the typed name lie side by side. */
static Match match_in_index(const SwitchIndex *index, const char *typed, size_t length,
                            ParamDef **match)
{
    size_t low = 0, high = index->count;
    *match = NULL;
    if (length > sizeof((ParamDef *)0)->name)
        return MATCH_NONE;
    while (low < high) {                    /* the first name not before them */
        size_t middle = low + (high - low) / 2;
        if (prefix_order(index->sorted[middle], typed, length) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == index->count || prefix_order(index->sorted[low], typed, length) != 0)
        return MATCH_NONE;
    if (low + 1 < index->count && prefix_order(index->sorted[low + 1], typed, length) == 0)
        return MATCH_AMBIGUOUS;
    *match = index->sorted[low];
    return MATCH_ONE;
}
#endif

void vski_free_switch_index(SwitchIndex *index)
{
    free(index->sorted);
    index->sorted = NULL;
    index->count = 0;
    index->tried = 0;
}

/* The switch the typed name selects, through the parse's index. */
static Match match_for_parse(Parse *parse, const char *typed, size_t length, ParamDef **match)
{
#ifdef WITH_INDEX
    if (!parse->index.tried)
        make_index(&parse->index, parse->command);
    if (parse->index.sorted != NULL)
        return match_in_index(&parse->index, typed, length, match);
#else
    (void)parse;
#endif
    return vski_match_switch(parse->command, typed, length, match);
}

/* The first check that the matched record refuses, or 0. */
static int refusal(const ParamDef *match, const SwitchToken *t)
{
    unsigned value_mode = match->flags & PF_VALUE;
    if (t->has_value && t->negated)
        return VSK_NEGATED_WITH_VALUE;
    if (t->has_value && value_mode == VALUE_NONE)
        return VSK_VALUE_NOT_ALLOWED;
    if (t->negated && !(match->flags & PF_NEGATABLE))
        return VSK_NOT_NEGATABLE;
    if (!t->has_value && value_mode == VALUE_REQUIRED && !t->negated)
        return VSK_VALUE_REQUIRED;
    return 0;
}

int vski_resolve_switch(Parse *parse, const char *token, size_t length)
{
    SwitchToken t;
    ParamDef *match;
    const char *replaced;
    int code;
    if (!vski_read_switch_token(token, length, &t))
        return vski_fail(parse->error, VSK_INVALID_NO, "NO", 2);
    switch (match_for_parse(parse, t.typed, t.typed_length, &match)) {
    case MATCH_AMBIGUOUS:
        return vski_fail(parse->error, VSK_AMBIGUOUS_SWITCH, t.typed, t.typed_length);
    case MATCH_NONE:        /* the token kept as typed, NO and all, without its "=" part */
        return vski_fail_token(parse->error, VSK_ILLEGAL_SWITCH, t.typed, t.typed_length,
                               token, (size_t)(t.typed + t.typed_length - token));
    case MATCH_ONE:
        break;
    }
    code = refusal(match, &t);
    if (code != 0)
        return vski_fail(parse->error, code, match->name, vski_record_name_length(match->name));

    replaced = match->value;
    if (t.negated) {
        match->status = ST_NEGATED;
        match->value = NULL;
    } else if (t.has_value) {
        char *copy = vski_hold_text(parse->command, match, parse->values, t.value,
                                    t.value_length);
        if (copy == NULL)
            return vski_fail(parse->error, VSK_NO_MEMORY_FOR_SWITCH, NULL, 0);
        match->value = copy;
        match->status = ST_GIVEN_VALUE;
    } else if ((match->flags & PF_DEFAULT) == DEFAULT_STRING) {
        match->status = ST_DEFAULT_VALUE;
        match->value = match->default_text;
    } else {
        match->status = ST_GIVEN;               /* value is left as it was */
    }
    if (parse->values == HOLD_VALUE && match->value != replaced)
        vski_drop(parse->command, match, replaced);     /* replaced within this parse */
    return 0;
}
