/* fatal.c - the one way out after a fatal message. */
#include <stdlib.h>

#include <voskar/params.h>

/* Leave through the normal exit path, so buffered output reaches the
 * console and open files are closed. */
void vsk_fatal_exit(void)
{
    exit(1);
}
