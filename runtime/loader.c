/* loader.c - a compiled function as a CommandDef, from a library file or
 * from library bytes in memory. */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "internal.h"
#include "library_reader.h"

#ifndef offsetof            /* a 16-bit compiler's <stddef.h> may lack it */
#define offsetof(type, member) ((size_t)((char *)&((type *)0)->member - (char *)0))
#endif

/* The bytes a text field takes in memory: none for "~", the absent text. */
static size_t text_size(const char *field)
{
    return strcmp(field, "~") == 0 ? 0 : strlen(field) + 1;
}

/* Copy a field into the texts area at *at; null for "~". */
static const char *place_text(const char *field, char **at)
{
    size_t size = text_size(field);
    char *text;
    if (size == 0)
        return NULL;
    text = *at;
    memcpy(text, field, size);
    *at += size;
    return text;
}

/* Add n to *size unless it would pass what a size_t holds; 0 then. */
static int grow(size_t *size, size_t n)
{
    if (*size > (size_t)-1 - n)
        return 0;
    *size += n;
    return 1;
}

/* The help entry of the help record at r (its bytes as the file holds
 * them): its name field, then its text and a NUL, written at out unless
 * out is null; the bytes it takes. */
static size_t help_entry(const unsigned char *r, char *out)
{
    const char *text = (const char *)r + offsetof(LibraryRecord, default_text);
    size_t size = strlen(text) + 1;
    if (out != NULL) {
        memcpy(out, r + offsetof(LibraryRecord, name), VSKI_HELP_NAME_SIZE);
        memcpy(out + VSKI_HELP_NAME_SIZE, text, size);
    }
    return VSKI_HELP_NAME_SIZE + size;
}

/* One ParamDef per record in file order, their texts behind them and,
 * when help (a help block's bytes) is not null, its texts as the help of
 * the load, all in one block held for command; 0, or ?VSK06 with command
 * unchanged. The size is checked against size_t as it grows (a 16-bit
 * size_t holds the largest, 100 records of at most 132 text bytes and 100
 * help texts of at most 97). */
static int build_definition(const LibraryBlock *block, const unsigned char *help,
                            CommandDef *command, VskError *error)
{
    size_t count = (size_t)block->count, size, i, helps = 0;
    ParamDef *records;
    char *texts;
    VskiHelp *slot;
    const unsigned char *r = NULL;
    if (count == 0) {                           /* nothing to hold */
        command->count = 0;
        command->first = NULL;
        return 0;
    }
    size = count * sizeof(ParamDef);
    for (i = 0; i < count; ++i)
        if (!grow(&size, text_size(block->records[i].prompt) +
                             text_size(block->records[i].default_text)))
            return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
    if (help != NULL) {
        helps = (size_t)vski_block_count(help + VSL_NAME_SIZE);
        r = help + VSL_BLOCK_HEAD;
    }
    for (i = 0; i < helps; ++i)
        if (!grow(&size, help_entry(r + i * VSL_RECORD_SIZE, NULL)))
            return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
    records = (ParamDef *)vski_hold_load(size, &slot);
    if (records == NULL)
        return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
    texts = (char *)(records + count);
    for (i = 0; i < count; ++i) {
        const LibraryRecord *record = &block->records[i];
        ParamDef *p = &records[i];
        p->flags = record->flags;
        memcpy(p->name, record->name, sizeof p->name);
        p->prompt = place_text(record->prompt, &texts);
        p->default_text = place_text(record->default_text, &texts);
        p->next = i + 1 < count ? &records[i + 1] : NULL;
        p->status = ST_ABSENT;
        p->value = NULL;
    }
    slot->entries = texts;
    slot->count = helps;
    for (i = 0; i < helps; ++i)
        texts += help_entry(r + i * VSL_RECORD_SIZE, texts);
    command->first = records;
    command->count = (VskInt16)count;
    return 0;
}

int vski_load_from(LibrarySource *source, const char *library_name, const char *function_name,
                   CommandDef *command, VskError *error)
{
    LibraryBlock *block;
    ReadResult result;
    const unsigned char *help;
    int code;
    block = (LibraryBlock *)malloc(sizeof(LibraryBlock));
    if (block == NULL)
        return vski_fail(error, VSK_NO_MEMORY, NULL, 0);
    result = vski_find_block(source, block, function_name);
    if (result == VSL_OK) {                     /* found: then its help block, if any */
        result = vski_read_help_block(source, block->name, &help);
        if (result == VSL_END || result == VSL_OK)
            code = build_definition(block, result == VSL_OK ? help : NULL, command, error);
        else
            code = vski_fail_read(error, result, library_name, function_name);
    } else {
        code = vski_fail_read(error, result, library_name, function_name);
    }
    free(block);
    return code;
}

/* The first block named function_name (letters a-z folded) after a good
 * signature; every block the search reaches is checked. */
static int load(LibrarySource *source, const char *library_name, const char *function_name,
                CommandDef *command, VskError *error)
{
    ReadResult result;
    vsk_error_free(error);
    result = vski_read_signature(source);
    if (result != VSL_OK)
        return vski_fail_read(error, result, library_name, function_name);
    return vski_load_from(source, library_name, function_name, command, error);
}

int vsk_load(const char *library_name, const char *function_name, CommandDef *command,
             VskError *error)
{
    LibrarySource source;
    int code;
    vsk_error_free(error);
    code = vski_open_window(library_name, &source, error);
    if (code != 0)
        return code;
    code = load(&source, library_name, function_name, command, error);
    vski_close_window(&source);
    return code;
}

int vsk_load_memory(const void *bytes, size_t size, const char *library_name,
                    const char *function_name, CommandDef *command, VskError *error)
{
    LibrarySource source;
    vski_memory_source(&source, bytes, size);
    return load(&source, library_name, function_name, command, error);
}

void load_function(const char *library_name, const char *function_name, CommandDef *command)
{
    VskError error;
    error.code = 0;
    error.message = NULL;
    if (vsk_load(library_name, function_name, command, &error) != 0)
        vski_exit_with(&error);
}
