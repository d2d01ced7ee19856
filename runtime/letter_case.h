/* letter_case.h - the toolkit's one letter fold: names, keywords and file
 * names ignore the case of the letters a-z, and of no other byte. */
#ifndef VOSKAR_LETTER_CASE_H
#define VOSKAR_LETTER_CASE_H

namespace voskar {

/* The letters a-z raised to A-Z; every other byte as it is. */
constexpr char fold_letter(char c)
{
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

/* Whether two NUL-terminated texts are equal with the letters a-z folded. */
static inline bool equal_folded(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b)
        if (fold_letter(*a) != fold_letter(*b))
            return false;
    return *a == *b;
}

}

#endif
