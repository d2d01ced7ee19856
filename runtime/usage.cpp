// usage.cpp - the usage text of a command definition, written with the
// spellings the parser takes (spelling.cpp).
//
// The first line is "Usage: PROGRAM" and every record in list order; then
// one line per record: two blanks, the record as on the first line, for a
// switch with a prompt `  prompt "TEXT"`, and `  default "TEXT"` where a
// default text is in effect or `  default on` for a switch on by default.
// A parameter is its prompt text, or P<n> by its place among the
// parameters, in brackets unless it is required. A switch is its shortest
// spelling with the rest of the name in brackets ("/OU[TPUT]", negatable
// "/[NO]OU[TPUT]"), "=value" or "[=value]" after the plain form, the whole
// name in parentheses where the spellings stop short of it ("/N (NOISE)"),
// its NO form after " | " where that is spelled otherwise ("/NON[OISE]"),
// "(only as a negation)" or, written whole, "(never selected)"; a lone
// switch reached by its value alone is "/=value (NAME)".
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "spelling.h"

using voskar::SwitchSpelling;

namespace {

// Text written as snprintf writes it: what fits, and the whole length.
struct Text {
    char *buffer;
    size_t size;
    size_t length;
};

} // namespace

static void put(Text *t, const char *s, size_t n)
{
    if (t->size > 0 && t->length < t->size - 1) {
        size_t room = t->size - 1 - t->length;
        std::memcpy(t->buffer + t->length, s, n < room ? n : room);
    }
    t->length += n;
}

static void put(Text *t, const char *s)
{
    put(t, s, std::strlen(s));
}

// name[0..shortest) and the rest up to longest in brackets.
static void put_spelling(Text *t, const char *name, size_t shortest, size_t longest)
{
    put(t, name, shortest);
    if (longest > shortest) {
        put(t, "[");
        put(t, name + shortest, longest - shortest);
        put(t, "]");
    }
}

// The whole name in parentheses when the spellings stop short of it.
static void put_whole_name(Text *t, const char *name, size_t length, size_t longest)
{
    if (longest < length) {
        put(t, " (");
        put(t, name, length);
        put(t, ")");
    }
}

static void put_switch(Text *t, const SwitchSpelling *s)
{
    const char *name = s->record->name;
    size_t length = voskar::record_name_length(name);
    unsigned value_mode = s->record->flags & PF_VALUE;
    const char *value = value_mode == VALUE_NONE       ? ""
                        : value_mode == VALUE_REQUIRED ? "=value"
                                                       : "[=value]";
    if (s->kind == voskar::SPELL_SELECTED) {
        bool together = s->negated_longest == s->plain_longest;
        put(t, together ? "/[NO]" : "/");
        put_spelling(t, name, s->shortest, s->plain_longest);
        put(t, value);
        put_whole_name(t, name, length, s->plain_longest);
        if (together || s->negated_longest == 0)
            return;
        put(t, " | ");
    } else if (s->kind == voskar::SPELL_EMPTY_TYPED) {
        put(t, "/=value");                      // the lone switch, by its value alone
        put_whole_name(t, name, length, 0);
        return;
    } else if (s->negated_longest == 0) {
        put(t, "/");
        put(t, name, length);
        put(t, " (never selected)");
        return;
    }
    put(t, "/NO");
    put_spelling(t, name, s->shortest, s->negated_longest);
    put_whole_name(t, name, length, s->negated_longest);
    if (s->kind != voskar::SPELL_SELECTED)
        put(t, " (only as a negation)");
}

// The record as the first line shows it; position counts the parameters.
static void put_record(Text *t, const ParamDef *p, int position, const SwitchSpelling *s)
{
    if (p->flags & PF_SWITCH) {
        put_switch(t, s);
        return;
    }
    bool required = (p->flags & PF_REQUIRED) != 0;
    if (!required)
        put(t, "[");
    if (p->prompt != nullptr) {
        put(t, p->prompt);
    } else {
        char label[16];
        std::snprintf(label, sizeof label, "P%d", position);
        put(t, label);
    }
    if (!required)
        put(t, "]");
}

// The default in effect when the record is not given, as a parse sets it.
static void put_default(Text *t, const ParamDef *p)
{
    unsigned mode = p->flags & PF_DEFAULT;
    bool text = (p->flags & PF_SWITCH) ? mode == DEFAULT_STRING ||
                                             (mode == DEFAULT_ON &&
                                              (p->flags & PF_VALUE) == VALUE_REQUIRED)
                                       : mode != DEFAULT_NONE;
    if (text && p->default_text != nullptr) {
        put(t, "  default \"");
        put(t, p->default_text);
        put(t, "\"");
    } else if ((p->flags & PF_SWITCH) && mode == DEFAULT_ON) {
        put(t, "  default on");
    }
}

// Both lines of the text: the first (details false), or one per record.
static void put_records(Text *t, const CommandDef *command, const SwitchSpelling *spellings,
                        bool details)
{
    int position = 0;
    size_t k = 0;
    for (const ParamDef *p = command != nullptr ? command->first : nullptr; p != nullptr;
         p = p->next) {
        bool is_switch = (p->flags & PF_SWITCH) != 0;
        if (!is_switch)
            ++position;
        put(t, details ? "  " : " ");
        put_record(t, p, position, is_switch ? &spellings[k] : nullptr);
        if (details) {
            if (is_switch && p->prompt != nullptr) {
                put(t, "  prompt \"");
                put(t, p->prompt);
                put(t, "\"");
            }
            put_default(t, p);
            put(t, "\n");
        }
        k += is_switch;
    }
}

extern "C" int vsk_format_usage(const CommandDef *command, const char *program, char *buffer,
                                size_t size)
{
    Text t = {buffer, buffer != nullptr ? size : 0, 0};
    if (t.size > 0)
        buffer[0] = '\0';
    size_t count = voskar::count_switches(command);
    SwitchSpelling *spellings = nullptr;
    if (count > 0) {
        spellings = static_cast<SwitchSpelling *>(std::malloc(count * sizeof *spellings));
        if (spellings == nullptr || !voskar::analyse_spellings(command, spellings)) {
            std::free(spellings);
            return -1;
        }
    }
    put(&t, "Usage: ");
    put(&t, program != nullptr ? program : "");
    put_records(&t, command, spellings, false);
    put(&t, "\n");
    put_records(&t, command, spellings, true);
    std::free(spellings);
    if (t.size > 0)
        buffer[t.length < t.size ? t.length : t.size - 1] = '\0';
    return t.length > INT_MAX ? -1 : static_cast<int>(t.length);
}
