// driver.cpp - vsdc: compiles a definition source (.VSD) into a library (.VSL).
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compiler.h"
#include "diagnostics.h"

// vsdc [/OUTPUT=library | /NOOUTPUT] [/VERBOSE | /NOVERBOSE] source
static ParamDef compiler_output = {PF_SWITCH | VALUE_REQUIRED | PF_NEGATABLE, "OUTPUT",
                                   nullptr, nullptr, nullptr, ST_ABSENT, nullptr};
static ParamDef compiler_file = {PF_REQUIRED, "P1", "Filename", nullptr, nullptr, ST_ABSENT,
                                 nullptr};
ParamDef compiler_verbose = {PF_SWITCH | PF_NEGATABLE, "VERBOSE", nullptr, nullptr, nullptr,
                             ST_ABSENT, nullptr};
CommandDef compiler_command = {3, &compiler_output};

static std::string upper_case(std::string name)
{
    for (char &c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

// The source: P1 with "NONAME" and ".VSD" where it has none.
static std::string source_name(const char *value, std::string &base)
{
    FileNameParts parts = split_file_name(value);
    if (!parts.has_base)
        parts.base = "NONAME";
    if (!parts.has_extension)
        parts.extension = ".VSD";
    base = parts.base;
    return upper_case(join_file_name(parts));
}

// The library: all of /OUTPUT's value with ".VSL" where it has no extension,
// or the source's base name with ".VSL" in the current directory.
static std::string library_name(const std::string &source_base)
{
    FileNameParts parts;
    if (compiler_output.status == ST_GIVEN_VALUE) {
        parts = split_file_name(compiler_output.value);
        if (!parts.has_extension)
            parts.extension = ".VSL";
    } else {
        parts.base = source_base;
        parts.extension = ".VSL";
    }
    return upper_case(join_file_name(parts));
}

// Whether the library name denotes the open source file itself.
static bool replaces_source(FILE *source, const std::string &library)
{
    struct stat source_stat, library_stat;
    char *path = vsk_host_path(library.c_str());
    bool same = path != nullptr && fstat(fileno(source), &source_stat) == 0 &&
                stat(path, &library_stat) == 0 && source_stat.st_dev == library_stat.st_dev &&
                source_stat.st_ino == library_stat.st_ino;
    std::free(path);
    return same;
}

// Dispatch one normalized line on its first character.
static void compile_line(FunctionBlock &block, char *text, long line, FILE *library)
{
    switch (text[0]) {
    case ':':
        compile_header_line(block, text + 1, line, library);
        break;
    case '$':
        compile_parameter_line(block, text + 1, line);
        break;
    case '/':
        compile_switch_line(block, text + 1, line);
        break;
    default:
        syntax_error(block, text, line);
        break;
    }
}

int main(int argc, char **argv)
{
    compiler_output.next = &compiler_file;      // OUTPUT, P1, VERBOSE
    compiler_file.next = &compiler_verbose;
    current_command = &compiler_command;
    std::fputs(SIGN_ON, stderr);
    parse_command_line("", argc, argv);

    std::string base;
    std::string source_text = source_name(compiler_file.value, base);
    const char *source_dos = source_text.c_str();
    FILE *source = vsk_host_fopen(source_dos, "rb");
    if (source == nullptr) {
        std::printf(MSG_FILE_NOT_FOUND, source_dos);
        vsk_fatal_exit();
    }

    // A source that cannot be read at all (a directory, say) is reported
    // before the library is created, so that no library is lost to it.
    int first = std::getc(source);
    if (std::ferror(source)) {
        std::printf(MSG_READ_ERROR, source_dos);
        vsk_fatal_exit();
    }
    if (first != EOF)
        std::ungetc(first, source);

    FILE *library = nullptr;                    // none with /NOOUTPUT: check only
    if (compiler_output.status != ST_NEGATED) {
        std::string library_text = library_name(base);
        if (replaces_source(source, library_text)) {
            std::printf(MSG_REPLACES_SOURCE, library_text.c_str());
            vsk_fatal_exit();
        }
        library = vsk_host_fopen(library_text.c_str(), "wb");
        if (library == nullptr) {
            std::printf(MSG_NOT_CREATED, library_text.c_str());
            std::fclose(source);
            vsk_fatal_exit();
        }
        write_library_signature(library);
    }

    FunctionBlock block;
    char buffer[132];                           // 131 characters, the line feed included
    long line = 0;
    while (std::fgets(buffer, sizeof buffer, source) != nullptr) {
        if (std::ferror(source))
            break;
        ++line;
        size_t length = std::strlen(buffer);    // the text ends at its first NUL
        if (length > 0 && buffer[length - 1] == '\n')
            buffer[length - 1] = '\0';
        if (compiler_verbose.status == ST_GIVEN)
            std::printf(LISTING_LINE, line, buffer);
        normalize_line(buffer);
        if (buffer[0] != '\0')
            compile_line(block, buffer, line, library);
    }
    if (std::ferror(source)) {
        std::printf(MSG_READ_ERROR, source_dos);
        vsk_fatal_exit();
    }
    std::fclose(source);
    if (block.open_count != 0)
        write_function_block(block.name, block.record_count, block.records, library,
                             block.error_count);
    if (library != nullptr) {
        bool lost = std::ferror(library) != 0;  // a write failed earlier in the run
        if (std::fclose(library) != 0 || lost)
            return -1;
    }
    return 0;
}
