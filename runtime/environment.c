/* environment.c - the value of an environment variable: the host's, or on
 * DOS read from the program's environment block, since bcc's C library
 * has no getenv. */
#include <stdlib.h>
#include <string.h>

#include "internal.h"

#if defined(__BCC__) && defined(__MSDOS__)

/* The segment that byte_at reads. */
static unsigned segment;

/* The byte at segment:offset. */
static unsigned char byte_at(unsigned offset)
{
#asm
    push bp
    mov bp, sp
    push es
    mov es, [_segment]
    mov bx, [bp+4]
    seg es
    mov al, [bx]
    xor ah, ah
    pop es
    pop bp
#endasm
}

/* The program segment prefix's segment (DOS call 62h). */
static unsigned psp_segment(void)
{
#asm
    mov ah, #$62
    int $21
    mov ax, bx
#endasm
}

/* The block holds NAME=VALUE strings, each ended by a NUL, and an empty
 * one after the last; its segment is the word at offset 0x2C of the PSP.
 * DOS names ignore letter case. */
char *vski_environment_value(const char *name, int *no_memory)
{
    unsigned at = 0, i, length;
    size_t name_length = strlen(name);
    char *value;
    *no_memory = 0;
    segment = psp_segment();
    segment = byte_at(0x2C) | (unsigned)byte_at(0x2D) << 8;
    while (byte_at(at) != 0 && at < 0x8000) {
        for (i = 0; i < name_length && byte_at(at + i) != 0 &&
                    VSKI_FOLD((char)byte_at(at + i)) == VSKI_FOLD(name[i]);
             ++i)
            ;
        if (i == name_length && byte_at(at + i) == '=') {
            at += i + 1;
            for (length = 0; byte_at(at + length) != 0 && length < 0x8000; ++length)
                ;
            value = (char *)malloc(length + 1);
            if (value == NULL) {
                *no_memory = 1;
                return NULL;
            }
            for (i = 0; i < length; ++i)
                value[i] = (char)byte_at(at + i);
            value[length] = '\0';
            return value;
        }
        while (byte_at(at) != 0 && at < 0x8000)
            ++at;
        ++at;
    }
    return NULL;
}

#else

char *vski_environment_value(const char *name, int *no_memory)
{
    const char *found = getenv(name);
    size_t length;
    char *value;
    *no_memory = 0;
    if (found == NULL)
        return NULL;
    length = strlen(found);
    value = length < (size_t)-1 ? (char *)malloc(length + 1) : NULL;
    if (value == NULL) {
        *no_memory = 1;
        return NULL;
    }
    memcpy(value, found, length + 1);
    return value;
}

#endif
