/* ownership.c - what the runtime allocated, so that vsk_release frees
 * exactly that and nothing the program built. The fixed layouts have no
 * room for it, so the runtime keeps one entry per command, filed under the
 * command's first record (a loaded command's first record is where its load
 * begins): the load and every value copy its parses made. A command is thus
 * known by its records, not by where its CommandDef lies: a copy of it
 * releases alike. The lock guards the entries only; it is never held while
 * memory is allocated or freed. */
#if !defined(_WIN32) && !defined(__BCC__) && !defined(__MSDOS__)
#define _POSIX_C_SOURCE 200809L
#include <pthread.h>
#define VSKI_POSIX_THREADS 1
#elif defined(_WIN32)
#include <windows.h>
#endif

#include <stdlib.h>
#include <string.h>

#include "internal.h"

/* What a held block is. */
enum { HELD_LOAD = -1 };        /* beside the Holding kinds of values */

/* A held block's header, followed by the block at any alignment a
 * ParamDef or a text needs. */
typedef struct Held {
    struct Held *prev, *next;
    ParamDef *record;           /* the record a value copy was made for */
    int kind;                   /* HELD_LOAD, HOLD_VALUE or HOLD_KEPT */
} Held;

typedef union HeldHeader {
    Held held;
    void *pointer;
    double number;
    long integer;
} HeldHeader;

#define BLOCK_OF(h) ((void *)((HeldHeader *)(h) + 1))

/* One command's entry. */
typedef struct Entry {
    const void *first;          /* the command's first record */
    Held *blocks;
    struct Entry *next;         /* in its bucket */
} Entry;

#if defined(__BCC__) || defined(__MSDOS__)
enum { BUCKETS = 16 };
#else
enum { BUCKETS = 256 };
#endif
static Entry *buckets[BUCKETS];

#if defined(VSKI_POSIX_THREADS)
static pthread_mutex_t entries_lock = PTHREAD_MUTEX_INITIALIZER;
static void lock(void) { pthread_mutex_lock(&entries_lock); }
static void unlock(void) { pthread_mutex_unlock(&entries_lock); }
#elif defined(_WIN32)
static SRWLOCK entries_lock = SRWLOCK_INIT;
static void lock(void) { AcquireSRWLockExclusive(&entries_lock); }
static void unlock(void) { ReleaseSRWLockExclusive(&entries_lock); }
#else                           /* one thread only */
static void lock(void) { }
static void unlock(void) { }
#endif

static Entry **bucket_of(const void *first)
{
    size_t a = (size_t)first;
    return &buckets[(a >> 4 ^ a >> 12) % BUCKETS];
}

/* The entry filed under first, or null; under the lock. */
static Entry *find(const void *first)
{
    Entry *e;
    for (e = *bucket_of(first); e != NULL; e = e->next)
        if (e->first == first)
            return e;
    return NULL;
}

/* Take e out of its bucket; under the lock. */
static void unfile(Entry *e)
{
    Entry **link;
    for (link = bucket_of(e->first); *link != NULL; link = &(*link)->next)
        if (*link == e) {
            *link = e->next;
            return;
        }
}

static void link_block(Entry *e, Held *h)
{
    h->prev = NULL;
    h->next = e->blocks;
    if (e->blocks != NULL)
        e->blocks->prev = h;
    e->blocks = h;
}

static void unlink_block(Entry *e, Held *h)
{
    if (h->prev != NULL)
        h->prev->next = h->next;
    else
        e->blocks = h->next;
    if (h->next != NULL)
        h->next->prev = h->prev;
}

/* A new block of size bytes, not yet filed; null without memory. */
static Held *new_block(size_t size, int kind, ParamDef *record)
{
    Held *h;
    if (size > (size_t)-1 - sizeof(HeldHeader))
        return NULL;
    h = (Held *)malloc(sizeof(HeldHeader) + size);
    if (h != NULL) {
        h->record = record;
        h->kind = kind;
    }
    return h;
}

/* File h under first, with a new entry when first has none: 0, or -1
 * without memory (h then unfiled). */
static int file_block(void *first, Held *h)
{
    Entry *e, *spare = NULL;
    lock();
    e = find(first);
    if (e == NULL) {
        unlock();
        spare = (Entry *)malloc(sizeof(Entry));
        if (spare == NULL)
            return -1;
        lock();
        e = find(first);
        if (e == NULL) {
            e = spare;
            spare = NULL;
            e->first = first;
            e->blocks = NULL;
            e->next = *bucket_of(first);
            *bucket_of(first) = e;
        }
    }
    link_block(e, h);
    unlock();
    free(spare);
    return 0;
}

/* Free a chain of blocks taken out of their entry; a record whose value
 * was one of them gets null. Values go before loads: their records may lie
 * in a load. Whether a load was among them. */
static int free_chain(Held *chain)
{
    Held *h, *next;
    int load = 0;
    for (h = chain; h != NULL; h = h->next)
        if (h->kind != HELD_LOAD && h->record->value == (const char *)BLOCK_OF(h))
            h->record->value = NULL;
    for (h = chain; h != NULL; h = next) {
        next = h->next;
        load |= h->kind == HELD_LOAD;
        free(h);
    }
    return load;
}

void *vski_hold_load(size_t size)
{
    Held *h = new_block(size, HELD_LOAD, NULL);
    if (h == NULL)
        return NULL;
    if (file_block(BLOCK_OF(h), h) != 0) {
        free(h);
        return NULL;
    }
    return BLOCK_OF(h);
}

char *vski_hold_text(const CommandDef *command, ParamDef *record, Holding kind,
                     const char *text, size_t length)
{
    Held *h;
    char *copy;
    if (length == (size_t)-1)
        return NULL;
    h = new_block(length + 1, (int)kind, record);
    if (h == NULL)
        return NULL;
    copy = (char *)BLOCK_OF(h);
    if (length > 0)
        memcpy(copy, text, length);
    copy[length] = '\0';
    if (file_block(command->first, h) != 0) {
        free(h);
        return NULL;
    }
    return copy;
}

void vski_drop(const CommandDef *command, ParamDef *record, const void *block)
{
    Entry *e;
    Held *h, *found = NULL;
    if (block == NULL)
        return;
    lock();
    e = find(command->first);
    for (h = e != NULL ? e->blocks : NULL; h != NULL; h = h->next)
        if (BLOCK_OF(h) == block) {
            if (h->kind == HOLD_VALUE && h->record == record) {
                unlink_block(e, h);
                found = h;
            }
            break;
        }
    unlock();
    free(found);
}

void vski_drop_parse_values(const CommandDef *command)
{
    Entry *e, *empty = NULL;
    Held *h, *next, *chain = NULL;
    lock();
    e = find(command->first);
    for (h = e != NULL ? e->blocks : NULL; h != NULL; h = next) {
        next = h->next;
        if (h->kind == HOLD_VALUE) {
            unlink_block(e, h);
            h->next = chain;
            chain = h;
        }
    }
    if (e != NULL && e->blocks == NULL) {       /* nothing left of the command */
        unfile(e);
        empty = e;
    }
    unlock();
    free_chain(chain);
    free(empty);
}

void vsk_release(CommandDef *command)
{
    Entry *e;
    if (command == NULL || command->first == NULL)
        return;
    lock();
    e = find(command->first);
    if (e != NULL)
        unfile(e);
    unlock();
    if (e == NULL)
        return;
    if (free_chain(e->blocks)) {                /* a load: it goes whole */
        command->count = 0;
        command->first = NULL;
    }
    free(e);
}
