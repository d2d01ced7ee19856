// compiler_cases.h - what the end-to-end tests of vsdc share: the expected
// library bytes, built the way the file layout reads, and a run of vsdc over
// a source in a fresh directory.
#ifndef VOSKAR_TESTS_COMPILER_CASES_H
#define VOSKAR_TESTS_COMPILER_CASES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "process.h"

namespace vsdc_test {

inline const std::string signature_prefix = "VOSKAR file, Version 1.1, ";

// A text field of a fixed width: the text, then zero bytes (a text that
// fills the width, like a 16-character switch name, has no NUL).
inline std::string field(const std::string &text, size_t width)
{
    std::string bytes = text.substr(0, width);
    bytes.resize(width, '\0');
    return bytes;
}

// One 150-byte record: flags word, name (16), prompt (51), default (81).
inline std::string rec(uint16_t flags, const std::string &name, const std::string &prompt = "~",
                       const std::string &default_text = "~")
{
    std::string bytes;
    bytes += static_cast<char>(flags & 0xFF);
    bytes += static_cast<char>(flags >> 8);
    return bytes + field(name, 16) + field(prompt, 51) + field(default_text, 81);
}

// One function block: name field (9), record count (4, little-endian), records.
inline std::string block(const std::string &name, const std::vector<std::string> &records)
{
    std::string bytes = field(name, 9);
    size_t count = records.size();
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((count >> (8 * i)) & 0xFF);
    for (const std::string &r : records)
        bytes += r;
    return bytes;
}

// The verbose summary of one function.
inline std::string summary(const std::string &name, int count, long errors)
{
    return "\nCompiled " + name + " with " + std::to_string(count) + " parameters/switches\n" +
           std::to_string(errors) + " error" + (errors == 1 ? "" : "s") + " detected.\n\n";
}

// Source text from its lines, each ended by a line feed.
inline std::string lines(const std::vector<std::string> &text)
{
    std::string source;
    for (const std::string &l : text)
        source += l + "\n";
    return source;
}

// What follows the signature: everything after the first 0x1A.
inline std::string after_signature(const std::string &library)
{
    size_t end = library.find('\x1A');
    return end == std::string::npos ? "(no signature)" : library.substr(end + 1);
}

// Standard output without the listing lines ("00001: ...").
inline std::string messages_of(const std::string &out)
{
    std::string kept;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        end = end == std::string::npos ? out.size() : end + 1;
        std::string line = out.substr(at, end - at);
        size_t digits = 0;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
            ++digits;
        if (!(digits >= 5 && line.compare(digits, 2, ": ") == 0))
            kept += line;
        at = end;
    }
    return kept;
}

// Standard error without the note a leak checker may add at exit.
inline std::string without_checker_notes(const std::string &err)
{
    size_t note = err.find("-----------------------------------------------------\nSuppressions used:");
    return note == std::string::npos ? err : err.substr(0, note);
}

// A fresh directory that is removed with everything in it.
struct Scratch {
    std::string dir = make_temp_dir();
    Scratch() = default;
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string path(const std::string &name) const { return dir + "/" + name; }
    // Write a file, creating the directories on its way.
    void put(const std::string &name, const std::string &bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        write_file(path(name), bytes);
    }
    // Every regular file and symbolic link below dir, relative and sorted.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_symlink() || entry.is_regular_file())
                names.push_back(entry.path().lexically_relative(dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

inline RunResult vsdc(const Scratch &scratch, const std::vector<std::string> &args,
                      const std::string &input = "")
{
    return run_program(VSDC_PATH, args, input, scratch.dir);
}

// The outcome of compiling a source DEMO.VSD with vsdc DEMO and more args.
struct Compiled {
    RunResult run;
    bool library_written = false;
    std::string library;    // DEMO.VSL, whole
    std::string blocks;     // DEMO.VSL after its signature
};

inline Compiled compile(const std::string &source, const std::vector<std::string> &args = {},
                        const std::string &input = "")
{
    Scratch scratch;
    scratch.put("DEMO.VSD", source);
    std::vector<std::string> all = {"DEMO"};
    all.insert(all.end(), args.begin(), args.end());
    Compiled result;
    result.run = vsdc(scratch, all, input);
    result.library_written = file_exists(scratch.path("DEMO.VSL"));
    result.library = read_file(scratch.path("DEMO.VSL"));
    result.blocks = after_signature(result.library);
    return result;
}

// A whole source in, with /VERBOSE: messages (listing aside), exit status and
// the blocks out.
struct SourceCase {
    const char *what;
    std::string source;
    std::string messages;
    int status;
    std::string blocks;
};

inline void expect_case(const SourceCase &c)
{
    SCOPED_TRACE(c.what);
    Compiled result = compile(c.source, {"/VERBOSE"});
    EXPECT_EQ(messages_of(result.run.out), c.messages);
    EXPECT_EQ(result.run.status, c.status);
    EXPECT_EQ(result.blocks, c.blocks);
}

// The example of the documentation: one function, a parameter and a switch.
inline const std::string demo_source =
    lines({":DEMO", "$P1;REQUIRED;PROMPT=\"Filename\"", "/VERBOSE;NEGATABLE", ":(END)"});
inline const std::string demo_block =
    block("DEMO", {rec(0x08, "P1", "Filename"), rec(0x11, "VERBOSE")});

// The sign-on, as a run that compiles nothing writes it.
inline std::string sign_on()
{
    Scratch scratch;
    scratch.put("DEMO.VSD", "");
    return without_checker_notes(vsdc(scratch, {"DEMO"}).err);
}

}  // namespace vsdc_test

#endif
