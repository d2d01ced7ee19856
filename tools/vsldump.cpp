// vsldump - prints a library file as definition source that compiles back
// to the same blocks: vsldump LIBRARY (and vsldump --compare OLD NEW,
// compare.h; vsldump --check SOURCE..., definition_check.h)
//
// The whole file is checked first and nothing is printed for a damaged
// one; then it is read again and printed one block at a time, so memory
// stays flat however large the library. A library that cannot be read
// twice (a pipe) is held in memory. Each block's lines are compiled back
// silently: a block they do not give again gets "! warning:" lines before
// its function, and the exit status is 2 (lost output, 1, wins over it).
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "compare.h"
#include "definition_check.h"
#include "dump_lines.h"
#include "faithfulness.h"
#include "internal.h"
#include "library_reader.h"
#include "tool_options.h"

static const char TOOL[] = "vsldump";
static const char USAGE[] = "usage: vsldump LIBRARY\n";
static const char HELP[] = "usage: vsldump LIBRARY\n"
                           "       vsldump --compare OLD NEW\n"
                           "       vsldump --check [--strict] SOURCE...\n"
                           "       vsldump --help | --version\n";

// The blocks of an open library: the file itself when it can be read
// again from the first block, otherwise its blocks held in memory.
struct Library {
    const char *name;
    FILE *file;
    long first_block;
    std::vector<unsigned char> held;
    LibrarySource source;
};

// The message of a failed read (the one mapping the loader uses too).
static void read_failed(const Library &library, ReadResult result)
{
    VskError error = {0, nullptr};
    vski_fail_read(&error, result, library.name, nullptr);
    vski_print_error(&error);
    vsk_error_free(&error);
}

// Open name and check its signature (?VSK01, ?VSK02 and ?VSK06 end the
// program).
static bool open_library(const char *name, Library &library)
{
    library.name = name;
    VskError error = {0, nullptr};
    if (vski_open_library(name, &library.file, &error) != 0)
        vski_exit_with(&error);
    vski_file_source(&library.source, library.file, nullptr);
    ReadResult signature = vski_read_signature(&library.source);
    if (signature != VSL_OK) {
        std::fclose(library.file);
        read_failed(library, signature);
        vsk_fatal_exit();
    }
    library.first_block = std::ftell(library.file);
    if (library.first_block >= 0 && std::fseek(library.file, library.first_block, SEEK_SET) == 0)
        return true;
    unsigned char chunk[16384];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, library.file)) > 0)
        library.held.insert(library.held.end(), chunk, chunk + got);
    bool read = !std::ferror(library.file);
    std::fclose(library.file);
    library.file = nullptr;
    vski_memory_source(&library.source, library.held.data(), library.held.size());
    if (!read)
        read_failed(library, VSL_UNREADABLE);
    return read;
}

// Back to the first block; false when the file cannot be read again.
static bool rewind_library(Library &library)
{
    if (library.file == nullptr) {
        library.source.at = 0;
        return true;
    }
    return std::fseek(library.file, library.first_block, SEEK_SET) == 0;
}

// The next block: true when one was read, false at the clean end or after
// the message of a read failure or damage (*failed set).
static bool next_block(Library &library, LibraryBlock &block, bool *failed)
{
    ReadResult result = vski_read_block(&library.source, &block, nullptr);
    if (result == VSL_OK)
        return true;
    if (result != VSL_END) {
        read_failed(library, result);
        *failed = true;
    }
    return false;
}

static int dump(int argc, char **argv)
{
    int status = tool_option(TOOL, HELP, argc, argv);
    if (status >= 0)
        return status;
    if (argc >= 2 && std::strcmp(argv[1], "--compare") == 0)
        return compare_command(TOOL, argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0)
        return check_command(TOOL, argc, argv);
    if (argc != 2) {
        std::fputs(USAGE, stdout);
        return finish_output(TOOL, 1);
    }
    Library library;
    if (!open_library(argv[1], library))
        return finish_output(TOOL, 1);
    static LibraryBlock block;
    bool failed = false;
    while (next_block(library, block, &failed)) {     // check it all before printing
    }
    if (!failed && !rewind_library(library)) {
        read_failed(library, VSL_UNREADABLE);
        failed = true;
    }
    status = 0;
    FunctionText function;
    // A block is printed with its help block, the one right after it.
    static LibraryBlock after;
    bool have_after = !failed && next_block(library, after, &failed);
    for (bool first = true; have_after; first = false) {
        std::swap(block, after);
        have_after = next_block(library, after, &failed);
        const LibraryBlock *help = nullptr;
        if (have_after && vski_is_help_block(&after, block.name)) {
            help = &after;
            have_after = false;                 // read the next one once this one is printed
        }
        if (!first)
            std::fputc('\n', stdout);
        function_text(block, help, function);
        std::string warning = unfaithful(block, function, help);
        if (!warning.empty())
            status = 2;                         // printed all the same, the closest source
        std::fwrite(warning.data(), 1, warning.size(), stdout);
        std::fwrite(function.text.data(), 1, function.text.size(), stdout);
        if (help != nullptr)
            have_after = next_block(library, after, &failed);
    }
    if (library.file != nullptr)
        std::fclose(library.file);
    return finish_output(TOOL, failed ? 1 : status);
}

int main(int argc, char **argv)
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);   // a dump compiles back only with LF alone
#endif
    try {
        return dump(argc, argv);
    } catch (const std::bad_alloc &) {
        return out_of_memory(TOOL);
    }
}
