/* help.c - the help texts of a loaded function: vsk_help, and the help
 * text of vsk_format_help (the usage text with the function's description
 * lines and each record's HELP text wrapped beneath its line). */
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "usage.h"

/* The HELP text of the record at place (from 0) of a loaded command; ""
 * where it has none. */
static const char *help_at(const VskiHelp *help, size_t place)
{
    if (help == NULL || help->record_help == NULL || place >= help->records ||
        help->record_help[place] == NULL)
        return "";
    return help->record_help[place];
}

const char *vsk_help(const CommandDef *command, const char *name)
{
    const VskiHelp *help = vski_find_help(command);
    const ParamDef *record, *p;
    size_t place = 0;
    if (help == NULL || name == NULL)
        return NULL;
    record = vsk_find(command, name);
    if (record == NULL)
        return NULL;
    for (p = command->first; p != NULL && p != record; p = p->next)
        ++place;
    return help_at(help, place);
}

/* The columns a help line may take: 0 is 80, and none is narrower than 20. */
static size_t columns_of(int width)
{
    if (width == 0)
        return 80;
    return width < 20 ? 20 : (size_t)width;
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

int vsk_format_help(const CommandDef *command, const char *program, int width, char *buffer,
                    size_t size)
{
    Text t;
    const VskiHelp *help = vski_find_help(command);
    const ParamDef *p;
    SwitchSpelling *spellings;
    size_t i, place = 0, k = 0, columns = columns_of(width);
    int failed, position = 0;
    vski_text_start(&t, buffer, size);
    spellings = vski_put_usage_line(&t, command, program, &failed);
    if (failed)
        return -1;
    if (help != NULL && help->description_count > 0) {
        vski_put_n(&t, "\n", 1);
        for (i = 0; i < help->description_count; ++i) {
            vski_put_n(&t, help->descriptions[i], strlen(help->descriptions[i]));
            vski_put_n(&t, "\n", 1);
        }
        vski_put_n(&t, "\n", 1);
    }
    for (p = command != NULL ? command->first : NULL; p != NULL; p = p->next, ++place) {
        int is_switch = (p->flags & PF_SWITCH) != 0;
        position += !is_switch;
        vski_put_record_line(&t, p, position, is_switch ? &spellings[k] : NULL);
        k += (size_t)is_switch;
        put_wrapped(&t, help_at(help, place), columns);
    }
    free(spellings);
    vski_text_end(&t);
    return t.length > INT_MAX ? -1 : (int)t.length;
}
