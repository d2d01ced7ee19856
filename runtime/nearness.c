/* nearness.c - how near a typed text lies to a name: the distance and its
 * limit that the suggestions for switches and for commands share. */
#include "letter_case.h"
#include "nearness.h"

/* The farthest a text of length characters may lie from a name and still
 * be near it: none for 1 or 2 characters (-1), then 1, then 2. */
int vski_near_limit(size_t length)
{
    if (length <= 2)
        return -1;
    return length <= 4 ? 1 : 2;
}

static unsigned smallest(unsigned a, unsigned b)
{
    return a < b ? a : b;
}

/* The optimal-string-alignment distance between a[0..n) and b[0..m),
 * m < VSKI_NAME_ROOM, letters a-z folded: insertions, deletions, substitutions
 * and swaps of two neighbours each count 1, no part edited twice. */
unsigned vski_text_distance(const char *a, size_t n, const char *b, size_t m)
{
    unsigned rows[3][VSKI_NAME_ROOM];
    unsigned *before = rows[0], *last = rows[1], *row = rows[2], *spare;
    size_t i, j;
    int here, earlier = -1, at, left;       /* folded bytes; -1 before the first */
    for (j = 0; j <= m; ++j)
        last[j] = (unsigned)j;
    for (i = 1; i <= n; ++i, earlier = here) {
        here = (unsigned char)VSKI_FOLD(a[i - 1]);
        row[0] = (unsigned)i;
        for (j = 1, left = -1; j <= m; ++j, left = at) {
            unsigned d;
            at = (unsigned char)VSKI_FOLD(b[j - 1]);
            d = smallest(smallest(last[j] + 1, row[j - 1] + 1),
                         last[j - 1] + (here == at ? 0 : 1));
            if (here == left && earlier == at)
                d = smallest(d, before[j - 2] + 1);
            row[j] = d;
        }
        spare = before;
        before = last;
        last = row;
        row = spare;
    }
    return last[m];
}
