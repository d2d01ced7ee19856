/* lookup.c - a program's view of a parsed command: records by name, on or
 * off, and the value where the status gives one. */
#include <string.h>

#include "internal.h"

/* Walks a command's records without changing them; the record found is handed to the other two
   functions, which only read its status, flags and value. Both accept null, so a name not found
   reads as off and without a value. */
ParamDef *vsk_find(const CommandDef *command, const char *name)
{
    ParamDef *p;
    size_t length;
    if (command == NULL || name == NULL)
        return NULL;
    length = strlen(name);
    for (p = command->first; p != NULL; p = p->next) {
        /* Equal lengths make the prefix match below a whole-name match: SIZ does not find SIZE. */
        if (vski_record_name_length(p->name) != length)
            continue;
        if (vski_folded_prefix(name, p->name, length) == length)
            return p;
    }
    return NULL;
}

int vsk_is_on(const ParamDef *record)
{
    if (record == NULL)
        return 0;
    switch (record->status) {
    case ST_GIVEN:
    case ST_DEFAULT_VALUE:
        return 1;
    case ST_DEFAULT_ON:
    case ST_GIVEN_VALUE:
        return (record->flags & PF_SWITCH) != 0;
    default:
        return 0;
    }
}

const char *vsk_value(const ParamDef *record)
{
    if (record == NULL)
        return NULL;
    switch (record->status) {
    case ST_DEFAULT_VALUE:
    case ST_GIVEN_VALUE:
        return record->value;
    case ST_GIVEN:
        /* For ST_GIVEN a switch yields null, whatever its value field holds. */
        return (record->flags & PF_SWITCH) ? NULL : record->value;
    default:
        return NULL;
    }
}
