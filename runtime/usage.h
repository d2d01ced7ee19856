/* usage.h - the notation of the usage text (usage.c): written by
 * vsk_format_usage and, for the switches it names, by vsk_suggest. */
#ifndef VOSKAR_USAGE_H
#define VOSKAR_USAGE_H

#include <stddef.h>

#include "spelling.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Text written as snprintf writes it: what fits, and the whole length. */
typedef struct Text {
    char *buffer;
    size_t size;
    size_t length;
} Text;

/* Start t over buffer[0..size) (null: nothing is written), which then
 * holds "" when size is above 0. */
void vski_text_start(Text *t, char *buffer, size_t size);

/* Append s[0..n) to t: what fits, and n to its length. */
void vski_put_n(Text *t, const char *s, size_t n);

/* End what t wrote with its NUL. */
void vski_text_end(Text *t);

/* Where a switch is written: in the usage text, or as a suggestion line
 * (without its value part, its two forms separated by a blank). */
typedef enum Notation { NOTATION_USAGE, NOTATION_SUGGESTION } Notation;

/* Append the switch of s as the usage text writes it ("/[NO]OU[TPUT]=value",
 * "/N (NOISE) | /NON[OISE]", "/LIST (never selected)"). */
void vski_put_switch(Text *t, const SwitchSpelling *s, Notation notation);

/* What a text built on the usage text adds to it: after its first line,
 * and after each record's line. */
typedef struct UsageHooks {
    void (*after_first)(Text *t, const void *context);
    void (*after_record)(Text *t, const ParamDef *record, const void *context);
    const void *context;
} UsageHooks;

/* vsk_format_usage with hooks (null: none). */
int vski_format_usage_text(const CommandDef *command, const char *program, char *buffer,
                           size_t size, const UsageHooks *hooks);

#ifdef __cplusplus
}
#endif

#endif
