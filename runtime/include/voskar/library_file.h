/* voskar/library_file.h - the layout of a library file (.VSL).
 *
 * A signature line "VOSKAR file, Version 1.1, <notice>" ended by LF and
 * 0x1A, then one block per function: a 9-byte name field, a 32-bit
 * little-endian record count (0 to 100) and that many 150-byte records.
 * Every integer is little-endian; every text field is NUL-terminated and
 * padded with zeros, except that a switch name may fill all 16 bytes.
 *
 * A function with help texts has a help block right after its own: the
 * same name field, one record per text, each with the flags word
 * VSL_HELP_FLAGS (a pair no real record has), prompt "~" and the text in
 * default_text; its name is that of the record it describes, or empty
 * within its 16 bytes for a description line of the function. A reader
 * that takes the first block of a name never loads it.
 */
#ifndef VOSKAR_LIBRARY_FILE_H
#define VOSKAR_LIBRARY_FILE_H

/* The fixed-width integers of the layouts, from <stdint.h> where the
 * compiler has it, otherwise from the C90 types of those widths (a 16-bit
 * compiler's int is 16 bits, its long 32). */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#include <stdint.h>
typedef uint16_t VskUint16;
typedef int16_t VskInt16;
typedef uint32_t VskUint32;
#else
#include <limits.h>
typedef unsigned short VskUint16;
typedef short VskInt16;
#if UINT_MAX >= 0xFFFFFFFFUL
typedef unsigned int VskUint32;
#else
typedef unsigned long VskUint32;
#endif
#endif

#define VSL_SIGNATURE_PREFIX "VOSKAR file, Version 1.1, "
#define VSL_SIGNATURE_END 0x1A
#define VSL_NAME_SIZE 9                 /* a function name: 1 to 8 characters and a NUL */
#define VSL_COUNT_SIZE 4
#define VSL_BLOCK_HEAD (VSL_NAME_SIZE + VSL_COUNT_SIZE)
#define VSL_MAX_RECORDS 100
#define VSL_HELP_FLAGS 0x0018           /* PF_SWITCH | PF_REQUIRED: a help block's record */

/* One parameter or switch, 150 bytes as the file stores it. */
typedef struct LibraryRecord {
    VskUint16 flags;            /* the ParamFlags word */
    char name[16];
    char prompt[51];            /* "~" when no prompt was given */
    char default_text[81];      /* "~" when no default text was given */
} LibraryRecord;

#if defined(__cplusplus) && __cplusplus >= 201103L
static_assert(sizeof(LibraryRecord) == 150, "a library record is 150 bytes");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(LibraryRecord) == 150, "a library record is 150 bytes");
#endif

/* The field limits, derived from the layout: the longest text a field holds
 * with its NUL. */
#define VSL_PROMPT_LIMIT (sizeof(((LibraryRecord *)0)->prompt) - 1)             /* 50 */
#define VSL_DEFAULT_LIMIT (sizeof(((LibraryRecord *)0)->default_text) - 1)      /* 80 */
#define VSL_RECORD_NAME_SIZE (sizeof(((LibraryRecord *)0)->name))               /* 16 */
#define VSL_RECORD_SIZE (sizeof(LibraryRecord))                                 /* 150 */

#endif
