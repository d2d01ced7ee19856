/* help.c - the help texts of a loaded function: vsk_help, and the help
 * text of vsk_format_help (the usage text with the function's description
 * lines and each record's HELP text wrapped beneath its line). */
#include <string.h>

#include "internal.h"
#include "usage.h"

/* The help entry after entry. */
static const char *next_entry(const char *entry)
{
    return entry + VSKI_HELP_NAME_SIZE + strlen(entry + VSKI_HELP_NAME_SIZE) + 1;
}

/* The text of the first help entry named name (16 bytes, a record's name)
 * of a loaded command's help; "" where there is none. A description line's
 * entry is named by no record, not even by an empty name. */
static const char *help_of(const VskiHelp *help, const char *name)
{
    const char *entry = help != NULL ? help->entries : NULL;
    size_t i;
    for (i = 0; help != NULL && i < help->count; ++i, entry = next_entry(entry))
        if (entry[0] != '\0' && memcmp(entry, name, VSKI_HELP_NAME_SIZE) == 0)
            return entry + VSKI_HELP_NAME_SIZE;
    return "";
}

const char *vsk_help(const CommandDef *command, const char *name)
{
    const VskiHelp *help = vski_find_help(command);
    const ParamDef *record;
    if (help == NULL || name == NULL)
        return NULL;
    record = vsk_find(command, name);
    return record != NULL ? help_of(help, record->name) : NULL;
}

#define HELP_INDENT "      "

/* text's words (split at spaces) on lines indented by HELP_INDENT, filled
 * greedily up to columns; a word longer than the room stands alone. */
static void put_wrapped(Text *t, const char *text, size_t columns)
{
    size_t column = 0, length;
    const char *word = text;
    for (;;) {
        while (*word == ' ')
            ++word;
        if (*word == '\0')
            break;
        length = 0;
        while (word[length] != '\0' && word[length] != ' ')
            ++length;
        if (column == 0) {
            vski_put_n(t, HELP_INDENT, sizeof HELP_INDENT - 1);
            column = sizeof HELP_INDENT - 1;
        } else if (column + 1 + length <= columns) {
            vski_put_n(t, " ", 1);
            ++column;
        } else {
            vski_put_n(t, "\n" HELP_INDENT, sizeof HELP_INDENT);
            column = sizeof HELP_INDENT - 1;
        }
        vski_put_n(t, word, length);
        column += length;
        word += length;
    }
    if (column > 0)
        vski_put_n(t, "\n", 1);
}

/* What vsk_format_help adds to the usage text. */
typedef struct HelpText {
    const VskiHelp *help;
    size_t columns;
} HelpText;

/* The description lines, between two empty lines, where there are any. */
static void put_descriptions(Text *t, const void *context)
{
    const VskiHelp *help = ((const HelpText *)context)->help;
    const char *entry = help != NULL ? help->entries : NULL;
    size_t i, descriptions = 0;
    for (i = 0; help != NULL && i < help->count; ++i, entry = next_entry(entry))
        if (entry[0] == '\0') {                 /* a description line */
            vski_put_n(t, "\n", descriptions++ == 0 ? 1 : 0);
            vski_put_n(t, entry + VSKI_HELP_NAME_SIZE, strlen(entry + VSKI_HELP_NAME_SIZE));
            vski_put_n(t, "\n", 1);
        }
    vski_put_n(t, "\n", descriptions > 0 ? 1 : 0);
}

/* The record's HELP text, wrapped, after its line. */
static void put_record_help(Text *t, const ParamDef *record, const void *context)
{
    const HelpText *h = (const HelpText *)context;
    put_wrapped(t, help_of(h->help, record->name), h->columns);
}

int vsk_format_help(const CommandDef *command, const char *program, int width, char *buffer,
                    size_t size)
{
    HelpText h;
    UsageHooks hooks;
    h.help = vski_find_help(command);
    h.columns = width == 0 ? 80 : width < 20 ? 20 : (size_t)width;   /* 0 is 80 */
    hooks.after_first = put_descriptions;
    hooks.after_record = put_record_help;
    hooks.context = &h;
    return vski_format_usage_text(command, program, buffer, size, &hooks);
}
