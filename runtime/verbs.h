/* verbs.h - the functions of a library as commands chosen by their first
 * word: the names a pass over the library keeps (verb_list.c), which word
 * chooses which function and how each is written (verb_choice.c). */
#ifndef VOSKAR_VERBS_H
#define VOSKAR_VERBS_H

#include <stddef.h>

#include <voskar/params.h>

#include "internal.h"
#include "library_reader.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Names are kept in chunks of this many, each name its 9 bytes (and, for
 * a list that keeps kinds, one byte more). */
#define VSKI_VERB_CHUNK 64

typedef struct VerbChunk {
    struct VerbChunk *next;     /* the chunk's entries follow it */
} VerbChunk;

/* What a block is to the commands of its library. */
typedef enum VerbKind {
    VERB_FIRST,                 /* the first block of its name: a function */
    VERB_LATER,                 /* a later block of an earlier name */
    VERB_HELP                   /* the help block of the block right before */
} VerbKind;

/* Every block's name in file order, and where the blocks of the word the
 * pass looked for (if any) lie. */
typedef struct VerbList {
    VerbChunk *first, *last;
    unsigned long count;        /* blocks */
    size_t entry_size;          /* VSK_VERB_SIZE, or one more with its kind */
    const char *word;           /* null: the word is not known yet */
    size_t word_length;
    unsigned long blocks_at;    /* where the first block lies */
    unsigned long exact_at;     /* the first block whose whole name is word */
    unsigned long prefix_at;    /* the first block whose name word begins */
    int has_exact, has_prefix;
} VerbList;

/* Where the next byte of a window or memory source lies in the library (verb_list.c). */
unsigned long vski_source_offset(const LibrarySource *source);

/* Read a window or memory source from offset on (one vski_source_offset
 * gave): 1, or 0 when it cannot be reached. */
int vski_source_seek(LibrarySource *source, unsigned long offset);

/* An empty list; with_kinds keeps each block's kind (help blocks found). */
void vski_verb_list_start(VerbList *list, int with_kinds, const char *word, size_t length);

/* Read the library's signature and every block to its end into list,
 * each block checked as a search checks it: 0, or the message number
 * (?VSK02, ?VSK04, ?VSK06) with error filled in naming library_name. */
int vski_read_verbs(LibrarySource *source, const char *library_name, VerbList *list,
                    VskError *error);

/* A function name (at most 8 characters of it) at the end of list, as a
 * block of that name would be (VERB_FIRST): 1, or 0 without memory. */
int vski_add_verb(VerbList *list, const char *name);

void vski_free_verbs(VerbList *list);

/* One block as the notation sees it. */
typedef struct VerbEntry {
    const char *name;           /* 9 bytes within the list, a NUL among them */
    unsigned char kind;         /* a VerbKind */
    unsigned char shortest;     /* the shortest word that chooses it; 0: none */
} VerbEntry;

/* The list's blocks in file order with their kinds (later blocks of an
 * earlier name found, letters a-z folded) and shortest words; null when
 * memory for them cannot be had. Freed with free. */
VerbEntry *vski_verb_entries(const VerbList *list);

/* The function word[0..length) chooses: its whole name (the first block
 * of it), or else the one name it begins; *name is that block's name. */
Match vski_choose_verb(const VerbList *list, const char *word, size_t length,
                       const char **name);

/* The longest notation: a name, " (", the whole name and ")"; or a name
 * and " (never selected)". */
#define VSKI_NOTATION_SIZE (2 * VSK_VERB_SIZE + 20)

/* How entry is written ("SH[OW]", "SET", "A (A/B)", "X (never selected)")
 * into out (VSKI_NOTATION_SIZE bytes, no NUL); its length. */
size_t vski_verb_notation(const VerbEntry *entry, char *out);

/* ?VSK17 or ?VSK18 for word[0..length) into error, the functions to
 * suggest (their notation lines) kept with it; the code. */
int vski_fail_verb(VskError *error, int code, const VerbList *list, const char *word,
                   size_t length);

#ifdef __cplusplus
}
#endif

#endif
