/* help_block.c - a help block as the tools read it, a LibraryBlock: which
 * block is one, and which record each of its texts describes. */
#include <string.h>

#include "library_reader.h"

int vski_is_help_block(const LibraryBlock *block, const char *name_field)
{
    size_t i;
    if (block->count == 0 || memcmp(block->name, name_field, VSL_NAME_SIZE) != 0)
        return 0;
    for (i = 0; i < (size_t)block->count; ++i)
        if (block->records[i].flags != VSL_HELP_FLAGS)
            return 0;
    return 1;
}

size_t vski_described_record(const LibraryRecord *records, size_t count, const char *help_name)
{
    size_t i;
    if (help_name[0] == '\0')
        return count;
    for (i = 0; i < count; ++i)
        if (memcmp(records[i].name, help_name, VSL_RECORD_NAME_SIZE) == 0)
            return i;
    return count;
}
