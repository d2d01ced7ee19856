/* sort.c - the runtime's one sort: stable, so that names alike keep the
 * order they had, whatever a C library's qsort would do with them (bcc's
 * DOS library reverses it, and its qsort alone is larger than this file
 * many times over). */
#include <string.h>

#include "internal.h"

void vski_sort(void *items, size_t count, size_t size, void *spare,
               int (*after)(const void *a, const void *b))
{
    char *from = (char *)items, *to = (char *)spare, *swap;
    size_t width, low, middle, high, i, j, k;
    for (width = 1; width < count; width *= 2) {       /* a bottom-up merge sort */
        for (low = 0; low < count; low += 2 * width) {
            middle = low + width < count ? low + width : count;
            high = middle + width < count ? middle + width : count;
            for (i = low, j = middle, k = low; k < high; ++k) {
                if (i < middle && (j >= high || !after(from + i * size, from + j * size)))
                    memcpy(to + k * size, from + i++ * size, size);
                else
                    memcpy(to + k * size, from + j++ * size, size);
            }
        }
        swap = from;
        from = to;
        to = swap;
    }
    if (from != (char *)items)
        memcpy(items, from, count * size);
}
