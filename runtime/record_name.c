/* record_name.c - the names of records: how long one is within its field,
 * and the name "P<n>" of a positional parameter, for the parse, lookup,
 * the spelling analysis, usage texts and suggestions alike. */
#include "internal.h"

size_t vski_record_name_length(const char *name)
{
    size_t n = 0;
    while (n < sizeof(((ParamDef *)0)->name) && name[n] != '\0')
        ++n;
    return n;
}

size_t vski_position_name(char *buffer, int position)
{
    char digits[12];
    size_t n = 0, i;
    unsigned v = position > 0 ? (unsigned)position : 0;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < sizeof digits);
    buffer[0] = 'P';
    for (i = 0; i < n; ++i)
        buffer[1 + i] = digits[n - 1 - i];
    buffer[1 + n] = '\0';
    return 1 + n;
}
