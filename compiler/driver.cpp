// driver.cpp - vsdc: compiles a definition source (.VSD) into a library (.VSL).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "compiler.h"
#include "diagnostics.h"
#include "library_file_ops.h"
#include "line_reader.h"

// vsdc [/OUTPUT=library | /NOOUTPUT] [/VERBOSE | /NOVERBOSE] source
static ParamDef compiler_output = {PF_SWITCH | VALUE_REQUIRED | PF_NEGATABLE, "OUTPUT",
                                   nullptr, nullptr, nullptr, ST_ABSENT, nullptr};
static ParamDef compiler_file = {PF_REQUIRED, "P1", "Filename", nullptr, nullptr, ST_ABSENT,
                                 nullptr};
static ParamDef compiler_verbose = {PF_SWITCH | PF_NEGATABLE, "VERBOSE", nullptr, nullptr,
                                    nullptr, ST_ABSENT, nullptr};
CommandDef compiler_command = {3, &compiler_output};

static std::string upper_case(std::string name)
{
    for (char &c : name)
        c = fold_letter(c);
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

// The status of a run that wrote only what its standard output shows: 0,
// or 1 with a line on standard error when any of it was lost.
static int output_status(bool output_open)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !output_open) {
        std::fputs(MSG_OUTPUT_LOST, stderr);
        return 1;
    }
    return 0;
}

// --help or -h (the usage text of compiler_command) or --version as the
// only argument: answered on standard output, its status; -1 for every
// other command line, which the runtime then parses as the system's.
static int answer_option(int argc, char **argv, bool output_open)
{
    if (argc != 2)
        return -1;
    std::string option = argv[1];
    if (option == "--version") {
        std::printf("vsdc %d.%d.%d\n", VOSKAR_VERSION_MAJOR, VOSKAR_VERSION_MINOR,
                    VOSKAR_VERSION_PATCH);
        return output_status(output_open);
    }
    if (option != "--help" && option != "-h")
        return -1;
    int length = vsk_format_usage(&compiler_command, "vsdc", nullptr, 0);
    std::string usage(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length < 0 ||
        vsk_format_usage(&compiler_command, "vsdc", usage.data(), usage.size() + 1) < 0) {
        std::fputs(vsk_message_format(VSK_NO_MEMORY), stdout);
        output_status(output_open);
        return 1;
    }
    std::fputs(usage.c_str(), stdout);
    std::fputs(USAGE_NAMES, stdout);
    return output_status(output_open);
}

// The command line, parsed by the runtime against compiler_command after
// the sign-on; a refused one has ended the process. The status of an
// answered --help, -h or --version, else -1.
static int parse_compiler_command(int argc, char **argv, bool output_open)
{
    compiler_output.next = &compiler_file;      // OUTPUT, P1, VERBOSE
    compiler_file.next = &compiler_verbose;
    current_command = &compiler_command;
    std::fputs(SIGN_ON, stderr);
    int answered = answer_option(argc, argv, output_open);
    if (answered < 0)
        parse_command_line("", argc, argv);
    return answered;
}

// The source, open and readable; null after its fatal message. A source
// that cannot be read at all (a directory, say) is reported before the
// library is created, so that no library is lost to it.
static FILE *open_source(CompileRun &run, const std::string &name)
{
    FILE *source = vsk_host_fopen(name.c_str(), "rb");
    if (source == nullptr) {
        report(run, DIAG_FATAL, MSG_FILE_NOT_FOUND, name.c_str());
        return nullptr;
    }
    std::setvbuf(source, nullptr, _IONBF, 0);   // the line reader buffers it
    int first = std::getc(source);
    if (std::ferror(source)) {
        report(run, DIAG_FATAL, MSG_READ_ERROR, name.c_str());
        std::fclose(source);
        return nullptr;
    }
    if (first != EOF)
        std::ungetc(first, source);
    return source;
}

// The library, created with its signature written; false after the fatal
// message. The name is refused when it denotes the source itself.
static bool open_library(CompileRun &run, LibraryFile &library, FILE *source,
                         const std::string &name)
{
    char *path = vsk_host_path(name.c_str());
    bool replaces = path != nullptr && is_same_file(source, path);
    bool created = !replaces && path != nullptr && create_library(library, path);
    std::free(path);
    if (replaces) {
        report(run, DIAG_FATAL, MSG_REPLACES_SOURCE, name.c_str());
        return false;
    }
    if (!created) {
        report(run, DIAG_FATAL, MSG_NOT_CREATED, name.c_str());
        return false;
    }
    run.library.file = library.file;
    write_library_signature(run.library);
    return true;
}

// Every line of the source through the compiler; false when the run ended
// with a fatal message, a read error's included.
static bool compile_file(CompileRun &run, FILE *source, const std::string &name)
{
    auto reader = std::make_unique<LineReader>();
    read_from_file(*reader, source);
    size_t length;
    NormalizedLine normalized;
    for (char *read; (read = read_source_line(*reader, length, normalized)) != nullptr;)
        if (compile_source_line(run, read, length, normalized) == LN_FATAL)
            return false;
    if (reader->failed) {
        report(run, DIAG_FATAL, MSG_READ_ERROR, name.c_str());
        return false;
    }
    finish_compilation(run);
    return true;
}

// The library's last bytes written, then the file closed (and, written
// under a temporary name, given the library's); false, after its message,
// when it lost bytes. A temporary the host would not remove is named.
static bool end_library(CompileRun &run, LibraryFile &library, const std::string &name)
{
    bool kept = close_library(library);
    if (!kept)
        report(run, DIAG_FATAL, MSG_WRITE_ERROR, name.c_str());
    if (!library.left_behind.empty())
        report(run, DIAG_PLAIN, MSG_TEMPORARY_LEFT, library.left_behind.c_str());
    return kept;
}

// The exit status of a completed run: 0, or -1 when the library lost bytes
// or could not be closed; 1 when standard output lost any of its text.
static int completed_status(bool library_kept, bool output_open)
{
    if (!library_kept)
        return -1;
    return output_status(output_open);
}

// The run after the command line: names, files, lines, the exit status.
// Everything a run allocates may find no memory: that is a fatal message
// too, and the library is left as any fatal end leaves it. A library that
// lost bytes ends the run with -1, a fatal message's run as well.
static int run_compiler(CompileRun &run, LibraryFile &library, std::string &library_text,
                        FILE *&source, bool output_open)
{
    if (compiler_verbose.status == ST_GIVEN)
        run.listing = stdout;
    std::string base;
    std::string source_text = source_name(compiler_file.value, base);
    source = open_source(run, source_text);
    if (source == nullptr)
        vsk_fatal_exit();
    if (compiler_output.status != ST_NEGATED) {
        library_text = library_name(base);
        if (!open_library(run, library, source, library_text)) {
            std::fclose(source);
            vsk_fatal_exit();
        }
    }
    bool completed = compile_file(run, source, source_text);
    std::fclose(source);
    source = nullptr;
    bool library_kept = library.file == nullptr || end_library(run, library, library_text);
    if (!completed && library_kept)
        vsk_fatal_exit();
    return completed_status(library_kept, output_open);
}

int main(int argc, char **argv)
{
    bool output_open = open_standard_descriptors();
    catch_ending_signals();
    int answered = parse_compiler_command(argc, argv, output_open);
    if (answered >= 0)
        return answered;
    static CompileRun run;                      // lives as long as the process
    LibraryFile library;
    std::string library_text;
    FILE *source = nullptr;
    try {
        return run_compiler(run, library, library_text, source, output_open);
    } catch (const std::bad_alloc &) {
        report(run, DIAG_FATAL, MSG_NO_MEMORY, run.line);
        if (source != nullptr)
            std::fclose(source);
        if (library.file != nullptr && !end_library(run, library, library_text))
            return -1;
        vsk_fatal_exit();
    }
}
