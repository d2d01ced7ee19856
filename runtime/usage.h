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

/* The usage text's first line, "Usage: PROGRAM" and every record, into t;
 * returns the spellings of command's switches in list order (free them;
 * null when it has none), or null with *failed set when memory for them
 * cannot be had (t then unwritten). */
SwitchSpelling *vski_put_usage_line(Text *t, const CommandDef *command, const char *program,
                                    int *failed);

/* The usage text's line of record p: position counts the parameters up to
 * it, s is its spelling when it is a switch. */
void vski_put_record_line(Text *t, const ParamDef *p, int position, const SwitchSpelling *s);

#ifdef __cplusplus
}
#endif

#endif
