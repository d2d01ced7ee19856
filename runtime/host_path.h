/* host_path.h - DOS file names as paths on a POSIX host.
 *
 * A drive prefix is dropped, "\" becomes "/", a final "." of the last
 * component is dropped, and each component is looked up in its directory
 * without regard to the case of a-z (an exact entry first, else the first
 * folded match in byte order, else the component as written).
 */
#ifndef VOSKAR_HOST_PATH_H
#define VOSKAR_HOST_PATH_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host path for dos_name, on the heap (free it); null without memory. */
char *host_path(const char *dos_name);

/* fopen of the host path for dos_name; null when it cannot be opened. */
FILE *host_fopen(const char *dos_name, const char *mode);

#ifdef __cplusplus
}
#endif

#endif
