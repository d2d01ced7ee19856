/* library_reader.h - reads and checks library files (internal to the
 * project: the loader and vsldump share it). */
#ifndef VOSKAR_LIBRARY_READER_H
#define VOSKAR_LIBRARY_READER_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <voskar/library_file.h>

namespace voskar {

/* One function block as read from a library. */
struct LibraryBlock {
    char name[VSL_NAME_SIZE];
    uint32_t count;
    LibraryRecord records[VSL_MAX_RECORDS];
};

/* Where library bytes come from: an open file, or bytes in memory. A file
 * read through a window (window not null, at least VSL_WINDOW bytes) is
 * checked where it lies, without copying records it does not keep. */
struct LibrarySource {
    FILE *file;                 /* null: the bytes below */
    const unsigned char *bytes;
    size_t size, at;            /* the bytes, or the window's filled part */
    unsigned char *window = nullptr;   /* a file's buffer, or null: stdio alone */
};

/* Room for the largest block, several times over. */
enum { VSL_WINDOW = 1 << 16 };

enum ReadResult {
    VSL_OK,                     /* read and checked */
    VSL_END,                    /* the library ends cleanly here */
    VSL_UNREADABLE,             /* not a library, or a read error: ?VSK02 */
    VSL_DAMAGED                 /* cut short or a field out of bounds: ?VSK04 */
};

/* "VOSKAR file, Version 1.1, ", a notice, LF right before the first 0x1A;
 * leaves the source at the first block. */
ReadResult read_signature(LibrarySource *source);

/* The next block: a name with its NUL, a count of 0 to 100, whole records
 * whose texts end in their fields (a record name may fill its 16 bytes)
 * and whose flags use bits 0 to 6 only. The name and count are always
 * filled in; the records only when records_of is null or names the block
 * (letters a-z folded). */
ReadResult read_block(LibrarySource *source, LibraryBlock *block, const char *records_of);

/* The same, every block's records filled in. */
inline ReadResult read_block(LibrarySource *source, LibraryBlock *block)
{
    return read_block(source, block, nullptr);
}

/* Open library_name (through the host file-name layer) and check its
 * signature, leaving the file at its first block. On failure writes
 * ?VSK01 or ?VSK02 and leaves through vsk_fatal_exit. */
FILE *vsl_open(const char *library_name);

/* Read and check the next block of file: 1 when one was read, 0 when the
 * file ends cleanly where a block could start. On failure closes the
 * file, writes ?VSK02 or ?VSK04 naming library_name, and leaves through
 * vsk_fatal_exit. */
int vsl_next_block(FILE *file, const char *library_name, LibraryBlock *block);

}

#endif
