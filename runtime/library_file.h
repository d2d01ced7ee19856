/* library_file.h - the layout of a library file (.VSL).
 *
 * A signature line "VOSKAR file, Version 1.1, <notice>" ended by LF and
 * 0x1A, then one block per function: a 9-byte name field, a 32-bit
 * little-endian record count (0 to 100) and that many 150-byte records.
 */
#ifndef VOSKAR_LIBRARY_FILE_H
#define VOSKAR_LIBRARY_FILE_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VSL_SIGNATURE_PREFIX "VOSKAR file, Version 1.1, "
#define VSL_SIGNATURE_END 0x1A
#define VSL_NAME_SIZE 9
#define VSL_COUNT_SIZE 4
#define VSL_MAX_RECORDS 100

/* One parameter or switch; every text field is NUL-terminated and padded
 * with zeros, except that a switch name may fill all 16 bytes. */
typedef struct LibraryRecord {
    uint16_t flags;             /* the ParamFlags word, little-endian */
    char name[16];
    char prompt[51];            /* "~" when no prompt was given */
    char default_text[81];      /* "~" when no default text was given */
} LibraryRecord;

#if defined(__cplusplus) && __cplusplus >= 201103L
static_assert(sizeof(LibraryRecord) == 150, "a library record is 150 bytes");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(LibraryRecord) == 150, "a library record is 150 bytes");
#endif

/* One function block as read from a file. */
typedef struct LibraryBlock {
    char name[VSL_NAME_SIZE];
    uint32_t count;
    LibraryRecord records[VSL_MAX_RECORDS];
} LibraryBlock;

/* Open library_name (through the host file-name layer) and check its
 * signature, leaving the file at its first block. On failure writes
 * ?VSK01 or ?VSK02 and leaves through fatal_exit. */
FILE *vsl_open(const char *library_name);

/* Read and check the next block of file: 1 when one was read, 0 when the
 * file ends cleanly where a block could start. On failure closes the
 * file, writes ?VSK02 or ?VSK04 naming library_name, and leaves through
 * fatal_exit. */
int vsl_next_block(FILE *file, const char *library_name, LibraryBlock *block);

#ifdef __cplusplus
}
#endif

#endif
