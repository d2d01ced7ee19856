// loader.cpp - load_function: a compiled function as a CommandDef.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <voskar/params.h>

#include "internal.h"
#include "library_reader.h"
#include "runtime_messages.h"

using voskar::LibraryBlock;

static void *allocate(size_t size)
{
    void *memory = std::calloc(1, size);
    if (memory == nullptr) {
        std::fputs(MSG_VSK06, stdout);
        vsk_fatal_exit();
    }
    return memory;
}

// "~" is an absent text: null in memory.
static const char *text_of(const char *field)
{
    if (std::strcmp(field, "~") == 0)
        return nullptr;
    char *copy = static_cast<char *>(allocate(std::strlen(field) + 1));
    std::strcpy(copy, field);
    return copy;
}

static void build_definition(const LibraryBlock *block, CommandDef *command)
{
    ParamDef **link = &command->first;
    *link = nullptr;
    for (uint32_t i = 0; i < block->count; ++i) {
        const LibraryRecord *record = &block->records[i];
        auto *p = static_cast<ParamDef *>(allocate(sizeof(ParamDef)));
        p->flags = record->flags;
        std::memcpy(p->name, record->name, sizeof p->name);
        p->prompt = text_of(record->prompt);
        p->default_text = text_of(record->default_text);
        p->status = ST_ABSENT;
        p->value = nullptr;
        *link = p;
        link = &p->next;
    }
    command->count = static_cast<int16_t>(block->count);
}

extern "C" void load_function(const char *library_name, const char *function_name,
                              CommandDef *command)
{
    FILE *file = voskar::vsl_open(library_name);
    auto *block = static_cast<LibraryBlock *>(allocate(sizeof(LibraryBlock)));
    while (voskar::vsl_next_block(file, library_name, block))
        if (equal_folded(function_name, block->name)) {
            build_definition(block, command);
            std::free(block);
            std::fclose(file);
            return;
        }
    std::free(block);
    std::fclose(file);
    std::printf(MSG_VSK03, function_name);
    vsk_fatal_exit();
}
