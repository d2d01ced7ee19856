/* ownership.c - what the runtime allocated, so that vsk_release frees
 * exactly that and nothing the program built. The fixed layouts have no
 * room for it, so the runtime keeps one entry per command, filed under the
 * command's first record (a loaded command's first record is where its load
 * begins): the load and every value copy its parses made, freed together by
 * vsk_release. A command is thus known by its records, not by where its
 * CommandDef lies: a copy of it releases alike. The entries hash into
 * buckets with a lock each, held only while entries are looked at or
 * linked, never while memory is allocated or freed. DOS, with one thread
 * and a few commands, keeps one bucket and no locks. */
#if !defined(_WIN32) && !defined(__BCC__) && !defined(__MSDOS__)
#define _POSIX_C_SOURCE 200809L
#include <pthread.h>
#define VSKI_POSIX_THREADS 1
#elif defined(_WIN32)
#include <windows.h>
#endif

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"

#ifndef offsetof            /* a 16-bit compiler's <stddef.h> may lack it */
#define offsetof(type, member) ((size_t)((char *)&((type *)0)->member - (char *)0))
#endif

/* A value copy's header, followed by the text (a load's header, by the
 * records and texts at any alignment a ParamDef needs). */
typedef struct Held {
    struct Held *prev, *next;
    ParamDef *record;           /* the record the copy was made for */
    int kind;                   /* HOLD_VALUE or HOLD_KEPT */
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
    int in_load;                /* lives in its load's allocation, freed with it */
} Entry;

/* A load: its entry, its help texts and its header, then the records and
 * texts. */
typedef struct LoadHeader {
    Entry entry;
    VskiHelp help;
    HeldHeader held;
} LoadHeader;

#if defined(__BCC__) || defined(__MSDOS__)
enum { BUCKETS = 1, LINE = 1 };         /* one thread, and a few commands */
#else
enum { BUCKETS = 256, LINE = 128 };
#endif

/* A bucket of entries and its lock, on a cache line of its own so that
 * threads working on different commands seldom meet. */
typedef struct Bucket {
#if defined(VSKI_POSIX_THREADS)
    pthread_mutex_t lock;
#elif defined(_WIN32)
    SRWLOCK lock;               /* all zero is SRWLOCK_INIT */
#endif
    Entry *entries;
} Bucket;

typedef union PaddedBucket {
    Bucket bucket;
    char line[LINE];
} PaddedBucket;

#if defined(VSKI_POSIX_THREADS)
/* Every lock made by its static initializer, so that a program's start
 * touches only the buckets its commands use (a loop of pthread_mutex_init
 * at the first parse wrote all 32 KiB of them). */
#define BUCKET_1 {{PTHREAD_MUTEX_INITIALIZER, NULL}}
#define BUCKETS_4 BUCKET_1, BUCKET_1, BUCKET_1, BUCKET_1
#define BUCKETS_16 BUCKETS_4, BUCKETS_4, BUCKETS_4, BUCKETS_4
#define BUCKETS_64 BUCKETS_16, BUCKETS_16, BUCKETS_16, BUCKETS_16
typedef char vski_every_bucket_initialized[BUCKETS == 256 ? 1 : -1];
static PaddedBucket buckets[BUCKETS] = {BUCKETS_64, BUCKETS_64, BUCKETS_64, BUCKETS_64};

static void lock(Bucket *b)
{
    pthread_mutex_lock(&b->lock);
}

static void unlock(Bucket *b)
{
    pthread_mutex_unlock(&b->lock);
}
#elif defined(_WIN32)
static PaddedBucket buckets[BUCKETS];

static void lock(Bucket *b)
{
    AcquireSRWLockExclusive(&b->lock);
}

static void unlock(Bucket *b)
{
    ReleaseSRWLockExclusive(&b->lock);
}
#else                           /* DOS: one thread only, and no code for locks */
static PaddedBucket buckets[BUCKETS];

#define lock(b) ((void)(b))
#define unlock(b) ((void)(b))
#endif

#if defined(__BCC__) || defined(__MSDOS__)     /* the one bucket */
#define bucket_of(first) ((void)(first), &buckets[0].bucket)
#else
/* Every byte of the address counts: threads' heaps differ in their high
 * bytes, and like allocations lie at like offsets in each. */
static Bucket *bucket_of(const void *first)
{
    size_t a = (size_t)first >> 4, h = 0;
    for (; a != 0; a >>= 8)
        h = h * 31 + (a & 0xFF);
    return &buckets[h % BUCKETS].bucket;
}
#endif

/* The entry filed under first in b, or null; under b's lock. */
static Entry *find(Bucket *b, const void *first)
{
    Entry *e;
    for (e = b->entries; e != NULL; e = e->next)
        if (e->first == first)
            return e;
    return NULL;
}

/* File e under first in b; under b's lock. */
static void file_entry(Bucket *b, Entry *e, const void *first, int in_load)
{
    e->first = first;
    e->blocks = NULL;
    e->in_load = in_load;
    e->next = b->entries;
    b->entries = e;
}

/* Take e out of b; under b's lock. */
static void unfile(Bucket *b, Entry *e)
{
    Entry **link;
    for (link = &b->entries; *link != NULL; link = &(*link)->next)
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

/* Free a chain of value copies taken out of their entry; a record whose
 * value was one of them gets null. */
static void free_values(Held *chain)
{
    Held *h, *next;
    for (h = chain; h != NULL; h = next) {
        next = h->next;
        if (h->record->value == (const char *)BLOCK_OF(h))
            h->record->value = NULL;
        free(h);
    }
}

void *vski_hold_load(size_t size, VskiHelp **help)
{
    LoadHeader *load;
    Bucket *b;
    void *records;
    if (size > (size_t)-1 - sizeof(LoadHeader))
        return NULL;
    load = (LoadHeader *)malloc(sizeof(LoadHeader) + size);
    if (load == NULL)
        return NULL;
    records = &load->held + 1;
    load->help.entries = NULL;
    load->help.count = 0;
    *help = &load->help;
    b = bucket_of(records);
    lock(b);
    file_entry(b, &load->entry, records, 1);
    unlock(b);
    return records;
}

const VskiHelp *vski_find_help(const CommandDef *command)
{
    Bucket *b;
    Entry *e;
    if (command == NULL || command->first == NULL)
        return NULL;
    b = bucket_of(command->first);
    lock(b);
    e = find(b, command->first);
    unlock(b);
    /* An entry in a load is the first member of its LoadHeader. */
    return e != NULL && e->in_load ? &((LoadHeader *)e)->help : NULL;
}

char *vski_hold_text(const CommandDef *command, ParamDef *record, Holding kind,
                     const char *text, size_t length)
{
    Bucket *b = bucket_of(command->first);
    Entry *e, *spare = NULL;
    Held *h;
    char *copy;
    if (length > (size_t)-1 - sizeof(HeldHeader) - 1)
        return NULL;
    h = (Held *)malloc(sizeof(HeldHeader) + length + 1);
    if (h == NULL)
        return NULL;
    h->record = record;
    h->kind = (int)kind;
    copy = (char *)BLOCK_OF(h);
    if (length > 0)
        memcpy(copy, text, length);
    copy[length] = '\0';
    lock(b);
    e = find(b, command->first);
    if (e == NULL) {            /* a built command's first copy: a new entry */
        unlock(b);
        spare = (Entry *)malloc(sizeof(Entry));
        if (spare == NULL) {
            free(h);
            return NULL;
        }
        lock(b);
#if !defined(__BCC__) && !defined(__MSDOS__)
        /* Another thread may have filed one meanwhile (DOS has no other). */
        e = find(b, command->first);
        if (e == NULL)
#endif
        {
            e = spare;
            spare = NULL;
            file_entry(b, e, command->first, 0);
        }
    }
    link_block(e, h);
    unlock(b);
    free(spare);
    return copy;
}

void vski_drop(const CommandDef *command, ParamDef *record, const void *block)
{
    Bucket *b;
    Entry *e;
    Held *h, *found = NULL;
    if (block == NULL)
        return;
    b = bucket_of(command->first);
    lock(b);
    e = find(b, command->first);
    for (h = e != NULL ? e->blocks : NULL; h != NULL; h = h->next)
        if (BLOCK_OF(h) == block) {
            if (h->kind == HOLD_VALUE && h->record == record) {
                unlink_block(e, h);
                found = h;
            }
            break;
        }
    unlock(b);
    free(found);
}

void vski_drop_parse_values(const CommandDef *command)
{
    Bucket *b = bucket_of(command->first);
    Entry *e, *empty = NULL;
    Held *h, *next, *chain = NULL;
    lock(b);
    e = find(b, command->first);
    for (h = e != NULL ? e->blocks : NULL; h != NULL; h = next) {
        next = h->next;
        if (h->kind == HOLD_VALUE) {
            unlink_block(e, h);
            h->next = chain;
            chain = h;
        }
    }
    if (e != NULL && e->blocks == NULL && !e->in_load) {   /* nothing left of it */
        unfile(b, e);
        empty = e;
    }
    unlock(b);
    free_values(chain);
    free(empty);
}

void vsk_release(CommandDef *command)
{
    Bucket *b;
    Entry *e;
    if (command == NULL || command->first == NULL)
        return;
    b = bucket_of(command->first);
    lock(b);
    e = find(b, command->first);
    if (e != NULL)
        unfile(b, e);
    unlock(b);
    if (e == NULL)
        return;
    free_values(e->blocks);
    if (e->in_load) {               /* the load goes whole, its entry with it */
        command->count = 0;
        command->first = NULL;
    }
    free(e);
}
