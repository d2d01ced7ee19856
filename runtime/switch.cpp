// switch.cpp - switch resolution: NO form, "=value", unambiguous prefixes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "runtime_messages.h"

// A record matches when its name begins with the typed name, letters a-z
// folded; an empty typed name matches every switch.
static bool abbreviates(const char *typed, size_t length, const ParamDef *p)
{
    if (length > record_name_length(p->name))
        return false;
    for (size_t i = 0; i < length; ++i)
        if (fold_letter(typed[i]) != fold_letter(p->name[i]))
            return false;
    return true;
}

extern "C" void resolve_switch(CommandDef *command, const char *token)
{
    const char *rest = token;
    bool negated = fold_letter(rest[0]) == 'N' && fold_letter(rest[1]) == 'O';
    if (negated) {
        rest += 2;
        if (*rest == '\0') {
            std::fputs(MSG_VSK15, stdout);
            vsk_fatal_exit();
        }
    }
    const char *equals = std::strchr(rest, '=');
    bool has_value = equals != nullptr;
    size_t typed_length = has_value ? static_cast<size_t>(equals - rest) : std::strlen(rest);

    ParamDef *match = nullptr;
    for (ParamDef *p = command->first; p != nullptr; p = p->next) {
        if (!(p->flags & PF_SWITCH) || !abbreviates(rest, typed_length, p))
            continue;
        if (match != nullptr) {
            char *shown = copy_text(rest, typed_length, MSG_VSK13);
            for (char *c = shown; *c; ++c)
                *c = fold_letter(*c);
            std::printf(MSG_VSK07, shown);
            vsk_fatal_exit();
        }
        match = p;
    }
    if (match == nullptr) {
        std::printf(MSG_VSK08, static_cast<int>(typed_length), rest);
        vsk_fatal_exit();
    }

    unsigned value_mode = match->flags & PF_VALUE;
    const char *failure = nullptr;
    if (has_value && negated)
        failure = MSG_VSK09;
    else if (has_value && value_mode == VALUE_NONE)
        failure = MSG_VSK10;
    else if (negated && !(match->flags & PF_NEGATABLE))
        failure = MSG_VSK11;
    else if (!has_value && value_mode == VALUE_REQUIRED && !negated)
        failure = MSG_VSK12;
    if (failure != nullptr) {
        std::printf(failure, match->name);
        vsk_fatal_exit();
    }

    if (negated) {
        match->status = ST_NEGATED;
        match->value = nullptr;
    } else if (has_value) {
        match->value = copy_text(equals + 1, std::strlen(equals + 1), MSG_VSK13);
        match->status = ST_GIVEN_VALUE;
    } else if ((match->flags & PF_DEFAULT) == DEFAULT_STRING) {
        match->status = ST_DEFAULT_VALUE;
        match->value = match->default_text;
    } else {
        match->status = ST_GIVEN;               // value is left as it was
    }
}
