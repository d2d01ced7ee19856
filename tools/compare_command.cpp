// compare_command.cpp - vsldump --compare [--verbs] OLD NEW as a command: both
// libraries read and checked as the loader reads them (OLD first), the
// findings and the summary line, and the exit status.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <voskar/params.h>

#include "compare.h"
#include "function_names.h"
#include "internal.h"
#include "library_reader.h"
#include "token_reading.h"
#include "tool_options.h"

static const char USAGE[] = "usage: vsldump --compare OLD NEW\n";

// Print error's message (the memory message too) and free it; false.
static bool refused(VskError &error)
{
    vski_print_error(&error);
    vsk_error_free(&error);
    return false;
}

// The texts of help, the help block of function, as the loader keeps
// them: a description line, or the text of the first record of its name.
static void keep_help(const LibraryBlock &help, LibraryFunction &function)
{
    std::vector<bool> given(function.records.size(), false);
    for (uint32_t i = 0; i < help.count; ++i) {
        const LibraryRecord &h = help.records[i];
        std::string text(h.default_text, strnlen(h.default_text, sizeof h.default_text));
        size_t k = vski_described_record(function.records.data(), function.records.size(), h.name);
        if (h.name[0] == '\0') {
            function.descriptions.push_back(text);
        } else if (k < function.records.size() && !given[k]) {
            function.help[k] = text;
            given[k] = true;
        }
    }
}

// The functions of the library file name, the first block of each name in
// file order; false after the loader's message when it cannot be read.
static bool read_library(const char *name, std::vector<LibraryFunction> &functions)
{
    VskError error = {0, nullptr};
    FILE *file;
    if (vski_open_library(name, &file, &error) != 0)
        return refused(error);
    static unsigned char window[VSL_WINDOW];    // read in large pieces, checked where they lie
    LibrarySource source;
    std::setvbuf(file, nullptr, _IONBF, 0);     // the window is the buffer
    vski_file_source(&source, file, window);
    ReadResult result = vski_read_signature(&source);
    static LibraryBlock block;
    FunctionNames seen;                         // the names read so far
    char before[VSL_NAME_SIZE] = {};            // the name field of the block before
    bool function_before = false;               // that block is the last function kept
    while (result == VSL_OK && (result = vski_read_block(&source, &block, nullptr)) == VSL_OK) {
        if (vski_is_help_block(&block, before)) {
            if (function_before)
                keep_help(block, functions.back());
            function_before = false;
            std::memset(before, 0, sizeof before);  // a help block has none of its own
            continue;
        }
        std::memcpy(before, block.name, sizeof before);
        function_before = add_name(seen, block.name, functions.size());
        if (function_before)
            functions.push_back({block.name,
                                 {block.records, block.records + block.count},
                                 std::vector<std::string>(block.count),
                                 {}});
    }
    std::fclose(file);
    if (result == VSL_END)
        return true;
    vski_fail_read(&error, result, name, nullptr);
    return refused(error);
}

// status, or 2 when standard output was lost.
static int finished(const char *tool, int status)
{
    return finish_output(tool, 0) == 0 ? status : 2;
}

int compare_command(const char *tool, int argc, char **argv)
{
    bool verbs = argc >= 3 && std::strcmp(argv[2], "--verbs") == 0;
    if (verbs) {                                /* the libraries after it */
        --argc;
        ++argv;
    }
    if (argc != 4) {
        std::fputs(USAGE, stdout);
        return finished(tool, 2);
    }
    try {
        std::vector<LibraryFunction> old_library, new_library;
        if (!read_library(argv[2], old_library) || !read_library(argv[3], new_library))
            return finished(tool, 2);
        Comparison found;
        if (verbs)
            compare_verbs(old_library, new_library, found);
        compare_libraries(old_library, new_library, found);
        std::fwrite(found.lines.data(), 1, found.lines.size(), stdout);
        std::printf("%lu breaking, %lu other changes\n", found.breaking, found.other);
        return finished(tool, found.breaking > 0 ? 1 : 0);
    } catch (const std::bad_alloc &) {
        std::fputs(vsk_message_format(VSK_NO_MEMORY), stdout);
        return finished(tool, 2);
    }
}
