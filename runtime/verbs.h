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
#define VSKI_VERB_CHUNK 128

typedef struct VerbChunk {
    struct VerbChunk *next;     /* the chunk's entries follow it */
} VerbChunk;

/* What a block is to the commands of its library. */
typedef enum VerbKind {
    VERB_FIRST,                 /* the first block of its name: a function */
    VERB_LATER,                 /* a later block of an earlier name */
    VERB_HELP                   /* the help block of the block right before */
} VerbKind;

/* The choice of a command by the word word[0..length), fed the names one
 * by one in file order (vski_note_verb): the first block whose whole name
 * is the word, else the first whose name it begins, and whether it begins
 * two names. */
typedef struct VerbChoice {
    const char *word;
    size_t length;
    int exact, prefix, ambiguous;
    char name[VSK_VERB_SIZE];   /* the exact one, else the first it begins */
    unsigned long at;           /* where that block lies */
} VerbChoice;

/* Every block's name in file order (unless the pass chooses by a word
 * known beforehand, which keeps none), and that choice. */
typedef struct VerbList {
    VerbChunk *first, *last;
    unsigned long count;        /* blocks */
    size_t entry_size;          /* VSK_VERB_SIZE, or one more with its kind */
    int keep_names;             /* 0: a word is known, the names are not kept */
    int choosing;               /* the pass makes the choice */
    VerbChoice choice;
    unsigned long blocks_at;    /* where the first block lies */
} VerbList;

/* Where the next byte of a window or memory source lies in the library (verb_list.c). */
unsigned long vski_source_offset(const LibrarySource *source);

/* A source again that reads source's library from offset on (one
 * vski_source_offset gave): for a file the same file (so source is read
 * no further), through its window, which for one_block (the one block
 * there) is filled with no more bytes than are asked for; 1, or 0 when
 * offset cannot be reached. */
int vski_source_seek(LibrarySource *source, unsigned long offset, int one_block,
                     LibrarySource *again);

/* An empty list; with_kinds keeps each block's kind (help blocks found);
 * a word (not null) is chosen by the pass itself, which then keeps no
 * names. */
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

/* A choice of word[0..length) before any name. */
void vski_start_choice(VerbChoice *choice, const char *word, size_t length);

/* Whether vski_note_verb would take name into the choice: the word
 * begins it and no whole name has been chosen. */
int vski_verb_candidate(const VerbChoice *choice, const char *name);

/* The next name field (9 bytes, a NUL among them) for the choice, its
 * block lying at at. The one home of the rule: a whole name wins, even
 * where the word begins longer names; otherwise the word must begin
 * exactly one name (names alike with the letters a-z folded are one). */
void vski_note_verb(VerbChoice *choice, const char *name, unsigned long at);

/* What the choice came to: MATCH_ONE (choice->name, choice->at),
 * MATCH_AMBIGUOUS or MATCH_NONE. */
Match vski_verb_chosen(const VerbChoice *choice);

/* The choice of word[0..length) over the names of list. */
Match vski_choose_verb(const VerbList *list, const char *word, size_t length,
                       VerbChoice *choice);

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
