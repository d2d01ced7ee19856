/* usage.c - the usage text of a command definition, written with the
 * spellings the parser takes (spelling.c).
 *
 * The first line is "Usage: PROGRAM" and every record in list order; then
 * one line per record: two blanks, the record as on the first line, for a
 * switch with a prompt `  prompt "TEXT"`, and `  default "TEXT"` where a
 * default text is in effect or `  default on` for a switch on by default.
 * A parameter is its prompt text, or P<n> by its place among the
 * parameters, in brackets unless it is required. A switch is its shortest
 * spelling with the rest of the name in brackets ("/OU[TPUT]", negatable
 * "/[NO]OU[TPUT]"), "=value" or "[=value]" after the plain form, the whole
 * name in parentheses where the spellings stop short of it ("/N (NOISE)"),
 * its NO form after " | " where that is spelled otherwise ("/NON[OISE]"),
 * "(only as a negation)" or, written whole, "(never selected)"; a lone
 * switch reached by its value alone is "/=value (NAME)". */
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "spelling.h"
#include "usage.h"

void vski_text_start(Text *t, char *buffer, size_t size)
{
    t->buffer = buffer;
    t->size = buffer != NULL ? size : 0;
    t->length = 0;
    if (t->size > 0)
        buffer[0] = '\0';
}

void vski_put_n(Text *t, const char *s, size_t n)
{
    if (t->size > 0 && t->length < t->size - 1) {
        size_t room = t->size - 1 - t->length;
        memcpy(t->buffer + t->length, s, n < room ? n : room);
    }
    t->length += n;
}

void vski_text_end(Text *t)
{
    if (t->size > 0)
        t->buffer[t->length < t->size ? t->length : t->size - 1] = '\0';
}

static void put(Text *t, const char *s)
{
    vski_put_n(t, s, strlen(s));
}

/* name[0..shortest) and the rest up to longest in brackets. */
static void put_spelling(Text *t, const char *name, size_t shortest, size_t longest)
{
    vski_put_n(t, name, shortest);
    if (longest > shortest) {
        put(t, "[");
        vski_put_n(t, name + shortest, longest - shortest);
        put(t, "]");
    }
}

/* The whole name in parentheses when the spellings stop short of it. */
static void put_whole_name(Text *t, const char *name, size_t length, size_t longest)
{
    if (longest < length) {
        put(t, " (");
        vski_put_n(t, name, length);
        put(t, ")");
    }
}

void vski_put_switch(Text *t, const SwitchSpelling *s, Notation notation)
{
    const char *name = s->record->name;
    size_t length = vski_record_name_length(name);
    unsigned value_mode = s->record->flags & PF_VALUE;
    const char *value = value_mode == VALUE_NONE || notation == NOTATION_SUGGESTION ? ""
                        : value_mode == VALUE_REQUIRED                          ? "=value"
                                                                                : "[=value]";
    if (s->kind == SPELL_SELECTED) {
        int together = s->negated_longest == s->plain_longest;
        put(t, together ? "/[NO]" : "/");
        put_spelling(t, name, s->shortest, s->plain_longest);
        put(t, value);
        put_whole_name(t, name, length, s->plain_longest);
        if (together || s->negated_longest == 0)
            return;
        put(t, notation == NOTATION_SUGGESTION ? " " : " | ");
    } else if (s->kind == SPELL_EMPTY_TYPED) {
        put(t, "/=value");                      /* the lone switch, by its value alone */
        put_whole_name(t, name, length, 0);
        return;
    } else if (!vski_can_be_selected(s)) {
        put(t, "/");
        vski_put_n(t, name, length);
        put(t, " (never selected)");
        return;
    }
    put(t, "/NO");
    put_spelling(t, name, s->shortest, s->negated_longest);
    put_whole_name(t, name, length, s->negated_longest);
    if (s->kind != SPELL_SELECTED)
        put(t, " (only as a negation)");
}

/* The record as the first line shows it; position counts the parameters. */
static void put_record(Text *t, const ParamDef *p, int position, const SwitchSpelling *s)
{
    int required = (p->flags & PF_REQUIRED) != 0;
    if (p->flags & PF_SWITCH) {
        vski_put_switch(t, s, NOTATION_USAGE);
        return;
    }
    if (!required)
        put(t, "[");
    if (p->prompt != NULL) {
        put(t, p->prompt);
    } else {
        char label[16];
        vski_put_n(t, label, vski_position_name(label, position));
    }
    if (!required)
        put(t, "]");
}

/* The default in effect when the record is not given, as a parse sets it. */
static void put_default(Text *t, const ParamDef *p)
{
    unsigned mode = p->flags & PF_DEFAULT;
    int text = (p->flags & PF_SWITCH) ? mode == DEFAULT_STRING ||
                                            (mode == DEFAULT_ON &&
                                             (p->flags & PF_VALUE) == VALUE_REQUIRED)
                                      : mode != DEFAULT_NONE;
    if (text && p->default_text != NULL) {
        put(t, "  default \"");
        put(t, p->default_text);
        put(t, "\"");
    } else if ((p->flags & PF_SWITCH) && mode == DEFAULT_ON) {
        put(t, "  default on");
    }
}

/* Both lines of the text: the first (details 0), or one per record, each
 * followed by what hooks adds after it (hooks may be null). */
static void put_records(Text *t, const CommandDef *command, const SwitchSpelling *spellings,
                        int details, const UsageHooks *hooks)
{
    int position = 0;
    size_t k = 0;
    const ParamDef *p;
    for (p = command != NULL ? command->first : NULL; p != NULL; p = p->next) {
        int is_switch = (p->flags & PF_SWITCH) != 0;
        if (!is_switch)
            ++position;
        put(t, details ? "  " : " ");
        put_record(t, p, position, is_switch ? &spellings[k] : NULL);
        if (details) {
            if (is_switch && p->prompt != NULL) {
                put(t, "  prompt \"");
                put(t, p->prompt);
                put(t, "\"");
            }
            put_default(t, p);
            put(t, "\n");
            if (hooks != NULL)
                hooks->after_record(t, p, hooks->context);
        }
        k += (size_t)is_switch;
    }
}

int vski_format_usage_text(const CommandDef *command, const char *program, char *buffer,
                           size_t size, const UsageHooks *hooks)
{
    Text t;
    size_t count;
    SwitchSpelling *spellings;
    vski_text_start(&t, buffer, size);
    if (!vski_spell_switches(command, &spellings, &count))
        return -1;
    put(&t, "Usage: ");
    put(&t, program != NULL ? program : "");
    put_records(&t, command, spellings, 0, NULL);
    put(&t, "\n");
    if (hooks != NULL)
        hooks->after_first(&t, hooks->context);
    put_records(&t, command, spellings, 1, hooks);
    free(spellings);
    vski_text_end(&t);
    return t.length > INT_MAX ? -1 : (int)t.length;
}

int vsk_format_usage(const CommandDef *command, const char *program, char *buffer, size_t size)
{
    return vski_format_usage_text(command, program, buffer, size, NULL);
}
