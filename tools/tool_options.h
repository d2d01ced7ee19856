/* tool_options.h - what vsltry and vsldump share: their options, the end of
 * their output and the memory message. Clean C, like vsltry. */
#ifndef VOSKAR_TOOL_OPTIONS_H
#define VOSKAR_TOOL_OPTIONS_H

#ifdef __cplusplus
extern "C" {
#endif

/* -h and --help (the usage line, status 0) and --version (name and
 * version, status 0) as the first argument: the exit status, or -1 when
 * the first argument is none of them. */
int tool_option(const char *tool, const char *usage_line, int argc, char **argv);

/* Flush standard output: status, or 1 with a line on standard error when
 * output was lost, so that lost output is never reported as success. */
int finish_output(const char *tool, int status);

/* The runtime's memory message on standard output; status 1. */
int out_of_memory(const char *tool);

#ifdef __cplusplus
}
#endif

#endif
