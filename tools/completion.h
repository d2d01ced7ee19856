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

#ifdef __cplusplus
}
#endif

#endif
