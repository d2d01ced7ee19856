// switch.cpp - switch resolution: NO form, "=value", unambiguous prefixes.
#include <cstring>

#include "internal.h"
#include "runtime_messages.h"

// A leading "NO" (either case) negates; the typed name runs to the first "=".
bool voskar::read_switch_token(const char *token, size_t length, SwitchToken *out)
{
    // NO is stripped before any name is looked up, so "NOISE" is read as the negation of "ISE"
    // even if a switch is called NOISE.
    out->negated = length >= 2 && fold_letter(token[0]) == 'N' && fold_letter(token[1]) == 'O';
    if (out->negated) {
        token += 2;
        length -= 2;
        // A bare "NO" ends here with only negated written; the other fields of out must not be
        // read after false.
        if (length == 0)
            return false;
    }
    // The search starts after the NO, so "NO=5" yields an empty typed name with the value "5".
    const char *equals = static_cast<const char *>(std::memchr(token, '=', length));
    out->typed = token;
    out->has_value = equals != nullptr;
    out->typed_length = out->has_value ? static_cast<size_t>(equals - token) : length;
    out->value = out->has_value ? equals + 1 : nullptr;
    // Only the first "=" splits: "OUT=a=b" has length 7 and typed_length 3, leaving 3 for the
    // value "a=b", which points into the token.
    out->value_length = out->has_value ? length - out->typed_length - 1 : 0;
    return true;
}

// A record matches when its name begins with the typed name, letters a-z
// folded; a longer typed name never matches, an empty one matches all.
static bool abbreviates(const char *typed, size_t length, const ParamDef *p)
{
    // Keeps the loop inside the name array, which a name may fill with no terminator.
    if (length > sizeof p->name)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (p->name[i] == '\0' || voskar::fold_letter(typed[i]) != voskar::fold_letter(p->name[i]))
            return false;
    return true;
}

voskar::Match voskar::match_switch(const CommandDef *command, const char *typed, size_t length,
                                   ParamDef **match)
{
    *match = nullptr;
    for (ParamDef *p = command->first; p != nullptr; p = p->next) {
        if (!(p->flags & PF_SWITCH) || !abbreviates(typed, length, p))
            continue;
        // A whole name gets no preference over a longer one: with switches OUT and OUTPUT, typing
        // OUT is ambiguous.
        if (*match != nullptr)
            return MATCH_AMBIGUOUS;
        *match = p;
    }
    return *match != nullptr ? MATCH_ONE : MATCH_NONE;
}

// The first check that the matched record refuses, or 0.
static int refusal(const ParamDef *match, const voskar::SwitchToken &t, const char **format)
{
    unsigned value_mode = match->flags & PF_VALUE;
    // The order of the checks picks the error: a negated switch with a value gives 9 even if it is
    // also not negatable. Each return stores the message through format and yields the number
    // after the comma.
    if (t.has_value && t.negated)
        return *format = MSG_VSK09, 9;
    if (t.has_value && value_mode == VALUE_NONE)
        return *format = MSG_VSK10, 10;
    if (t.negated && !(match->flags & PF_NEGATABLE))
        return *format = MSG_VSK11, 11;
    if (!t.has_value && value_mode == VALUE_REQUIRED && !t.negated)
        return *format = MSG_VSK12, 12;
    return 0;
}

int voskar::resolve_switch(Parse *parse, const char *token, size_t length)
{
    SwitchToken t;
    if (!read_switch_token(token, length, &t))
        return fail(parse->error, 15, MSG_VSK15);
    ParamDef *match;
    switch (match_switch(parse->command, t.typed, t.typed_length, &match)) {
    case MATCH_AMBIGUOUS: {
        int code = fail(parse->error, 7, MSG_VSK07, static_cast<int>(t.typed_length), t.typed);
        // The name is folded inside the finished message, so MSG_VSK07_NAME_AT must stay the
        // offset at which the format places it.
        if (parse->error != nullptr && parse->error->message != nullptr)
            for (size_t i = 0; i < t.typed_length; ++i) {   // the typed name in capitals
                char *c = parse->error->message + MSG_VSK07_NAME_AT + i;
                *c = fold_letter(*c);
            }
        return code;
    }
    case MATCH_NONE:
        return fail(parse->error, 8, MSG_VSK08, static_cast<int>(t.typed_length), t.typed);
    case MATCH_ONE:
        break;
    }
    const char *format;
    // format is set only when code is nonzero; the record is not modified before this check
    // passes.
    if (int code = refusal(match, t, &format))
        return fail(parse->error, code, format, static_cast<int>(record_name_length(match->name)),
                    match->name);

    const char *replaced = match->value;
    if (t.negated) {
        match->status = ST_NEGATED;
        match->value = nullptr;
    } else if (t.has_value) {
        // Status and value are assigned only once the copy exists, so the failure return skips
        // both assignments.
        char *copy = hold_text(match, parse->values, t.value, t.value_length);
        if (copy == nullptr)
            return fail(parse->error, 13, MSG_VSK13);
        match->value = copy;
        match->status = ST_GIVEN_VALUE;
    } else if ((match->flags & PF_DEFAULT) == DEFAULT_STRING) {
        match->status = ST_DEFAULT_VALUE;
        match->value = match->default_text;
    } else {
        match->status = ST_GIVEN;               // value is left as it was
    }
    // The comparison spares a value that the plain form left in place, which the record still
    // points to.
    if (parse->values == HOLD_VALUE && match->value != replaced)
        drop(match, replaced);                  // replaced within this parse: freed now
    return 0;
}
