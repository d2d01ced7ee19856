/* switch.c - switch resolution: NO form, "=value", unambiguous prefixes. */
#include <string.h>

#include "internal.h"

/* A leading "NO" (either case) negates; the typed name runs to the first "=". */
int vski_read_switch_token(const char *token, size_t length, SwitchToken *out)
{
    const char *equals;
    out->negated = length >= 2 && VSKI_FOLD_LETTER(token[0]) == 'N' &&
                   VSKI_FOLD_LETTER(token[1]) == 'O';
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
    size_t i;
    if (length > sizeof p->name)
        return 0;
    for (i = 0; i < length; ++i)
        if (p->name[i] == '\0' || VSKI_FOLD_LETTER(typed[i]) != VSKI_FOLD_LETTER(p->name[i]))
            return 0;
    return 1;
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
    switch (vski_match_switch(parse->command, t.typed, t.typed_length, &match)) {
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
