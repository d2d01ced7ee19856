// hostile_test.cpp - vsdc, vsltry and vsldump against hostile input and
// surroundings: huge lines and libraries, too many records, odd bytes and
// line ends, directories where files belong, full devices, closed streams,
// tens of thousands of arguments, killed runs, cut libraries and too little
// memory. Every row either does its work or fails with its own message and
// status; none crashes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "compile_core.h"
#include "library_bytes.h"
#include "process.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using voskar_test::after_signature;

// sh -c script, with $VSDC, $VSLTRY and $VSLDUMP naming the programs.
std::vector<std::string> shell(const std::string &script)
{
    return {"/bin/sh", "-c",
            "VSDC='" VSDC_PATH "' VSLTRY='" VSLTRY_PATH "' VSLDUMP='" VSLDUMP_PATH
            "'; export VSDC VSLTRY VSLDUMP; " + script};
}

// The library vsdc leaves for source, by the compiler's own core.
std::string library_of(const std::string &source)
{
    return compile_source(source, WITH_SIGNATURE).library;
}

const std::string demo_source = ":DEMO\n$P1;REQUIRED;PROMPT=\"Filename\"\n/VERBOSE;NEGATABLE\n";
const std::string output_lost = "vsdc: cannot write standard output\n";

struct HostileCase {
    const char *name;
    std::function<void(const Scratch &)> setup;   // the files of the row
    std::vector<std::string> command;               // run in the row's directory
    int status;
    // The whole standard output, or null when check judges it.
    std::function<std::string()> out;
    std::function<void(const Scratch &, const RunResult &)> check;
    const char *not_under_wine = nullptr;  // why the row cannot apply to the Windows programs
};

void PrintTo(const HostileCase &c, std::ostream *os) { *os << c.name; }

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, WorksOrFailsWithItsMessageAndStatus)
{
    const HostileCase &c = GetParam();
    SKIP_ROW_UNDER_WINE(c.not_under_wine);
    Scratch directory;
    if (c.setup)
        c.setup(directory);
    std::vector<std::string> args(c.command.begin() + 1, c.command.end());
    RunResult r = run_program(c.command[0], args, "", directory.dir);
    EXPECT_EQ(r.status, c.status) << r.out.substr(0, 2000) << r.err.substr(0, 2000);
    if (c.out) {
        EXPECT_EQ(r.out, c.out());
    }
    if (c.check) {
        c.check(directory, r);
    }
}

// A line of ten million characters is read as lines of 131 characters,
// numbered on without wrapping; each is a syntax error of its own.
std::string ten_megabyte_source()
{
    return ":A\n" + std::string(10'000'000, 'x') + "\n$P1\n";
}

std::string ten_megabyte_messages()
{
    size_t lines = (10'000'000 + 1 + 130) / 131;    // the line feed ends the last piece
    std::string out;
    for (size_t line = 2; line < 2 + lines; ++line)
        out += "?Syntax error at [" + std::string(30, 'X') + "], line " + std::to_string(line) + "\n";
    return out;
}

std::string many_functions_source()
{
    std::string source;
    for (int f = 0; f < 100'000; ++f)
        source += ":F" + std::to_string(f) + "\n$P1\n";
    return source;
}

// A function Z, then a function A of 100 records (all parameters before a
// parameter line, half of them before a switch line) and the line last.
std::string hundred_and_one(const std::string &last)
{
    std::string source = ":Z\n$P1\n:A\n";
    int parameters = last[0] == '$' ? 100 : 50;
    for (int i = 1; i <= parameters; ++i)
        source += "$P" + std::to_string(i) + "\n";
    for (int i = 1; i <= 100 - parameters; ++i)
        source += "/S" + std::to_string(i) + "\n";
    return source + last + "\n";
}

// The NULs are part of the source ("..."s keeps them).
const std::string odd_bytes_source =
    ":A\0ignored\n$P1;REQUIRED;PROMPT=\"a\0b\"\n$P2 ! \xFE\0\n/\xC9t\xC9;VALUE;DEFAULT=\"\x80\xFF\"\n"s;

std::vector<std::string> vsltry_with(std::vector<std::string> args)
{
    args.insert(args.begin(), {VSLTRY_PATH, "LIB.VSL", "T"});
    return args;
}

void three_record_library(const Scratch &d)
{
    d.write("LIB.VSL", library_of(":T\n$P1\n$P2\n/V\n"));
}

// A block no source line gives: a prompt on a parameter that is not required.
std::string odd_library()
{
    using namespace voskar_test;
    return library_file({block("ODD", {record(0x0000, "P1", "Ask")})});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Hostile,
    testing::Values(
        HostileCase{"TenMegabyteLine",
                    [](const Scratch &d) { d.write("DEMO.VSD", ten_megabyte_source()); },
                    shell("exec \"$VSDC\" DEMO 2>/dev/null"), 0, ten_megabyte_messages,
                    [](const Scratch &d, const RunResult &) {
                        EXPECT_TRUE(d.read("DEMO.VSL") == library_of(ten_megabyte_source()));
                    }},
        // 100,000 blocks: compiled, the last one found, dumped and compiled back.
        HostileCase{"HundredThousandFunctions",
                    [](const Scratch &d) { d.write("BIG.VSD", many_functions_source()); },
                    shell("\"$VSDC\" BIG 2>/dev/null && \"$VSLTRY\" BIG.VSL f99999 last && "
                          "\"$VSLDUMP\" BIG.VSL >AGAIN.VSD && echo dumped"),
                    0, [] { return std::string("P1 ST_GIVEN \"last\"\ndumped\n"); },
                    [](const Scratch &d, const RunResult &) {
                        std::string library = d.read("BIG.VSL");
                        EXPECT_TRUE(library == library_of(many_functions_source()));
                        EXPECT_EQ(after_signature(library).size(), 100'000u * (13 + 150));
                        EXPECT_TRUE(after_signature(library_of(d.read("AGAIN.VSD"))) ==
                                    after_signature(library));
                    }},
        // A 101st record is fatal: the function has no block, the one before stays.
        HostileCase{"HundredFirstParameter",
                    [](const Scratch &d) { d.write("DEMO.VSD", hundred_and_one("$P101")); },
                    shell("exec \"$VSDC\" DEMO 2>/dev/null"), 1,
                    [] { return std::string("?Too many parameters/switches at line 104\n"); },
                    [](const Scratch &d, const RunResult &) {
                        EXPECT_EQ(after_signature(d.read("DEMO.VSL")),
                                  after_signature(library_of(":Z\n$P1\n")));
                    }},
        HostileCase{"HundredFirstSwitch",
                    [](const Scratch &d) { d.write("DEMO.VSD", hundred_and_one("/S51")); },
                    shell("exec \"$VSDC\" DEMO 2>/dev/null"), 1,
                    [] { return std::string("?Too many parameters/switches at line 104\n"); },
                    [](const Scratch &d, const RunResult &) {
                        EXPECT_EQ(after_signature(d.read("DEMO.VSL")),
                                  after_signature(library_of(":Z\n$P1\n")));
                    }},
        // A text ends at its first NUL; bytes 0x80-0xFF pass as they are.
        HostileCase{"NulAndHighBytes",
                    [](const Scratch &d) {
                        d.write("DEMO.VSD", odd_bytes_source);
                    },
                    shell("\"$VSDC\" DEMO 2>/dev/null && "
                          "\"$VSLTRY\" DEMO.VSL a x - \"$(printf '/\\311T\\311=v')\" && "
                          "\"$VSLDUMP\" DEMO.VSL >/dev/null; echo \"dump $?\""),
                    0,
                    [] {
                        return std::string("P1 ST_GIVEN \"x\"\nP2 ST_ABSENT null\n"
                                           "\xC9T\xC9 ST_GIVEN_VALUE \"v\"\ndump 0\n");
                    },
                    [](const Scratch &d, const RunResult &) {
                        using namespace voskar_test;
                        EXPECT_EQ(after_signature(d.read("DEMO.VSL")),
                                  block("A", {record(0x0008, "P1", "a"), record(0x0000, "P2"),
                                              record(0x0052, "\xC9T\xC9", "~", "\x80\xFF")}));
                    }, wine_high_bytes},
        // Without a line feed the whole file is one last line.
        HostileCase{"CarriageReturnsOnly",
                    [](const Scratch &d) { d.write("DEMO.VSD", ":A\r$P1\r/X\r"); },
                    shell("exec \"$VSDC\" DEMO /VERBOSE 2>/dev/null"), 0,
                    [] {
                        return std::string("00001: :A\r$P1\r/X\r\n\nCompiled A$P1/X with 0 "
                                           "parameters/switches\n0 errors detected.\n\n");
                    },
                    [](const Scratch &d, const RunResult &) {
                        EXPECT_EQ(after_signature(d.read("DEMO.VSL")),
                                  voskar_test::block("A$P1/X", {}));
                    }},
        // Directories and missing directories: the earlier library stays,
        // nothing is left beside it.
        HostileCase{"SourceIsADirectory",
                    [](const Scratch &d) {
                        fs::create_directory(d.path("DEMO.VSD"));
                        d.write("DEMO.VSL", "earlier");
                    },
                    shell("exec \"$VSDC\" DEMO 2>/dev/null"), 1,
                    [] { return std::string("?Error reading file 'DEMO.VSD'\n"); },
                    [](const Scratch &d, const RunResult &) {
                        EXPECT_EQ(d.read("DEMO.VSL"), "earlier");
                        EXPECT_EQ(d.entries(), (std::vector<std::string>{"DEMO.VSD", "DEMO.VSL"}));
                    }, wine_directories},
        HostileCase{"LibraryIsADirectory",
                    [](const Scratch &d) {
                        d.write("DEMO.VSD", demo_source);
                        fs::create_directory(d.path("DEMO.VSL"));
                    },
                    shell("exec \"$VSDC\" DEMO 2>/dev/null"), 1,
                    [] { return std::string("?File 'DEMO.VSL' could not be created\n"); },
                    [](const Scratch &d, const RunResult &) {
                        EXPECT_TRUE(fs::is_empty(d.path("DEMO.VSL")));
                        EXPECT_EQ(d.entries(), (std::vector<std::string>{"DEMO.VSD", "DEMO.VSL"}));
                    }},
        HostileCase{"LibraryInMissingDirectory",
                    [](const Scratch &d) { d.write("DEMO.VSD", demo_source); },
                    shell("exec \"$VSDC\" DEMO '/OUTPUT=NOSUCH\\X' 2>/dev/null"), 1,
                    [] { return std::string("?File 'NOSUCH\\X.VSL' could not be created\n"); },
                    [](const Scratch &d, const RunResult &) {
                        EXPECT_EQ(d.entries(), (std::vector<std::string>{"DEMO.VSD"}));
                    }},
        // Every write fails: the end counts as a failed close.
        HostileCase{"LibraryAtDevFull",
                    [](const Scratch &d) { d.write("DEMO.VSD", demo_source); },
                    shell("exec \"$VSDC\" DEMO '/OUTPUT=\\dev\\full.' 2>/dev/null"), 255,
                    [] { return std::string("?Error writing library file '\\DEV\\FULL.'\n"); },
                    nullptr, wine_devices},
        // Positions are counted in full: no wrap at 32,768 or 65,536.
        HostileCase{"FortyThousandArguments", three_record_library,
                    [] {
                        std::vector<std::string> args = {"a", "b"};
                        for (int i = 0; i < 40'000; ++i)
                            args.push_back(i % 2 ? "-" : "/V");
                        return vsltry_with(args);
                    }(),
                    0, [] { return std::string("P1 ST_GIVEN \"a\"\nP2 ST_GIVEN \"b\"\nV ST_GIVEN null\n"); },
                    nullptr, wine_command_line},
        HostileCase{"PositionBeyondSixteenBits", three_record_library,
                    [] {
                        std::vector<std::string> args(65'536, "-");
                        args.push_back("wrapped");      // position 65,537
                        return vsltry_with(args);
                    }(),
                    1, [] { return std::string("?VSK14: Invalid parameter, 'wrapped'\n"); },
                    nullptr, wine_command_line},
        // Standard input closed at a prompt.
        HostileCase{"VsltryInputClosedAtPrompt",
                    [](const Scratch &d) { d.write("LIB.VSL", library_of(demo_source)); },
                    shell("exec \"$VSLTRY\" LIB.VSL demo <&-"), 1,
                    [] { return std::string("_Filename: ?VSK05: Input ended while prompting for 'Filename'\n"); },
                    nullptr, wine_closed_descriptors},
        HostileCase{"VsdcInputClosedAtPrompt", nullptr, shell("exec \"$VSDC\" <&- 2>/dev/null"), 1,
                    [] { return std::string("_Filename: ?VSK05: Input ended while prompting for 'Filename'\n"); },
                    [](const Scratch &d, const RunResult &) { EXPECT_TRUE(d.entries().empty()); },
                    wine_closed_descriptors},
        // Closed standard descriptors: the library never takes their place;
        // a standard output closed at start is output lost.
        HostileCase{"VsdcInputAndOutputClosed",
                    [](const Scratch &d) { d.write("DEMO.VSD", demo_source + "hello\n"); },
                    shell("exec \"$VSDC\" DEMO <&- >&-"), 1, nullptr,
                    [](const Scratch &d, const RunResult &r) {
                        EXPECT_TRUE(d.read("DEMO.VSL") == library_of(demo_source + "hello\n"));
                        EXPECT_TRUE(r.err.size() >= output_lost.size() &&
                                    r.err.substr(r.err.size() - output_lost.size()) == output_lost)
                            << r.err;
                    }, wine_closed_descriptors},
        HostileCase{"VsdcAllStandardClosed",
                    [](const Scratch &d) { d.write("DEMO.VSD", demo_source + "hello\n"); },
                    shell("exec \"$VSDC\" DEMO <&- >&- 2>&-"), 1, nullptr,
                    [](const Scratch &d, const RunResult &) {
                        EXPECT_TRUE(d.read("DEMO.VSL") == library_of(demo_source + "hello\n"));
                        EXPECT_EQ(d.entries(), (std::vector<std::string>{"DEMO.VSD", "DEMO.VSL"}));
                    }, wine_closed_descriptors},
        HostileCase{"VsdcListingToFullDevice",
                    [](const Scratch &d) { d.write("DEMO.VSD", demo_source); },
                    shell("exec \"$VSDC\" DEMO /VERBOSE >/dev/full"), 1, nullptr,
                    [](const Scratch &d, const RunResult &r) {
                        EXPECT_TRUE(d.read("DEMO.VSL") == library_of(demo_source));
                        EXPECT_NE(r.err.find(output_lost), std::string::npos) << r.err;
                    }, wine_devices},
        // A run killed midway (its file-size limit) leaves the earlier library.
        HostileCase{"KilledRunKeepsEarlierLibrary",
                    [](const Scratch &d) {
                        d.write("DEMO.VSL", library_of(demo_source));
                        std::string source = ":A\n";
                        for (int i = 1; i <= 100; ++i)
                            source += "$P" + std::to_string(i) + "\n";
                        d.write("DEMO.VSD", source);
                    },
                    shell("ulimit -f 4 && exec \"$VSDC\" DEMO 2>/dev/null"), 128 + SIGXFSZ,
                    [] { return std::string(); },
                    [](const Scratch &d, const RunResult &) {
                        EXPECT_TRUE(d.read("DEMO.VSL") == library_of(demo_source));
                    }, wine_signals},
        // What vsldump cannot write as source it warns about, exit 2;
        // lost output wins with 1.
        HostileCase{"VsldumpOddRecordWarns",
                    [](const Scratch &d) { d.write("ODD.VSL", odd_library()); },
                    shell("exec \"$VSLDUMP\" ODD.VSL"), 2, nullptr,
                    [](const Scratch &, const RunResult &r) {
                        EXPECT_EQ(r.out.rfind("! warning:", 0), 0u) << r.out;
                    }},
        HostileCase{"VsldumpOddRecordOutputLost",
                    [](const Scratch &d) { d.write("ODD.VSL", odd_library()); },
                    shell("exec \"$VSLDUMP\" ODD.VSL >/dev/full"), 1, nullptr, nullptr, wine_devices}),
    [](const testing::TestParamInfo<HostileCase> &row) { return std::string(row.param.name); });

// A library cut at every length is refused as not a library or damaged,
// or read as far as it is whole; never a crash, never half a dump.
TEST(HostileTruncation, EveryCutOfALibrary)
{
    const std::string source = ":A\n/X;VALUE\n" + demo_source;
    const std::string library = library_of(source);
    const size_t signature = library.find('\x1A') + 1, first_block = signature + 13 + 150;
    const std::string not_library = "?VSK02: File 'CUT.VSL' is not a library file\n";
    const std::string damaged = "?VSK04: Library file 'CUT.VSL' is damaged\n";
    Scratch directory;
    for (size_t length = 0; length < library.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        directory.write("CUT.VSL", library.substr(0, length));
        RunResult dump = run_program(VSLDUMP_PATH, {"CUT.VSL"}, "", directory.dir);
        RunResult tried = run_program(VSLTRY_PATH, {"CUT.VSL", "DEMO", "x"}, "", directory.dir);
        if (length < signature) {
            EXPECT_EQ(dump.out, not_library);
            EXPECT_EQ(tried.out, not_library);
        } else if (length == signature || length == first_block) {
            // A library that ends after a whole block is complete.
            EXPECT_EQ(dump.status, 0);
            EXPECT_EQ(after_signature(library_of(dump.out)),
                      library.substr(signature, length - signature));
            EXPECT_EQ(tried.out, "?VSK03: Function 'DEMO' not found\n");
        } else {
            EXPECT_EQ(dump.out, damaged);
            EXPECT_EQ(tried.out, damaged);
        }
        EXPECT_EQ(tried.status, 1);
        if (length != signature && length != first_block) {
            EXPECT_EQ(dump.status, 1);
        }
    }
}

// Under a limit of address space the tools either do their work or print
// the memory message and exit 1; at least one limit gets the message.
TEST(HostileMemory, ToolsPrintTheMemoryMessage)
{
    SKIP_UNDER_WINE(wine_memory_limit);
    SKIP_UNDER_ADDRESS_SANITIZER();
    const std::string memory = "?VSK06: Insufficient memory to process command line parameters\n";
    const std::string switch_memory = "?VSK13: Insufficient memory to process switch options\n";
    Scratch directory;
    // T and 69 more functions of 100 switches each: a library of 1 MB.
    std::string function;
    for (int i = 100; i < 200; ++i)     // S100 to S199: no name begins another
        function += "/S" + std::to_string(i) + ";VALUE;PROMPT=\"" + std::string(49, 'p') +
                    "\";DEFAULT=\"" + std::string(79, 'd') + "\"\n";
    std::string source = ":T\n" + function;
    for (int f = 0; f < 69; ++f)
        source += ":F" + std::to_string(f) + "\n" + function;
    directory.write("LIB.VSL", library_of(source));
    struct Tool {
        std::string feed, run;  // the tool's input, and the tool run under the limit
        std::string done;       // its output without a limit
        int messages = 0;
    } tools[] = {{"v=$(printf '%2000s' | tr ' ' v); set --; for i in $(seq 100 199); do "
                  "set -- \"$@\" \"/S$i=$v\"; done; ",
                  "\"$VSLTRY\" LIB.VSL T \"$@\"", "", 0},
                 {"cat LIB.VSL | ", "\"$VSLDUMP\" /dev/stdin", "", 0}};
    for (Tool &tool : tools) {
        std::vector<std::string> command = shell(tool.feed + tool.run);
        RunResult r = run_program(command[0], {command[1], command[2]}, "", directory.dir);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        tool.done = r.out;
    }
    for (int kb = 2048; kb <= 12288; kb += 64) {     // a lean C tool starts in 3 MB
        for (Tool &tool : tools) {
            std::string script =
                tool.feed + "prlimit --as=" + std::to_string(kb * 1024) + " " + tool.run;
            std::vector<std::string> command = shell(script);
            RunResult r = run_program(command[0], {command[1], command[2]}, "", directory.dir);
            if (r.status == 126 || r.status == 127)
                continue;                       // too little to start at all
            // A switch value the parser cannot copy has its own message.
            if ((r.out == memory || r.out == switch_memory) && r.status == 1)
                ++tool.messages;
            else
                EXPECT_TRUE(r.status == 0 && r.out == tool.done)
                    << script.substr(0, 80) << " at " << kb << " KB: status " << r.status << "\n"
                    << r.out.substr(0, 300) << r.err.substr(0, 300);
        }
    }
    EXPECT_GT(tools[0].messages, 0) << "vsltry";
    EXPECT_GT(tools[1].messages, 0) << "vsldump";
}

}  // namespace
