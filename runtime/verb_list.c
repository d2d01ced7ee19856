/* verb_list.c - one pass over a library for its commands: every block read
 * and checked to the end, each block's name kept (9 bytes a block), and
 * where the blocks of a word known beforehand lie. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "verbs.h"

unsigned long vski_source_offset(const LibrarySource *source)
{
    long at;
    if (source->file == NULL)
        return (unsigned long)source->at;
    at = ftell(source->file);
    return at < 0 ? 0 : (unsigned long)at - (unsigned long)(source->size - source->at);
}

int vski_source_seek(LibrarySource *source, unsigned long offset, int one_block,
                     LibrarySource *again)
{
    if (source->file == NULL) {
        if (source->bytes == NULL || offset > (unsigned long)source->size)
            return 0;
        vski_memory_source(again, source->bytes + (size_t)offset, source->size - (size_t)offset);
        return 1;
    }
    if (offset > (unsigned long)0x7FFFFFFFL || fseek(source->file, (long)offset, SEEK_SET) != 0)
        return 0;
    vski_file_source(again, source->file, source->window);
    again->exact = one_block;
    return 1;
}

void vski_verb_list_start(VerbList *list, int with_kinds, const char *word, size_t length)
{
    list->first = NULL;
    list->last = NULL;
    list->count = 0;
    list->entry_size = VSK_VERB_SIZE + (with_kinds ? 1 : 0);
    list->keep_names = word == NULL;
    list->choosing = word != NULL;
    vski_start_choice(&list->choice, word, length);
    list->blocks_at = 0;
}

void vski_free_verbs(VerbList *list)
{
    VerbChunk *chunk = list->first, *next;
    for (; chunk != NULL; chunk = next) {
        next = chunk->next;
        free(chunk);
    }
    list->first = NULL;
    list->last = NULL;
    list->count = 0;
}

/* Room for one more name at the end of list: where it goes, or null. */
static unsigned char *next_entry(VerbList *list)
{
    size_t in_chunk = (size_t)(list->count % VSKI_VERB_CHUNK);
    VerbChunk *chunk;
    if (in_chunk == 0) {
        chunk = (VerbChunk *)malloc(sizeof(VerbChunk) + VSKI_VERB_CHUNK * list->entry_size);
        if (chunk == NULL)
            return NULL;
        chunk->next = NULL;
        if (list->last != NULL)
            list->last->next = chunk;
        else
            list->first = chunk;
        list->last = chunk;
    }
    return (unsigned char *)(list->last + 1) + in_chunk * list->entry_size;
}

int vski_add_verb(VerbList *list, const char *name)
{
    unsigned char *entry = next_entry(list);
    size_t n = 0;
    if (entry == NULL)
        return 0;
    memset(entry, 0, list->entry_size);
    while (n < VSK_VERB_SIZE - 1 && name[n] != '\0') {
        entry[n] = (unsigned char)name[n];
        ++n;
    }
    ++list->count;
    return 1;
}

/* For a word known beforehand: the choice fed block's name, where the
 * block lies (the source just past it) computed only when the word begins
 * that name. */
static void note_word(VerbList *list, const unsigned char *block, const LibrarySource *source)
{
    if (!vski_verb_candidate(&list->choice, (const char *)block))
        return;
    vski_note_verb(&list->choice, (const char *)block,
                   vski_source_offset(source) - (unsigned long)VSL_BLOCK_HEAD -
                       vski_block_count(block + VSL_NAME_SIZE) * (unsigned long)VSL_RECORD_SIZE);
}

int vski_read_verbs(LibrarySource *source, const char *library_name, VerbList *list,
                    VskError *error)
{
    const unsigned char *bytes;
    unsigned char previous[VSL_NAME_SIZE], *entry;
    int has_previous = 0;
    ReadResult result = vski_read_signature(source);
    if (result != VSL_OK)
        return vski_fail_read(error, result, library_name, NULL);
    list->blocks_at = vski_source_offset(source);
    for (;;) {
        result = vski_next_block(source, &bytes);
        if (result == VSL_END)
            return 0;
        if (result != VSL_OK)
            break;
        if (list->choosing)
            note_word(list, bytes, source);
        if (list->keep_names) {
            entry = next_entry(list);
            if (entry == NULL)
                return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
            memcpy(entry, bytes, VSL_NAME_SIZE);
            if (list->entry_size > VSK_VERB_SIZE) {
                entry[VSK_VERB_SIZE] =
                    (unsigned char)(vski_help_block_at(bytes, has_previous ? previous : NULL)
                                        ? VERB_HELP
                                        : VERB_FIRST);
                memcpy(previous, bytes, VSL_NAME_SIZE);
                /* A help block has none of its own: one after it is a block. */
                has_previous = entry[VSK_VERB_SIZE] != VERB_HELP;
            }
        }
        ++list->count;
    }
    return vski_fail_read(error, result, library_name, NULL);
}
