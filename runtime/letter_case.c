/* letter_case.c - the letter fold's comparisons. */
#include "letter_case.h"

char vski_fold_letter(char c)
{
    return VSKI_FOLD_LETTER(c);
}

int vski_equal_folded(const char *a, const char *b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (VSKI_FOLD_LETTER(*a) != VSKI_FOLD_LETTER(*b))
            return 0;
    /* At least one text has ended here, so "AB" against "ABC" compares NUL with C and gives 0. */
    return *a == *b;
}
