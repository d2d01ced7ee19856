// definition_check.cpp - vsldump --check: each source compiled silently as
// vsdc compiles it, one read at a time, keeping the line of every function
// header and record; each function's switches through the runtime's
// spelling analysis as soon as its block is complete, and each read for a
// quote left open.
#include "definition_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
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

// Fill f with the open function of run as it stands; its header's and
// records' lines are open's.
static void take_function(const CompileRun &run, const CheckedFunction &open, CheckedFunction &f)
{
    f.line = open.line;
    f.record_lines = open.record_lines;
    std::memcpy(f.block.name, run.block.name, sizeof f.block.name);
    f.block.count = static_cast<unsigned long>(run.block.record_count);
    std::copy(run.block.records, run.block.records + run.block.record_count, f.block.records);
    f.record_lines.resize(f.block.count);
}

// Hand each function block the compilation of the source of reader
// writes, as vsdc writes them (a fatal line leaves the open function
// without one), with its lines, to checked(function) as soon as it is
// complete; add the warnings for quotes left open to warnings. False when
// a read of the source failed.
template <class Checked>
static bool compile_functions(LineReader &reader, std::vector<CheckWarning> &warnings,
                              Checked checked)
{
    auto run = std::make_unique<CompileRun>();      // its library goes nowhere
    run->diagnostics.silent = true;
    auto done = std::make_unique<CheckedFunction>();
    CheckedFunction open;
    size_t length;
    auto normalized = std::make_unique<NormalizedLine>();
    for (char *read; (read = read_source_line(reader, length, *normalized)) != nullptr;) {
        long line = run->line + 1;
        if (quote_left_open(*normalized))
            warnings.push_back({line, "a quoted text runs to the end of the line without its "
                                      "closing quote"});
        bool header = normalized->length > 0 && normalized->text[0] == ':';
        if (header && run->block.open_count != 0) {         // written by this header
            take_function(*run, open, *done);
            checked(*done);
        }
        if (compile_source_line(*run, read, length, *normalized) == LN_FATAL)
            return !reader.failed;
        if (header) {
            open.line = line;
            open.record_lines.clear();
        }
        while (open.record_lines.size() < static_cast<size_t>(run->block.record_count))
            open.record_lines.push_back(line);
    }
    if (reader.failed)
        return false;
    if (run->block.open_count != 0) {
        take_function(*run, open, *done);
        checked(*done);
    }
    return true;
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
            if (name.size() == 2) {
                text += " alone is an invalid switch";
            } else {
                text += " is the negation of ";
                text += name.substr(2);
            }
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

// Put the warnings in line order, hand them to warn and forget them.
template <class Warn>
static void flush(std::vector<CheckWarning> &warnings, Warn &warn)
{
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const CheckWarning &a, const CheckWarning &b) { return a.line < b.line; });
    for (const CheckWarning &w : warnings)
        warn(w);
    warnings.clear();
}

bool check_definition(FILE *source, const std::function<void(const CheckWarning &)> &warn)
{
    std::vector<CheckWarning> warnings;     // since the last function checked
    std::unordered_map<std::string, long> first_of;     // folded name: its first header
    auto reader = std::make_unique<LineReader>();
    read_from_file(*reader, source);
    bool read = compile_functions(*reader, warnings, [&](const CheckedFunction &f) {
        std::string_view name = field(f.block.name, sizeof f.block.name);
        auto [earlier, first] = first_of.try_emplace(folded(name), f.line);
        if (first)
            check_switches(f, warnings);
        else
            warnings.push_back({f.line, "function " + std::string(name) +
                                            " has the name of the function at line " +
                                            std::to_string(earlier->second) +
                                            ": it is never loaded"});
        flush(warnings, warn);
    });
    flush(warnings, warn);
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
            const char *name = argv[i];
            auto warn = [name, &warned](const CheckWarning &w) {
                std::printf("%s:%ld: warning: %s\n", name, w.line, w.message.c_str());
                warned = true;
            };
            errno = 0;
            FILE *file = vsk_host_fopen(name, "rb");
            bool read = file != nullptr && check_definition(file, warn);
            int reason = errno;
            if (file != nullptr)
                std::fclose(file);
            if (!read) {
                std::printf("%s: error: cannot read it: %s\n", name,
                            reason != 0 ? std::strerror(reason) : "read failed");
                unreadable = true;
            }
        }
        return finished(tool, unreadable ? 2 : strict && warned ? 1 : 0);
    } catch (const std::bad_alloc &) {
        std::fputs(vsk_message_format(VSK_NO_MEMORY), stdout);
        return finished(tool, 2);
    }
}
