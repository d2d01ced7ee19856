// compiler_cases.h - what the end-to-end tests of vsdc share: a run of vsdc
// over a source in a fresh directory, the summaries and messages it prints,
// and the table row of a whole source with what it must give.
#ifndef VOSKAR_TESTS_COMPILER_CASES_H
#define VOSKAR_TESTS_COMPILER_CASES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"
#include "scratch_dir.h"

namespace voskar_test {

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

inline RunResult vsdc(const Scratch &scratch, const std::vector<std::string> &args,
                      const std::string &input = "")
{
    return run_program(VSDC_PATH, args, input, scratch.dir);
}

// The outcome of compiling a source DEMO.VSD with vsdc DEMO and more args,
// in a directory of its own.
inline Compiled compile(const std::string &source, const std::vector<std::string> &args = {},
                        const std::string &input = "")
{
    Scratch scratch;
    return compile_in(scratch.dir, "DEMO", source, args, input);
}

// A whole source in, with /VERBOSE: messages (listing aside), exit status and
// the blocks out. name is the row's test name; empty, it is made from what.
struct SourceCase {
    std::string what;
    std::string source;
    std::string messages;
    int status;
    std::string blocks;
    std::string name = {};
};

inline void PrintTo(const SourceCase &c, std::ostream *os)
{
    *os << c.what;
}

// A table of whole sources, each row named after what it shows.
inline std::vector<SourceCase> source_cases(std::vector<SourceCase> rows)
{
    return named(std::move(rows), [](const SourceCase &c) { return c.what; });
}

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
    block("DEMO", {record(0x08, "P1", "Filename"), record(0x11, "VERBOSE")});

// The sign-on, as a run that compiles nothing writes it.
inline std::string sign_on()
{
    Scratch scratch;
    scratch.put("DEMO.VSD", "");
    return without_checker_notes(vsdc(scratch, {"DEMO"}).err);
}

}  // namespace voskar_test

#endif
