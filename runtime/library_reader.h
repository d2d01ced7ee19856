/* library_reader.h - reads and checks library files (internal to the
 * project: the loader and vsldump share it). */
#ifndef VOSKAR_LIBRARY_READER_H
#define VOSKAR_LIBRARY_READER_H

#include <stddef.h>
#include <stdio.h>

#include <voskar/library_file.h>

namespace voskar {

/* One function block as read from a file. */
struct LibraryBlock {
    char name[VSL_NAME_SIZE];
    uint32_t count;
    LibraryRecord records[VSL_MAX_RECORDS];
};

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
