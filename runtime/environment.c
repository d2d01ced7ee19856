/* environment.c - the value of an environment variable: the host's, or on
 * DOS read from the program's environment block, since bcc's C library
 * has no getenv. */
#include <stdlib.h>
#include <string.h>

#include "internal.h"

#if defined(__BCC__) && defined(__MSDOS__)

/* The byte at segment:offset. */
static unsigned char far_byte(unsigned segment, unsigned offset)
{
#asm
    push bp
    mov bp, sp
    push es
    mov es, [bp+4]
    mov bx, [bp+6]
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
    unsigned psp = psp_segment();
    unsigned block = far_byte(psp, 0x2C) | (unsigned)far_byte(psp, 0x2D) << 8;
    unsigned at = 0, i, length;
    size_t name_length = strlen(name);
    char *value;
    *no_memory = 0;
    while (far_byte(block, at) != 0 && at < 0x8000) {
        for (i = 0; i < name_length && far_byte(block, at + i) != 0 &&
                    VSKI_FOLD((char)far_byte(block, at + i)) == VSKI_FOLD(name[i]);
             ++i)
            ;
        if (i == name_length && far_byte(block, at + i) == '=') {
            at += i + 1;
            for (length = 0; far_byte(block, at + length) != 0 && length < 0x8000; ++length)
                ;
            value = (char *)malloc(length + 1);
            if (value == NULL) {
                *no_memory = 1;
                return NULL;
            }
            for (i = 0; i < length; ++i)
                value[i] = (char)far_byte(block, at + i);
            value[length] = '\0';
            return value;
        }
        while (far_byte(block, at) != 0 && at < 0x8000)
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
