/* block_read.c - a library read block by block with each block's records
 * copied out (vsldump's reading), from a file through stdio alone or from
 * a window or memory source; checked as every reader checks. */
#include <stdio.h>
#include <string.h>

#include "internal.h"
#include "library_reader.h"

ReadResult vski_read_block(LibrarySource *source, LibraryBlock *block, const char *records_of)
{
    unsigned char head[VSL_BLOCK_HEAD];
    const unsigned char *bytes;
    size_t got, size;
    ReadResult result;
    if (source->file == NULL || source->window != NULL) {
        result = vski_next_block(source, &bytes);        /* checked where it lies */
        if (result != VSL_OK)
            return result;
        memcpy(block->name, bytes, VSL_NAME_SIZE);
        block->count = vski_block_count(bytes + VSL_NAME_SIZE);
        bytes += VSL_BLOCK_HEAD;
    } else {
        got = fread(head, 1, sizeof head, source->file);
        source->failed = ferror(source->file) != 0;
        if (source->failed)
            return VSL_UNREADABLE;
        if (got == 0)
            return VSL_END;
        memcpy(block->name, head, VSL_NAME_SIZE);
        result = vski_head_sound(source, head, got, &block->count);
        if (result != VSL_OK)
            return result;
        size = (size_t)block->count * VSL_RECORD_SIZE;         /* at most 15,000 */
        got = fread(block->records, 1, size, source->file);    /* in one read */
        source->failed = ferror(source->file) != 0;
        if (got < size)
            return vski_cut_short(source);
        bytes = (const unsigned char *)block->records;
        if (!vski_records_sound(bytes, (size_t)block->count))
            return VSL_DAMAGED;
    }
    if (records_of == NULL || vski_equal_folded(records_of, block->name))
        vski_keep_records(block, bytes);
    return VSL_OK;
}
