/* verb_choice.c - which word chooses which function of a library, how each
 * function is written in the verb list, and what a refused word suggests.
 *
 * A word chooses the function whose whole name it is, even where it also
 * begins other names (SET beside SETUP); otherwise the one function whose
 * name it begins. So the shortest word that chooses a name is one longer
 * than the longest beginning it shares with another name (the name's
 * neighbours in folded order), or the whole name; a word holds no "/" and
 * is never "-" alone. */
#include <stdlib.h>
#include <string.h>

#include "nearness.h"
#include "verbs.h"

/* Whether name begins with word[0..length), letters a-z folded. */
static int begins(const char *name, const char *word, size_t length)
{
    return length < VSK_VERB_SIZE && vski_folded_prefix(word, name, length) == length;
}

void vski_start_choice(VerbChoice *choice, const char *word, size_t length)
{
    choice->word = word;
    choice->length = length;
    choice->exact = 0;
    choice->prefix = 0;
    choice->ambiguous = 0;
    choice->name[0] = '\0';
    choice->at = 0;
}

int vski_verb_candidate(const VerbChoice *choice, const char *name)
{
    return !choice->exact && begins(name, choice->word, choice->length);
}

void vski_note_verb(VerbChoice *choice, const char *name, unsigned long at)
{
    if (!vski_verb_candidate(choice, name))
        return;
    if (name[choice->length] == '\0') {           /* the whole name: chosen */
        choice->exact = 1;
    } else if (!choice->prefix) {
        choice->prefix = 1;
    } else {
        if (!vski_equal_folded(choice->name, name))
            choice->ambiguous = 1;
        return;
    }
    memcpy(choice->name, name, VSK_VERB_SIZE);
    choice->at = at;
}

Match vski_verb_chosen(const VerbChoice *choice)
{
    if (choice->exact || (choice->prefix && !choice->ambiguous))
        return MATCH_ONE;
    return choice->ambiguous ? MATCH_AMBIGUOUS : MATCH_NONE;
}

Match vski_choose_verb(const VerbList *list, const char *word, size_t length,
                       VerbChoice *choice)
{
    const VerbChunk *chunk;
    const char *entry;
    unsigned long k = 0;
    size_t i;
    vski_start_choice(choice, word, length);
    for (chunk = list->first; chunk != NULL && !choice->exact; chunk = chunk->next) {
        entry = (const char *)(chunk + 1);
        for (i = 0; i < VSKI_VERB_CHUNK && k < list->count; ++i, ++k, entry += list->entry_size)
            vski_note_verb(choice, entry, list->blocks_at);
    }
    return vski_verb_chosen(choice);
}

/* Whether name a comes after name b in folded order. */
static int after(const char *a, const char *b)
{
    size_t k = vski_folded_prefix(a, b, VSK_VERB_SIZE);
    return k < VSK_VERB_SIZE && (unsigned char)VSKI_FOLD(a[k]) > (unsigned char)VSKI_FOLD(b[k]);
}

/* Entries (pointers to them) in folded name order; names alike keep file
 * order, since the sort is stable. */
static int entry_after(const void *a, const void *b)
{
    return after((*(VerbEntry *const *)a)->name, (*(VerbEntry *const *)b)->name);
}

/* The shortest word that chooses name, which shares at most longest
 * characters with any other function's name; 0 where no word does. */
static unsigned char shortest_word(const char *name, size_t longest)
{
    size_t length = strlen(name), before_slash = 0, j = longest + 1;
    while (before_slash < length && name[before_slash] != '/')
        ++before_slash;
    if (j > length)
        j = length;                             /* the whole name is chosen */
    if (name[0] == '-' && j < 2)
        j = 2;                                  /* "-" alone is no word */
    return (unsigned char)(length == 0 || j > before_slash ? 0 : j);
}

VerbEntry *vski_verb_entries(const VerbList *list)
{
    const VerbChunk *chunk;
    const char *entry;
    VerbEntry *entries, **sorted, **spare;
    size_t n, i, k, m = 0, d, longest, other;
    if (list->count > (unsigned long)((size_t)-1 / sizeof(VerbEntry)))
        return NULL;
    n = (size_t)list->count;
    entries = (VerbEntry *)malloc(n > 0 ? n * sizeof *entries : 1);
    sorted = NULL;                  /* the order, then the sort's spare room */
    if (n <= (size_t)-1 / 2 / sizeof *sorted)
        sorted = (VerbEntry **)malloc(n > 0 ? 2 * n * sizeof *sorted : 1);
    if (entries == NULL || sorted == NULL) {
        free(entries);
        free(sorted);
        return NULL;
    }
    spare = sorted + n;
    k = 0;
    for (chunk = list->first; chunk != NULL; chunk = chunk->next) {
        entry = (const char *)(chunk + 1);
        for (i = 0; i < VSKI_VERB_CHUNK && k < n; ++i, ++k, entry += list->entry_size) {
            entries[k].name = entry;
            entries[k].kind = (unsigned char)VERB_FIRST;
            if (list->entry_size > VSK_VERB_SIZE)
                entries[k].kind = (unsigned char)entry[VSK_VERB_SIZE];
            entries[k].shortest = 0;
            if (entries[k].kind != VERB_HELP)
                sorted[m++] = &entries[k];
        }
    }
    vski_sort(sorted, m, sizeof *sorted, spare, entry_after);
    for (i = 0, d = 0; i < m; ++i) {            /* later blocks of a name out */
        if (i > 0 && vski_equal_folded(sorted[i - 1]->name, sorted[i]->name))
            sorted[i]->kind = VERB_LATER;
        else
            sorted[d++] = sorted[i];
    }
    for (i = 0; i < d; ++i) {
        longest = i > 0 ? vski_folded_prefix(sorted[i - 1]->name, sorted[i]->name, VSK_VERB_SIZE)
                        : 0;
        other = i + 1 < d ? vski_folded_prefix(sorted[i]->name, sorted[i + 1]->name, VSK_VERB_SIZE)
                          : 0;
        sorted[i]->shortest = shortest_word(sorted[i]->name, longest > other ? longest : other);
    }
    free(sorted);
    return entries;
}

static size_t put(char *out, size_t at, const char *s, size_t n)
{
    memcpy(out + at, s, n);
    return at + n;
}

size_t vski_verb_notation(const VerbEntry *entry, char *out)
{
    size_t length = strlen(entry->name), n, j = entry->shortest;
    if (entry->kind != VERB_FIRST || j == 0) {
        n = put(out, 0, entry->name, length);
        return put(out, n, " (never selected)", 17);
    }
    n = put(out, 0, entry->name, j);
    if (memchr(entry->name, '/', length) != NULL) {
        n = put(out, n, " (", 2);
        n = put(out, n, entry->name, length);
        return put(out, n, ")", 1);
    }
    if (j < length) {
        n = put(out, n, "[", 1);
        n = put(out, n, entry->name + j, length - j);
        n = put(out, n, "]", 1);
    }
    return n;
}

/* A function to suggest: its entry and how far the word lies from it. */
typedef struct VerbPick {
    const VerbEntry *entry;
    unsigned distance;
} VerbPick;

/* Nearest first; ties stay in file order (the order they were chosen
 * in), since the sort is stable. */
static int pick_after(const void *a, const void *b)
{
    return ((const VerbPick *)a)->distance > ((const VerbPick *)b)->distance;
}

/* How far word[0..length) lies from name: to the whole name or to its
 * beginning as long as the word, whichever is nearer; above limit where
 * it is not within it. */
static unsigned distance_to(const char *word, size_t length, const char *name, int limit)
{
    size_t m = strlen(name), shorter = length < m ? length : m;
    unsigned whole, beginning;
    if (length > m + (size_t)limit)
        return (unsigned)limit + 1;
    whole = vski_text_distance(word, length, name, m);
    beginning = vski_text_distance(word, length, name, shorter);
    return whole < beginning ? whole : beginning;
}

/* The functions to suggest for code into picks (with room for twice as
 * many as there are functions: the sort's spare room): how many. */
static size_t choose_picks(const VerbEntry *entries, size_t n, int code, const char *word,
                           size_t length, VerbPick *picks)
{
    int limit = vski_near_limit(length);
    size_t k, chosen = 0;
    unsigned d = 0;
    for (k = 0; k < n; ++k) {
        if (entries[k].kind != VERB_FIRST || entries[k].shortest == 0)
            continue;
        if (code == VSK_AMBIGUOUS_COMMAND) {
            if (!begins(entries[k].name, word, length))
                continue;
        } else if (limit < 0 ||
                   (d = distance_to(word, length, entries[k].name, limit)) > (unsigned)limit) {
            continue;
        }
        picks[chosen].entry = &entries[k];
        picks[chosen].distance = code == VSK_AMBIGUOUS_COMMAND ? 0 : d;
        ++chosen;
    }
    vski_sort(picks, chosen, sizeof *picks, picks + n, pick_after);
    return chosen;
}

/* The most the lines kept with a message may take (the funnel's own bound
 * for what it keeps). */
#define KEPT_LIMIT (((size_t)-1 - 256) / 4)

int vski_fail_verb(VskError *error, int code, const VerbList *list, const char *word,
                   size_t length)
{
    VerbEntry *entries;
    VerbPick *picks = NULL;
    char *lines = NULL, notation[VSKI_NOTATION_SIZE];
    size_t n = (size_t)list->count, chosen = 0, k, total = 0, at = 0, one;
    if (error == NULL)
        return code;
    entries = vski_verb_entries(list);
    if (entries != NULL && n <= (size_t)-1 / 2 / sizeof *picks)
        picks = (VerbPick *)malloc(n > 0 ? 2 * n * sizeof *picks : 1);
    if (picks != NULL)
        chosen = choose_picks(entries, n, code, word, length, picks);
    for (k = 0; k < chosen && total <= KEPT_LIMIT; ++k)
        total += vski_verb_notation(picks[k].entry, notation) + 1;
    if (chosen > 0 && total <= KEPT_LIMIT)
        lines = (char *)malloc(total);
    if (lines != NULL) {
        for (k = 0; k < chosen; ++k) {
            one = vski_verb_notation(picks[k].entry, lines + at);
            at += one;
            lines[at++] = '\n';
        }
    }
    code = vski_fail_token(error, code, word, length, lines, lines != NULL ? total : 0);
    free(lines);
    free(picks);
    free(entries);
    return code;
}
