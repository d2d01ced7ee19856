/* letter_case.c - the letter fold's comparisons. */
#include "letter_case.h"

char vski_fold_letter(char c)
{
    return VSKI_FOLD_LETTER(c);
}

size_t vski_folded_prefix(const char *a, const char *b, size_t n)
{
    size_t i = 0;
    /* Testing only a for NUL is enough: a NUL in b alone differs from a's folded byte and stops
       the loop. */
    while (i < n && a[i] != '\0' && VSKI_FOLD(a[i]) == VSKI_FOLD(b[i]))
        ++i;
    return i;
}

int vski_equal_folded(const char *a, const char *b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (VSKI_FOLD(*a) != VSKI_FOLD(*b))
            return 0;
    /* At least one text has ended here, so "ab" against "ABC" compares NUL with 'C' and gives 0. */
    return *a == *b;
}
