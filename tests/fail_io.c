/* fail_io.c - a test-only preload (LD_PRELOAD) that makes a program's file
 * operations fail or wait as a troubled host would, each only where its
 * variable asks for it (without any, nothing changes):
 *
 *   VOSKAR_TEST_WRITE_FAIL="ERRNO BYTES [STREAM]"  each stream made by
 *       fdopen for writing (or only the STREAM-th one, counted from 1)
 *       takes BYTES bytes, then every write of it fails with ERRNO;
 *   VOSKAR_TEST_CLOSE_FAIL="ERRNO"        the close of such a stream fails
 *       with ERRNO (the descriptor is closed all the same);
 *   VOSKAR_TEST_RENAME="fail ERRNO"       rename fails with ERRNO, nothing moved
 *       (here and below, rename is rename and renameat2 alike);
 *   VOSKAR_TEST_RENAME="before MILLISECONDS MARKER"  rename creates the
 *       file MARKER, waits that long, then moves the file;
 *   VOSKAR_TEST_RENAME="after MILLISECONDS MARKER"   rename moves the file,
 *       then creates MARKER and waits that long;
 *   VOSKAR_TEST_UNLINK_FAIL="ERRNO"       unlink of a name whose last
 *       component begins with "." fails with ERRNO.
 *
 * ERRNO is a name: EIO, ENOSPC, EFBIG, EBUSY, EPERM, EXDEV or EACCES. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* The host's own functions, found once at load (unlink runs in a signal
 * handler, where dlsym may not). */
static FILE *(*real_fdopen)(int, const char *);
static int (*real_rename)(const char *, const char *);
static int (*real_renameat2)(int, const char *, int, const char *, unsigned int);
static int (*real_unlink)(const char *);

__attribute__((constructor)) static void find_real_functions(void)
{
    *(void **)&real_fdopen = dlsym(RTLD_NEXT, "fdopen");
    *(void **)&real_rename = dlsym(RTLD_NEXT, "rename");
    *(void **)&real_renameat2 = dlsym(RTLD_NEXT, "renameat2");
    *(void **)&real_unlink = dlsym(RTLD_NEXT, "unlink");
}

static int error_named(const char *name)
{
    static const struct {
        const char *name;
        int number;
    } errors[] = {{"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EFBIG", EFBIG}, {"EBUSY", EBUSY},
                  {"EPERM", EPERM}, {"EXDEV", EXDEV},   {"EACCES", EACCES}};
    size_t i;
    for (i = 0; i < sizeof errors / sizeof errors[0]; ++i)
        if (strncmp(name, errors[i].name, strlen(errors[i].name)) == 0)
            return errors[i].number;
    return EIO;
}

/* ---- streams whose writes fail ------------------------------------------ */

struct Failing {
    int descriptor;
    long long left;         /* bytes still taken; -1: every one */
    int error;
};

static ssize_t failing_write(void *cookie, const char *bytes, size_t size)
{
    struct Failing *stream = cookie;
    ssize_t done;
    if (stream->left == 0) {
        errno = stream->error;
        return -1;
    }
    if (stream->left > 0 && (long long)size > stream->left)
        size = (size_t)stream->left;
    done = write(stream->descriptor, bytes, size);
    if (done > 0 && stream->left > 0)
        stream->left -= done;
    return done;
}

static int failing_close(void *cookie)
{
    struct Failing *stream = cookie;
    const char *close_fail = getenv("VOSKAR_TEST_CLOSE_FAIL");
    int closed = close(stream->descriptor);
    free(stream);
    if (close_fail != NULL) {
        errno = error_named(close_fail);
        return -1;
    }
    return closed;
}

/* The streams for writing made so far. */
static int streams = 0;

FILE *fdopen(int descriptor, const char *mode)
{
    const char *write_fail = getenv("VOSKAR_TEST_WRITE_FAIL");
    const char *close_fail = getenv("VOSKAR_TEST_CLOSE_FAIL");
    cookie_io_functions_t functions;
    struct Failing *stream;
    FILE *file;
    if (strchr(mode, 'w') == NULL || (write_fail == NULL && close_fail == NULL))
        return real_fdopen(descriptor, mode);
    stream = malloc(sizeof *stream);
    if (stream == NULL)
        return NULL;
    stream->descriptor = descriptor;
    stream->left = -1;
    stream->error = EIO;
    ++streams;
    if (write_fail != NULL) {
        long long bytes = 0;
        int only = 0;
        sscanf(write_fail, "%*s %lld %d", &bytes, &only);
        stream->error = error_named(write_fail);
        if (only == 0 || only == streams)
            stream->left = bytes;
    }
    memset(&functions, 0, sizeof functions);
    functions.write = failing_write;
    functions.close = failing_close;
    file = fopencookie(stream, mode, functions);
    if (file == NULL)
        free(stream);
    return file;
}

/* ---- renaming that fails or waits ---------------------------------------- */

static void wait_milliseconds(long milliseconds)
{
    struct timespec span;
    span.tv_sec = milliseconds / 1000;
    span.tv_nsec = (milliseconds % 1000) * 1000000L;
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

/* One move of from to to, by rename or (exchange) by renameat2. */
struct Move {
    int from_directory, to_directory;
    const char *from, *to;
    unsigned int flags;
    int exchange;
};

static int real_move(const struct Move *move)
{
    if (move->exchange)
        return real_renameat2(move->from_directory, move->from, move->to_directory, move->to,
                              move->flags);
    return real_rename(move->from, move->to);
}

/* The move made as VOSKAR_TEST_RENAME asks. */
static int troubled_move(const struct Move *move)
{
    const char *how = getenv("VOSKAR_TEST_RENAME");
    char marker[4096];
    long milliseconds = 0;
    int after, renamed, saved;
    if (how == NULL)
        return real_move(move);
    if (strncmp(how, "fail ", 5) == 0) {
        errno = error_named(how + 5);
        return -1;
    }
    after = strncmp(how, "after ", 6) == 0;
    marker[0] = '\0';
    sscanf(how + (after ? 6 : 7), "%ld %4095s", &milliseconds, marker);
    renamed = after ? real_move(move) : 0;
    saved = errno;
    if (marker[0] != '\0') {
        int made = open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (made >= 0)
            close(made);
    }
    wait_milliseconds(milliseconds);
    if (!after) {
        renamed = real_move(move);
        saved = errno;
    }
    errno = saved;
    return renamed;
}

int rename(const char *from, const char *to)
{
    struct Move move;
    move.from_directory = AT_FDCWD;
    move.to_directory = AT_FDCWD;
    move.from = from;
    move.to = to;
    move.flags = 0;
    move.exchange = 0;
    return troubled_move(&move);
}

int renameat2(int from_directory, const char *from, int to_directory, const char *to,
              unsigned int flags)
{
    struct Move move;
    move.from_directory = from_directory;
    move.to_directory = to_directory;
    move.from = from;
    move.to = to;
    move.flags = flags;
    move.exchange = 1;
    return troubled_move(&move);
}

/* ---- removal that fails --------------------------------------------------- */

int unlink(const char *path)
{
    const char *unlink_fail = getenv("VOSKAR_TEST_UNLINK_FAIL");
    const char *last = strrchr(path, '/');
    last = last != NULL ? last + 1 : path;
    if (unlink_fail != NULL && last[0] == '.') {
        errno = error_named(unlink_fail);
        return -1;
    }
    return real_unlink(path);
}
