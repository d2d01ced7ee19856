/* messages.c - the runtime's one table of messages: number, name, format. */
#include "messages.h"

/* Turns a message number into its format and the treatment of its subject by a linear search of
   one constant table. The numbers in the texts jump from 18 to 22, so a row is found by its code
   field and not by its position. Callers get pointers into static storage, good for the whole run
   and not to be freed. */
static const Message messages[] = {
    {VSK_LIBRARY_NOT_FOUND, "?VSK01: Library file '%s' not found\n", SUBJECT_SHOWN},
    {VSK_NOT_A_LIBRARY, "?VSK02: File '%s' is not a library file\n", SUBJECT_SHOWN},
    {VSK_FUNCTION_NOT_FOUND, "?VSK03: Function '%s' not found\n", SUBJECT_SHOWN},
    {VSK_LIBRARY_DAMAGED, "?VSK04: Library file '%s' is damaged\n", SUBJECT_SHOWN},
    {VSK_INPUT_ENDED, "?VSK05: Input ended while prompting for '%s'\n", SUBJECT_SHOWN},
    {VSK_NO_MEMORY, "?VSK06: Insufficient memory to process command line parameters\n",
     SUBJECT_NONE},
    {VSK_AMBIGUOUS_SWITCH, "?VSK07: Ambiguous switch, '%s'\n", SUBJECT_RAISED},
    {VSK_ILLEGAL_SWITCH, "?VSK08: Illegal switch, '%s'\n", SUBJECT_SHOWN},
    {VSK_NEGATED_WITH_VALUE, "?VSK09: Switch '%s' is negated and has value\n", SUBJECT_SHOWN},
    {VSK_VALUE_NOT_ALLOWED, "?VSK10: Value not allowed for switch '%s'\n", SUBJECT_SHOWN},
    {VSK_NOT_NEGATABLE, "?VSK11: Switch '%s' may not be negated\n", SUBJECT_SHOWN},
    {VSK_VALUE_REQUIRED, "?VSK12: Value is required for switch '%s'\n", SUBJECT_SHOWN},
    {VSK_NO_MEMORY_FOR_SWITCH, "?VSK13: Insufficient memory to process switch options\n",
     SUBJECT_NONE},
    {VSK_INVALID_PARAMETER, "?VSK14: Invalid parameter, '%s'\n", SUBJECT_SHOWN},
    {VSK_INVALID_NO, "?VSK15: Invalid switch, 'NO'\n", SUBJECT_FIXED},
    {VSK_NO_DEFINITION, "?VSK16: No command definition to parse\n", SUBJECT_NONE},
    {VSK_AMBIGUOUS_COMMAND, "?VSK17: Ambiguous command, '%s'\n", SUBJECT_RAISED},
    {VSK_UNKNOWN_COMMAND, "?VSK18: Unknown command, '%s'\n", SUBJECT_SHOWN},
    {VSK_RESPONSE_UNCLOSED, "?VSK22: Unclosed quote in '%s'\n", SUBJECT_SHOWN}
};

const Message *vski_message(int code)
{
    size_t i;
    /* The bound comes from the table's own size, so a row can be added without a change here. */
    for (i = 0; i < sizeof messages / sizeof messages[0]; ++i)
        if ((int)messages[i].code == code)
            return &messages[i];
    return NULL;
}

/* The format comes back unfilled, its newline included; rows marked SUBJECT_NONE or SUBJECT_FIXED
   have no %s to fill. A number without a row gives null. */
const char *vsk_message_format(int code)
{
    const Message *message = vski_message(code);
    return message != NULL ? message->format : NULL;
}
