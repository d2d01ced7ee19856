/* completion.h - completion scripts for bash, zsh and fish written from a
 * compiled function: its switch candidates embedded as data, host file
 * names completed with "\" between directories. */
#ifndef VOSKAR_COMPLETION_H
#define VOSKAR_COMPLETION_H

#include <stdio.h>

#include <voskar/params.h>

#ifdef __cplusplus
extern "C" {
#endif

enum CompletionShell { SHELL_UNKNOWN, SHELL_BASH, SHELL_ZSH, SHELL_FISH };

/* The shell called name ("bash", "zsh" or "fish"), else SHELL_UNKNOWN. */
enum CompletionShell completion_shell(const char *name);

/* Write to out the script of shell that completes the command line of the
 * program called program against command (the function named function).
 * 0 when written; -1, with nothing written, when memory for the spelling
 * analysis cannot be had. Write errors are the caller's to find on out. */
int write_completion(FILE *out, enum CompletionShell shell, const CommandDef *command,
                     const char *function, const char *program);

/* The same for a program of several commands, from the library bytes
 * (library is the name its messages show): the first word completes the
 * functions' names, later words as the chosen function's script does. 0
 * when written; the message number with error filled in when the library
 * cannot be read; -1, with nothing written, without memory. */
int write_verb_completion(FILE *out, enum CompletionShell shell, const void *bytes, size_t size,
                          const char *library, const char *program, VskError *error);

#ifdef __cplusplus
}
#endif

#endif
