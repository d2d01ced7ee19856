/* completion.c - the completion script of a compiled function: its switch
 * candidates, decided by the runtime's spelling analysis, put into the
 * script of a shell (completion_scripts.c). */
#include <stdlib.h>
#include <string.h>

#include "completion.h"
#include "completion_parts.h"
#include "completion_scripts.h"
#include "letter_case.h"
#include "spelling.h"

void put_quoted(FILE *out, enum Quoting quoting, const char *text, size_t length)
{
    size_t i;
    putc('\'', out);
    for (i = 0; i < length; ++i) {
        char c = text[i];
        if (quoting == QUOTE_SH && c == '\'')
            fputs("'\\''", out);
        else {
            if (quoting == QUOTE_FISH && (c == '\'' || c == '\\'))
                putc('\\', out);
            putc(c, out);
        }
    }
    putc('\'', out);
}

/* The HELP text of record, quoted, bytes below 0x20 dropped ('' for none). */
static void put_help(FILE *out, enum Quoting quoting, const CommandDef *command,
                     const ParamDef *record)
{
    char name[sizeof(((ParamDef *)0)->name) + 1], kept[VSL_DEFAULT_LIMIT + 1];
    const char *help;
    size_t n = 0;
    memcpy(name, record->name, sizeof record->name);
    name[sizeof record->name] = '\0';
    help = vsk_help(command, name);
    for (; help != NULL && *help != '\0' && n < VSL_DEFAULT_LIMIT; ++help)
        if ((unsigned char)*help >= 0x20)
            kept[n++] = *help;
    putc(' ', out);
    put_quoted(out, quoting, kept, n);
}

/* One candidate: "/", "NO" when negated, the first length characters of
 * the name of record in capitals, and "=" when a value follows; or, with
 * helps (the command), its switch's HELP text in its place. */
static void put_candidate(FILE *out, enum Quoting quoting, const CommandDef *helps, int negated,
                          const ParamDef *record, size_t length, int value)
{
    char text[2 + 2 + sizeof(((ParamDef *)0)->name) + 1];
    const char *name = record->name;
    size_t n = 0, i;
    if (helps != NULL) {
        put_help(out, quoting, helps, record);
        return;
    }
    text[n++] = '/';
    if (negated) {
        text[n++] = 'N';
        text[n++] = 'O';
    }
    for (i = 0; i < length; ++i)
        text[n++] = VSKI_FOLD_LETTER(name[i]);
    if (value)
        text[n++] = '=';
    putc(' ', out);
    put_quoted(out, quoting, text, n);
}

/* The plain form of a switch reached by a typed name of length
 * characters: with "=" when its value is required, with and without when
 * it is optional. */
static void put_plain(FILE *out, enum Quoting quoting, const CommandDef *helps,
                      const ParamDef *record, size_t length)
{
    unsigned mode = record->flags & PF_VALUE;
    if (mode != VALUE_REQUIRED)
        put_candidate(out, quoting, helps, 0, record, length, 0);
    if (mode != VALUE_NONE)
        put_candidate(out, quoting, helps, 0, record, length, 1);
}

void put_candidates(FILE *out, enum Quoting quoting, const CommandDef *helps,
                    const SwitchSpelling *spellings, size_t count)
{
    size_t i;
    for (i = 0; i < count; ++i) {
        const SwitchSpelling *s = &spellings[i];
        if (s->kind == SPELL_SELECTED)
            put_plain(out, quoting, helps, s->record, s->plain_longest);
        else if (s->kind == SPELL_EMPTY_TYPED)         /* the lone switch, by "/=" alone */
            put_candidate(out, quoting, helps, 0, s->record, 0, 1);
        if (s->negated_longest > 0)
            put_candidate(out, quoting, helps, 1, s->record, s->negated_longest, 0);
    }
}

int has_parameters(const CommandDef *command)
{
    const ParamDef *p;
    for (p = command != NULL ? command->first : NULL; p != NULL; p = p->next)
        if (!(p->flags & PF_SWITCH))
            return 1;
    return 0;
}

/* A name in a comment or on the zsh #compdef line: a control character
 * (a line end would end the comment) is written as "?". */
static void put_in_line(FILE *out, const char *name)
{
    for (; *name != '\0'; ++name)
        putc((unsigned char)*name < 0x20 || *name == 0x7F ? '?' : *name, out);
}

void put_identifier(FILE *out, const char *program)
{
    for (; *program != '\0'; ++program) {
        char c = *program;
        int plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        putc(plain || c == '_' ? c : '_', out);
    }
}

/* The names the templates hold between "@" characters. */
static const char *const fields[] = {"ID", "PROGRAM", "PROGRAM_SH", "PROGRAM_FISH", "FUNCTION",
                                     "SWITCHES", "HELPS", "POSITIONAL",
                                     /* a program of several commands: completion_verbs.c */
                                     "VERBS", "VERB_CHOICE", "GLUED", "VERB_NAMES", "VERB_WORDS",
                                     "VERB_CASES"};

enum Field { F_ID, F_PROGRAM, F_PROGRAM_SH, F_PROGRAM_FISH, F_FUNCTION, F_SWITCHES, F_HELPS,
             F_POSITIONAL, F_VERBS, F_COUNT = F_VERBS + VF_COUNT };

/* The field whose name (and closing "@") text begins with, or F_COUNT. */
static enum Field field_at(const char *text)
{
    int f;
    for (f = 0; f < F_COUNT; ++f) {
        size_t n = strlen(fields[f]);
        if (strncmp(text, fields[f], n) == 0 && text[n] == '@')
            return (enum Field)f;
    }
    return F_COUNT;
}

static void put_field(FILE *out, enum Field field, const struct Values *v)
{
    switch (field) {
    case F_ID:
        put_identifier(out, v->program);
        break;
    case F_PROGRAM:
        put_in_line(out, v->program);
        break;
    case F_PROGRAM_SH:
        put_quoted(out, QUOTE_SH, v->program, strlen(v->program));
        break;
    case F_PROGRAM_FISH:
        put_quoted(out, QUOTE_FISH, v->program, strlen(v->program));
        break;
    case F_FUNCTION:
        put_in_line(out, v->function);
        break;
    case F_SWITCHES:
        put_candidates(out, v->quoting, NULL, v->spellings, v->count);
        break;
    case F_HELPS:
        put_candidates(out, v->quoting, v->command, v->spellings, v->count);
        break;
    case F_POSITIONAL:
        if (has_parameters(v->command))
            putc('1', out);
        break;
    default:
        if (v->verbs != NULL)
            put_verb_field(out, (enum VerbField)(field - F_VERBS), v);
        break;
    }
}

void put_template(FILE *out, const char *const *lines, const struct Values *v)
{
    for (; *lines != NULL; ++lines) {
        const char *c = *lines;
        enum Field alone = c[0] == '@' ? field_at(c + 1) : F_COUNT;
        if (v->verbs == NULL && alone >= F_VERBS && alone < F_COUNT &&
            c[strlen(fields[alone]) + 2] == '\0')
            continue;                           /* a verb line alone: none without verbs */
        while (*c != '\0') {
            enum Field field = *c == '@' ? field_at(c + 1) : F_COUNT;
            if (field == F_COUNT) {
                putc(*c++, out);
                continue;
            }
            put_field(out, field, v);
            c += strlen(fields[field]) + 2;
        }
        putc('\n', out);
    }
}

const char *const *completion_template(enum CompletionShell shell)
{
    return shell == SHELL_FISH  ? completion_fish_script
           : shell == SHELL_ZSH ? completion_zsh_script
                                : completion_bash_script;
}

enum CompletionShell completion_shell(const char *name)
{
    if (strcmp(name, "bash") == 0)
        return SHELL_BASH;
    if (strcmp(name, "zsh") == 0)
        return SHELL_ZSH;
    if (strcmp(name, "fish") == 0)
        return SHELL_FISH;
    return SHELL_UNKNOWN;
}

int write_completion(FILE *out, enum CompletionShell shell, const CommandDef *command,
                     const char *function, const char *program)
{
    struct Values v;
    SwitchSpelling *spellings;
    size_t count;
    if (!vski_spell_switches(command, &spellings, &count))
        return -1;
    v.quoting = shell == SHELL_FISH ? QUOTE_FISH : QUOTE_SH;
    v.command = command;
    v.spellings = spellings;
    v.count = count;
    v.function = function;
    v.program = program;
    v.shell = shell;
    v.verbs = NULL;
    put_template(out, completion_template(shell), &v);
    free(spellings);
    return 0;
}
