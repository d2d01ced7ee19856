// loader.cpp - a compiled function as a CommandDef, from a library file or
// from library bytes in memory.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "library_reader.h"
#include "runtime_messages.h"

using voskar::LibraryBlock;

// The bytes a text field takes in memory: none for "~", the absent text.
static size_t text_size(const char *field)
{
    return std::strcmp(field, "~") == 0 ? 0 : std::strlen(field) + 1;
}

// Copy a field into the texts area at *at; null for "~".
static const char *place_text(const char *field, char **at)
{
    size_t size = text_size(field);
    if (size == 0)
        return nullptr;
    char *text = *at;
    std::memcpy(text, field, size);
    *at += size;
    return text;
}

// One ParamDef per record in file order, their texts behind them, all in
// one block held for command; 0, or ?VSK06 with command unchanged.
static int build_definition(const LibraryBlock *block, CommandDef *command, VskError *error)
{
    size_t size = block->count * sizeof(ParamDef);
    for (uint32_t i = 0; i < block->count; ++i)
        size += text_size(block->records[i].prompt) + text_size(block->records[i].default_text);
    if (block->count == 0) {                    // nothing to hold
        command->count = 0;
        command->first = nullptr;
        return 0;
    }
    ParamDef *records = static_cast<ParamDef *>(voskar::hold_load(size));
    if (records == nullptr)
        return voskar::fail(error, 6, MSG_VSK06);
    char *texts = reinterpret_cast<char *>(records + block->count);
    for (uint32_t i = 0; i < block->count; ++i) {
        const LibraryRecord *record = &block->records[i];
        ParamDef *p = &records[i];
        p->flags = record->flags;
        std::memcpy(p->name, record->name, sizeof p->name);
        p->prompt = place_text(record->prompt, &texts);
        p->default_text = place_text(record->default_text, &texts);
        p->next = i + 1 < block->count ? &records[i + 1] : nullptr;
        p->status = ST_ABSENT;
        p->value = nullptr;
    }
    command->first = records;
    command->count = static_cast<int16_t>(block->count);
    return 0;
}

// The first block named function_name (letters a-z folded) after a good
// signature; every block the search reaches is checked.
static int load(voskar::LibrarySource *source, const char *library_name,
                const char *function_name, CommandDef *command, VskError *error)
{
    vsk_error_free(error);
    if (voskar::read_signature(source) != voskar::VSL_OK)
        return voskar::fail(error, 2, MSG_VSK02, library_name);
    LibraryBlock *block = static_cast<LibraryBlock *>(std::malloc(sizeof(LibraryBlock)));
    if (block == nullptr)
        return voskar::fail(error, 6, MSG_VSK06);
    int code;
    for (;;) {
        voskar::ReadResult result = voskar::read_block(source, block, function_name);
        if (result == voskar::VSL_OK && !voskar::equal_folded(function_name, block->name))
            continue;
        if (result == voskar::VSL_OK)
            code = build_definition(block, command, error);
        else if (result == voskar::VSL_END)
            code = voskar::fail(error, 3, MSG_VSK03, function_name);
        else if (result == voskar::VSL_UNREADABLE)
            code = voskar::fail(error, 2, MSG_VSK02, library_name);
        else
            code = voskar::fail(error, 4, MSG_VSK04, library_name);
        break;
    }
    std::free(block);
    return code;
}

extern "C" int vsk_load(const char *library_name, const char *function_name,
                        CommandDef *command, VskError *error)
{
    errno = 0;
    FILE *file = vsk_host_fopen(library_name, "rb");
    if (file == nullptr) {
        vsk_error_free(error);
        if (errno == ENOMEM)    // no memory to open it is not a missing file
            return voskar::fail(error, 6, MSG_VSK06);
        return voskar::fail(error, 1, MSG_VSK01, library_name);
    }
    unsigned char *window = static_cast<unsigned char *>(std::malloc(voskar::VSL_WINDOW));
    if (window == nullptr) {
        std::fclose(file);
        vsk_error_free(error);
        return voskar::fail(error, 6, MSG_VSK06);
    }
    std::setvbuf(file, nullptr, _IONBF, 0);     // the window is the buffer
    voskar::LibrarySource source = {file, nullptr, 0, 0, window};
    int code = load(&source, library_name, function_name, command, error);
    std::fclose(file);
    std::free(window);
    return code;
}

extern "C" int vsk_load_memory(const void *bytes, size_t size, const char *library_name,
                               const char *function_name, CommandDef *command, VskError *error)
{
    voskar::LibrarySource source = {nullptr, static_cast<const unsigned char *>(bytes), size, 0,
                                    nullptr};
    if (bytes == nullptr)
        source.size = 0;
    return load(&source, library_name, function_name, command, error);
}

extern "C" void load_function(const char *library_name, const char *function_name,
                              CommandDef *command)
{
    VskError error = {0, nullptr};
    if (vsk_load(library_name, function_name, command, &error) != 0)
        voskar::exit_with(&error);
}
