/* library_reader.h - reads and checks library files (internal to the
 * project: the loader and vsldump share it). Results only: what a result
 * means to a user is vski_fail_read's. */
#ifndef VOSKAR_LIBRARY_READER_H
#define VOSKAR_LIBRARY_READER_H

#include <stddef.h>
#include <stdio.h>

#include <voskar/library_file.h>
#include <voskar/params.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One function block as read from a library. */
typedef struct LibraryBlock {
    char name[VSL_NAME_SIZE];
    unsigned long count;
    LibraryRecord records[VSL_MAX_RECORDS];
} LibraryBlock;

/* Where library bytes come from: an open file, or bytes in memory. A file
 * read through a window (window not null, VSL_WINDOW bytes) is checked
 * where it lies, without copying records it does not keep. */
typedef struct LibrarySource {
    FILE *file;                 /* null: the bytes below */
    const unsigned char *bytes; /* the bytes in memory, or the window */
    size_t size, at;            /* the bytes, or the window's filled part */
    unsigned char *window;      /* a file's buffer, or null: stdio alone */
    int exact;                  /* the window is filled with the bytes asked for only */
    int failed;                 /* a read of the file has failed (ferror) */
} LibrarySource;

/* The window for a size_t whose largest value is size_max: 1 MiB and
 * 16 KiB, room for a read of 1 MiB (as few reads of a large library as
 * the best whole-file read makes) beside the largest block (100 records,
 * 15,013 bytes) that the previous read cut, and 16 KiB where size_t is 16
 * bits. Only the pages a read fills are touched. */
#define VSKI_WINDOW_FOR(size_max) ((size_max) > 0xFFFFUL ? 1064960UL : 16384UL)
#define VSL_WINDOW ((size_t)VSKI_WINDOW_FOR((size_t)-1))

typedef enum ReadResult {
    VSL_OK,                     /* read and checked */
    VSL_END,                    /* the library ends cleanly here */
    VSL_UNREADABLE,             /* not a library, or a read error: ?VSK02 */
    VSL_DAMAGED                 /* cut short or a field out of bounds: ?VSK04 */
} ReadResult;

/* A source over size bytes in memory (bytes may be null when size is 0). */
void vski_memory_source(LibrarySource *source, const void *bytes, size_t size);

/* A source over an open file, read through window (VSL_WINDOW bytes) in
 * large reads or, when window is null, through stdio alone (vsldump's
 * reading). */
void vski_file_source(LibrarySource *source, FILE *file, unsigned char *window);

/* "VOSKAR file, Version 1.1, ", a notice, LF right before the first 0x1A;
 * leaves the source at the first block. */
ReadResult vski_read_signature(LibrarySource *source);

/* The record count of a block head's four little-endian bytes. */
unsigned long vski_block_count(const unsigned char *bytes);

/* The next block: a name with its NUL, a count of 0 to 100, whole records
 * whose texts end in their fields (a record name may fill its 16 bytes)
 * and whose flags use bits 0 to 6 only. The name and count are always
 * filled in; the records only when records_of is null or names the block
 * (letters a-z folded). */
ReadResult vski_read_block(LibrarySource *source, LibraryBlock *block, const char *records_of);

/* The first block from here on whose name is name (letters a-z folded),
 * its name, count and records filled in, in a window or memory source;
 * every block it passes over is checked as vski_read_block checks it, and
 * a failure is the first one met. VSL_END when no block has that name. */
ReadResult vski_find_block(LibrarySource *source, LibraryBlock *block, const char *name);

/* The help block of the block just read, whose name field is name_field
 * (9 bytes): where the next block has the same 9 bytes, it is read and
 * checked as any block is; VSL_OK when it is a help block, *bytes then its
 * head and records where they lie (valid until the source is read again).
 * VSL_END when the source ends or holds fewer than a name field's bytes
 * here, when the next name differs, and when the block is no help block.
 * For a window or memory source. */
ReadResult vski_read_help_block(LibrarySource *source, const char *name_field,
                                const unsigned char **bytes);

/* Whether the block whose head and records are at bytes is the help block
 * of the block right before it, whose name field is name_field (null:
 * there is none): the same 9 bytes, and one or more records, each with the
 * flags word VSL_HELP_FLAGS. */
int vski_help_block_at(const unsigned char *bytes, const unsigned char *name_field);

/* help_block.c, for the tools: whether block is the help block of the
 * block right before it, whose name field is name_field (as
 * vski_help_block_at); and the record among records[0..count) that a help
 * record named help_name (16 bytes) describes: the first of that name,
 * count where there is none and for a description line (a name empty
 * within its 16 bytes). */
int vski_is_help_block(const LibraryBlock *block, const char *name_field);
size_t vski_described_record(const LibraryRecord *records, size_t count, const char *help_name);

/* The flags word of a record's bytes, stored least significant first. */
#define VSKI_RECORD_FLAGS(bytes) ((unsigned)(bytes)[0] | (unsigned)(bytes)[1] << 8)

/* The next block, checked as vski_find_block checks the blocks it passes
 * over, at *bytes (its head, then its records; valid until the next read)
 * in a window or memory source; VSL_END at the clean end. */
ReadResult vski_next_block(LibrarySource *source, const unsigned char **bytes);

/* The checks of a block head in the got bytes there are (fewer than a head
 * where the source ends): the name with its NUL, then a count of 0 to 100
 * into *count. */
ReadResult vski_head_sound(const LibrarySource *source, const unsigned char *head, size_t got,
                           unsigned long *count);

/* Whether each of count records at records is sound (texts that end in
 * their fields, flags of bits 0 to 6). */
int vski_records_sound(const unsigned char *records, size_t count);

/* What a read cut short is: damage, unless the file could not be read. */
ReadResult vski_cut_short(const LibrarySource *source);

/* block's records (block->count of them) from their bytes, which may be
 * the records' own, the flags word in host order. */
void vski_keep_records(LibraryBlock *block, const unsigned char *records);

/* Open library_name through the host file-name layer into a source read
 * through a window of its own: 0, or the message number (?VSK01, ?VSK06).
 * vski_close_window closes it. */
int vski_open_window(const char *library_name, LibrarySource *source, VskError *error);
void vski_close_window(LibrarySource *source);

/* Open library_name for reading through the host file-name layer into
 * *file: 0, or ?VSK01 (?VSK06 when it could not be opened for want of
 * memory) with *file null. */
int vski_open_library(const char *library_name, FILE **file, VskError *error);

/* The first block from source on named function_name loaded into
 * *command as vsk_load loads it (loader.c): 0, or the message number with
 * *command unchanged. */
int vski_load_from(LibrarySource *source, const char *library_name, const char *function_name,
                   CommandDef *command, VskError *error);

/* The one mapping of a failed read to its message: ?VSK02 or ?VSK04 naming
 * library_name, ?VSK03 naming function_name at the clean end; the code. */
int vski_fail_read(VskError *error, ReadResult result, const char *library_name,
                   const char *function_name);

#ifdef __cplusplus
}
#endif

#endif
