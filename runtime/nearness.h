/* nearness.h - how near a typed text lies to a name (nearness.c): the
 * rule behind the suggestions for an unknown switch or command. */
#ifndef VOSKAR_NEARNESS_H
#define VOSKAR_NEARNESS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A name is at most 16 bytes; the rows of the distance table fit here. */
#define VSKI_NAME_ROOM 17

/* The farthest a text of length characters may lie from a name and still
 * be near it: none for 1 or 2 characters (-1), then 1, then 2. */
int vski_near_limit(size_t length);

/* The optimal-string-alignment distance between a[0..n) and b[0..m),
 * m < VSKI_NAME_ROOM, letters a-z folded: insertions, deletions,
 * substitutions and swaps of two neighbours each count 1, no part edited
 * twice. */
unsigned vski_text_distance(const char *a, size_t n, const char *b, size_t m);

#ifdef __cplusplus
}
#endif

#endif
