// compare_command.cpp - vsldump --compare OLD NEW as a command: both
// libraries read and checked as the loader reads them (OLD first), the
// findings and the summary line, and the exit status.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <voskar/params.h>

#include "compare.h"
#include "letter_case.h"
#include "library_reader.h"
#include "runtime_messages.h"
#include "tool_options.h"

static const char USAGE[] = "usage: vsldump --compare OLD NEW\n";

// The functions of the library file name, the first block of each name in
// file order; false after the loader's message when it cannot be read.
static bool read_library(const char *name, std::vector<LibraryFunction> &functions)
{
    errno = 0;
    FILE *file = vsk_host_fopen(name, "rb");
    if (file == nullptr) {              // no memory to open it is not a missing file
        if (errno == ENOMEM)
            throw std::bad_alloc();
        std::printf(MSG_VSK01, name);
        return false;
    }
    voskar::LibrarySource source = {file, nullptr, 0, 0};
    voskar::ReadResult result = voskar::read_signature(&source);
    static voskar::LibraryBlock block;
    while (result == voskar::VSL_OK &&
           (result = voskar::read_block(&source, &block)) == voskar::VSL_OK) {
        bool seen = false;
        for (const LibraryFunction &f : functions)
            seen = seen || voskar::equal_folded(f.name.c_str(), block.name);
        if (!seen)
            functions.push_back({block.name, {block.records, block.records + block.count}});
    }
    std::fclose(file);
    if (result == voskar::VSL_END)
        return true;
    std::printf(result == voskar::VSL_DAMAGED ? MSG_VSK04 : MSG_VSK02, name);
    return false;
}

// status, or 2 when standard output was lost.
static int finished(const char *tool, int status)
{
    return finish_output(tool, 0) == 0 ? status : 2;
}

int compare_command(const char *tool, int argc, char **argv)
{
    if (argc != 4) {
        std::fputs(USAGE, stdout);
        return finished(tool, 2);
    }
    try {
        std::vector<LibraryFunction> old_library, new_library;
        if (!read_library(argv[2], old_library) || !read_library(argv[3], new_library))
            return finished(tool, 2);
        Comparison found;
        compare_libraries(old_library, new_library, found);
        std::fwrite(found.lines.data(), 1, found.lines.size(), stdout);
        std::printf("%lu breaking, %lu other changes\n", found.breaking, found.other);
        return finished(tool, found.breaking > 0 ? 1 : 0);
    } catch (const std::bad_alloc &) {
        std::fputs(MSG_VSK06, stdout);
        return finished(tool, 2);
    }
}
