// lookup.cpp - a program's view of a parsed command: records by name, on
// or off, and the value where the status gives one.
#include <cstring>

#include "internal.h"

// Answers queries on a command's records without changing them: a linear search gives the first
// record whose name matches with letter case folded, and two readers turn its status into on/off
// or a value. Both accept the null of a failed search.
extern "C" ParamDef *vsk_find(const CommandDef *command, const char *name)
{
    if (command == nullptr || name == nullptr)
        return nullptr;
    size_t length = std::strlen(name);
    for (ParamDef *p = command->first; p != nullptr; p = p->next) {
        // Comparing lengths first rules out prefix matches, so "P1" does not find "P10".
        if (voskar::record_name_length(p->name) != length)
            continue;
        size_t i = 0;
        while (i < length && voskar::fold_letter(p->name[i]) == voskar::fold_letter(name[i]))
            ++i;
        if (i == length)
            return p;
    }
    return nullptr;
}

extern "C" int vsk_is_on(const ParamDef *record)
{
    if (record == nullptr)
        return 0;
    switch (record->status) {
    case ST_GIVEN:
    case ST_DEFAULT_VALUE:
        return 1;
    case ST_DEFAULT_ON:
    case ST_GIVEN_VALUE:
        // PF_SWITCH decides here, and the result is exactly 0 or 1, not the flag bit.
        return (record->flags & PF_SWITCH) != 0;
    default:
        return 0;
    }
}

extern "C" const char *vsk_value(const ParamDef *record)
{
    if (record == nullptr)
        return nullptr;
    switch (record->status) {
    case ST_DEFAULT_VALUE:
    case ST_GIVEN_VALUE:
        return record->value;
    // The one status whose answer depends on the record's type: text for a parameter, null for a
    // switch.
    case ST_GIVEN:
        return (record->flags & PF_SWITCH) ? nullptr : record->value;
    default:
        return nullptr;
    }
}
