/* completion_scripts.h - the script templates completion.c fills in, one
 * line per entry, a null entry after the last. */
#ifndef VOSKAR_COMPLETION_SCRIPTS_H
#define VOSKAR_COMPLETION_SCRIPTS_H

#ifdef __cplusplus
extern "C" {
#endif

extern const char *const completion_bash_script[];
extern const char *const completion_zsh_script[];
extern const char *const completion_fish_script[];

#ifdef __cplusplus
}
#endif

#endif
