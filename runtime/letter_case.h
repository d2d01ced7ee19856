/* letter_case.h - the toolkit's one letter fold: names, keywords and file
 * names ignore the case of the letters a-z, and of no other byte. The
 * compiler shares it. */
#ifndef VOSKAR_LETTER_CASE_H
#define VOSKAR_LETTER_CASE_H

#include <stddef.h>

/* The letters a-z raised to A-Z; every other byte as it is (a constant
 * expression where c is one). */
#define VSKI_FOLD_LETTER(c) ((char)((c) >= 'a' && (c) <= 'z' ? (c) - 'a' + 'A' : (c)))

/* The fold as the runtime's own code applies it: the macro, except on
 * the 16-bit build, where the macro's tests at every use take more room
 * than a call takes time. */
#if defined(__BCC__)
#define VSKI_FOLD(c) vski_fold_letter(c)
#else
#define VSKI_FOLD(c) VSKI_FOLD_LETTER(c)
#endif

/* The fold's other way, for names shown in lower case: the letters A-Z
 * lowered to a-z, every other byte as it is. */
#define VSKI_LOWER_LETTER(c) ((char)((c) >= 'A' && (c) <= 'Z' ? (c) - 'A' + 'a' : (c)))

#ifdef __cplusplus
extern "C" {
#endif

/* VSKI_FOLD_LETTER as a function. */
char vski_fold_letter(char c);

/* Whether two NUL-terminated texts are equal with the letters a-z folded. */
int vski_equal_folded(const char *a, const char *b);

/* How many of the first n characters of a and b are alike, letters a-z
 * folded, counting no further than a NUL of either. */
size_t vski_folded_prefix(const char *a, const char *b, size_t n);

#ifdef __cplusplus
}
#endif

#endif
