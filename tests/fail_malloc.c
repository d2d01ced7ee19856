/* fail_malloc.c - a test-only preload (LD_PRELOAD) that makes malloc,
 * calloc and realloc fail with ENOMEM from their N-th call on, N taken from
 * VOSKAR_TEST_FAIL_FROM (counted from 0 over the whole process), or at
 * their N-th call only with VOSKAR_TEST_FAIL_ONLY=N; without either nothing
 * fails. glibc's own allocator does the work. */
#include <errno.h>
#include <stdlib.h>

extern void *__libc_malloc(size_t size);
extern void *__libc_calloc(size_t count, size_t size);
extern void *__libc_realloc(void *block, size_t size);

static long calls = 0;
static long from = -2;          /* -2: not read yet; -1: never fail */
static int only = 0;            /* the call numbered from alone fails */

static int failing(void)
{
    long call;
    if (from == -2) {
        const char *n = getenv("VOSKAR_TEST_FAIL_FROM"), *one = getenv("VOSKAR_TEST_FAIL_ONLY");
        only = n == NULL && one != NULL;
        from = n != NULL ? atol(n) : one != NULL ? atol(one) : -1;
    }
    call = calls++;
    if (from < 0 || call < from || (only && call > from))
        return 0;
    errno = ENOMEM;
    return 1;
}

void *malloc(size_t size)
{
    return failing() ? NULL : __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    return failing() ? NULL : __libc_calloc(count, size);
}

void *realloc(void *block, size_t size)
{
    return failing() ? NULL : __libc_realloc(block, size);
}
