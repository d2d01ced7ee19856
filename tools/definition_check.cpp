// definition_check.cpp - vsldump --check: each source compiled silently as
// vsdc compiles it, one read at a time, keeping the line of every function
// header and record; then each function's switches through the runtime's
// spelling analysis, and each read for a quote left open.
#include "definition_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

#include <voskar/params.h>

#include "compiler.h"
#include "dump_lines.h"
#include "library_reader.h"
#include "line_reader.h"
#include "token_reading.h"
#include "tool_options.h"

static const char USAGE[] = "usage: vsldump --check [--strict] SOURCE...\n";

namespace {

// A function as the compilation wrote it, with the lines it came from.
struct CheckedFunction {
    long line = 0;                      // its header
    LibraryBlock block{};
    std::vector<long> record_lines;     // of each record
};

} // namespace

static std::string_view field(const char *bytes, size_t size)
{
    return std::string_view(bytes, strnlen(bytes, size));
}

// Whether a normalized read leaves a quote open: outside quotes every
// double quote opens one and the next closes it, so an odd count of them
// ends the read inside quotes.
static bool quote_left_open(const NormalizedLine &line)
{
    return std::count(line.text, line.text + line.length, '"') % 2 != 0;
}

// The open function of run as it stands, to be kept with its lines.
static CheckedFunction kept_function(const CompileRun &run, const CheckedFunction &open)
{
    CheckedFunction f = open;
    std::memcpy(f.block.name, run.block.name, sizeof f.block.name);
    f.block.count = static_cast<unsigned long>(run.block.record_count);
    std::copy(run.block.records, run.block.records + run.block.record_count, f.block.records);
    f.record_lines.resize(f.block.count);
    return f;
}

// Every function block the compilation of source writes, as vsdc writes
// them (a fatal line leaves the open function without one), with the
// warnings for quotes left open.
static std::vector<CheckedFunction> compiled_functions(std::string_view source,
                                                       std::vector<CheckWarning> &warnings)
{
    auto run = std::make_unique<CompileRun>();
    std::string bytes;
    run->diagnostics.silent = true;
    run->library.bytes = &bytes;
    auto reader = std::make_unique<LineReader>();
    read_from_memory(*reader, source.data(), source.size());
    std::vector<CheckedFunction> functions;
    CheckedFunction open;
    size_t length;
    for (char *read; (read = read_source_line(*reader, length)) != nullptr;) {
        char copy[LINE_BUFFER];
        std::memcpy(copy, read, length + 1);
        NormalizedLine normalized;
        normalize_source_read(normalized, copy, length);
        long line = run->line + 1;
        if (quote_left_open(normalized))
            warnings.push_back({line, "a quoted text runs to the end of the line without its "
                                      "closing quote"});
        bool header = normalized.length > 0 && normalized.text[0] == ':';
        if (header && run->block.open_count != 0)
            functions.push_back(kept_function(*run, open));   // written by this header
        if (compile_source_line(*run, read, length) == LN_FATAL)
            return functions;
        if (header) {
            open = CheckedFunction{};
            open.line = line;
        }
        while (open.record_lines.size() < static_cast<size_t>(run->block.record_count))
            open.record_lines.push_back(line);
        bytes.clear();                  // the blocks are kept here, with their lines
    }
    if (run->block.open_count != 0)
        functions.push_back(kept_function(*run, open));
    return functions;
}

// Whether name begins with NO, letters a-z folded.
static bool begins_with_no(std::string_view name)
{
    return name.size() >= 2 && vski_fold_letter(name[0]) == 'N' && vski_fold_letter(name[1]) == 'O';
}

// The warnings for the switches of f that users cannot type in full.
static void check_switches(const CheckedFunction &f, std::vector<CheckWarning> &warnings)
{
    ParamDef records[VSL_MAX_RECORDS];
    CommandDef command = definition_of(f.block, records);
    SwitchSpelling spellings[VSL_MAX_RECORDS];
    if (!vski_analyse_spellings(&command, spellings))
        throw std::bad_alloc();
    size_t k = 0;
    for (size_t i = 0; i < f.block.count; ++i) {
        if (!(records[i].flags & PF_SWITCH))
            continue;
        const SwitchSpelling &s = spellings[k++];
        std::string_view name = field(records[i].name, sizeof records[i].name);
        std::string text = "switch /";
        text += name;
        if (!vski_can_be_selected(&s)) {
            text += " can never be selected: ";
            add_never_selected(text, s, name);
            if (s.kind == SPELL_AMBIGUOUS && s.rival != nullptr)
                text += " (line " + std::to_string(f.record_lines[static_cast<size_t>(
                                        s.rival - records)]) + ")";
        } else if (s.kind == SPELL_SELECTED && begins_with_no(name) &&
                   s.plain_longest < name.size()) {
            text += " can be selected only as /";
            text += name.substr(0, s.plain_longest);
            text += ": a typed ";
            text += name;
            text += " is the negation of ";
            text += name.substr(2);
        } else if (s.kind == SPELL_NEGATION) {
            text += " can only be negated: a typed ";
            text += name;
            text += " is the negation of ";
            text += name.substr(2);
        } else {
            continue;
        }
        warnings.push_back({f.record_lines[i], text});
    }
}

std::vector<CheckWarning> check_definition(std::string_view source)
{
    std::vector<CheckWarning> warnings;
    std::vector<CheckedFunction> functions = compiled_functions(source, warnings);
    std::unordered_map<std::string, long> first_of;     // folded name: its first header
    for (const CheckedFunction &f : functions) {
        std::string_view name = field(f.block.name, sizeof f.block.name);
        auto [earlier, first] = first_of.try_emplace(folded(name), f.line);
        if (!first) {
            warnings.push_back({f.line, "function " + std::string(name) +
                                            " has the name of the function at line " +
                                            std::to_string(earlier->second) +
                                            ": it is never loaded"});
            continue;
        }
        check_switches(f, warnings);
    }
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const CheckWarning &a, const CheckWarning &b) { return a.line < b.line; });
    return warnings;
}

// The bytes of the source file name, opened as a program opens the files
// its users name; false, with errno set, when it cannot be read.
static bool read_source(const char *name, std::string &bytes)
{
    FILE *file = vsk_host_fopen(name, "rb");
    if (file == nullptr)
        return false;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    bool read = !std::ferror(file);
    int saved = errno;
    std::fclose(file);
    errno = saved;
    return read;
}

// status, or 2 when standard output was lost.
static int finished(const char *tool, int status)
{
    return finish_output(tool, 0) == 0 ? status : 2;
}

int check_command(const char *tool, int argc, char **argv)
{
    int first = 2;
    bool strict = argc > 2 && std::strcmp(argv[2], "--strict") == 0;
    if (strict)
        ++first;
    if (first >= argc) {
        std::fputs(USAGE, stdout);
        return finished(tool, 2);
    }
    try {
        bool warned = false, unreadable = false;
        for (int i = first; i < argc; ++i) {
            std::string source;
            errno = 0;
            if (!read_source(argv[i], source)) {
                std::printf("%s: error: cannot read it: %s\n", argv[i],
                            errno != 0 ? std::strerror(errno) : "read failed");
                unreadable = true;
                continue;
            }
            for (const CheckWarning &w : check_definition(source)) {
                std::printf("%s:%ld: warning: %s\n", argv[i], w.line, w.message.c_str());
                warned = true;
            }
        }
        return finished(tool, unreadable ? 2 : strict && warned ? 1 : 0);
    } catch (const std::bad_alloc &) {
        std::fputs(vsk_message_format(VSK_NO_MEMORY), stdout);
        return finished(tool, 2);
    }
}
