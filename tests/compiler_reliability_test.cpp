// compiler_reliability_test.cpp - how vsdc ends when its surroundings fail:
// closed standard streams, lost standard output, a library replaced only at
// the end of the run (links, permissions, killed runs), too little memory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "compile_core.h"
#include "library_bytes.h"
#include "process.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Run script with sh in dir, $VSDC naming vsdc; the status as run_shell gives it.
int shell(const Scratch &directory, const std::string &script)
{
    return run_shell(directory.dir, "VSDC='" VSDC_PATH "'; export VSDC\n" + script);
}

unsigned mode_of(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0xFFFFu;
}

const std::string sign_on_line =
    "vsdc 1.1, the VOSKAR definition compiler. Copyright (c) 2026 the VOSKAR project.\n";
const std::string output_lost = "vsdc: cannot write standard output\n";

// A source with a counted error, so a message is written in every run.
const std::string demo_source = ":DEMO\n$P1;REQUIRED\nhello\n/VERBOSE;NEGATABLE\n";

struct StreamCase {
    const char *name;
    std::string command;    // run in a directory holding DEMO.VSD
    std::string source;
    int status;
    std::string err;        // standard error after the sign-on
    const char *not_under_wine = nullptr;  // why the row cannot apply to the Windows programs
};

void PrintTo(const StreamCase &c, std::ostream *os) { *os << c.name; }

class CompilerStreams : public testing::TestWithParam<StreamCase> {};

// The library is the compiled source, whatever became of the streams.
TEST_P(CompilerStreams, WritesTheLibraryAndEndsWithItsStatus)
{
    const StreamCase &c = GetParam();
    SKIP_ROW_UNDER_WINE(c.not_under_wine);
    Scratch directory;
    write_file(directory.path("DEMO.VSD"), c.source);
    EXPECT_EQ(shell(directory, c.command), c.status);
    CompileResult expected = compile_source(c.source, WITH_SIGNATURE);
    EXPECT_EQ(read_file(directory.path("DEMO.VSL")), expected.library);
    if (file_exists(directory.path("err"))) {
        std::string err = from_text_output(read_file(directory.path("err")));
        ASSERT_EQ(err.substr(0, sign_on_line.size()), sign_on_line);
        EXPECT_EQ(err.substr(sign_on_line.size()), c.err);
    }
    std::vector<std::string> left = directory.all_entries();
    left.erase(std::remove(left.begin(), left.end(), "err"), left.end());
    left.erase(std::remove(left.begin(), left.end(), "out"), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"DEMO.VSD", "DEMO.VSL"}));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CompilerStreams,
    testing::Values(
        // A closed descriptor is never taken by the library.
        StreamCase{"InputAndOutputClosed", "\"$VSDC\" DEMO <&- >&- 2>err", demo_source, 1,
                   output_lost, wine_closed_descriptors},
        StreamCase{"OutputClosed", "\"$VSDC\" DEMO >&- 2>err", demo_source, 1, output_lost,
                   wine_closed_descriptors},
        StreamCase{"OutputClosedNothingToSay", "\"$VSDC\" DEMO >&- 2>err", ":A\n", 1,
                   output_lost, wine_closed_descriptors},
        StreamCase{"ErrorClosed", "\"$VSDC\" DEMO >out 2>&-", demo_source, 0, "",
                   wine_closed_descriptors},
        StreamCase{"AllClosed", "\"$VSDC\" DEMO <&- >&- 2>&-", demo_source, 1, "",
                   wine_closed_descriptors},
        StreamCase{"FatalWithOutputClosed", "\"$VSDC\" DEMO >&- 2>err", ":A\n/X\n/X\n", 1, "",
                   wine_closed_descriptors},
        // Lost standard output turns a completed run into status 1.
        StreamCase{"ListingLost", "\"$VSDC\" DEMO /VERBOSE >/dev/full 2>err", ":A\n", 1,
                   output_lost, wine_devices},
        StreamCase{"MessageLost", "\"$VSDC\" DEMO >/dev/full 2>err", demo_source, 1,
                   output_lost, wine_devices},
        StreamCase{"NothingWrittenNothingLost", "\"$VSDC\" DEMO >/dev/full 2>err", ":A\n$P1\n",
                   0, "", wine_devices},
        StreamCase{"FatalStaysOne", "\"$VSDC\" DEMO /VERBOSE >/dev/full 2>err", ":A\n/X\n/X\n",
                   1, "", wine_devices}),
    [](const testing::TestParamInfo<StreamCase> &row) { return std::string(row.param.name); });

TEST(CompilerStreams, FailedLibraryWriteWinsOverLostOutput)
{
    SKIP_UNDER_WINE(wine_devices);
    Scratch directory;
    write_file(directory.path("DEMO.VSD"), demo_source);
    EXPECT_EQ(shell(directory, "\"$VSDC\" DEMO '/OUTPUT=\\dev\\full.' >/dev/full 2>err"), 255);
    EXPECT_EQ(read_file(directory.path("err")), sign_on_line);
}

// What a run leaves under the library's name and beside it.
struct ReplaceCase {
    const char *name;
    std::string setup;          // shell commands run first, DEMO.VSD present
    std::string command;        // the run
    int status;
    std::string out;            // its standard output
    std::string library;        // the file whose bytes are checked
    std::string expected;       // "compiled", "fatal" (signature and the block of A), or bytes
    unsigned mode;              // of that file
    std::vector<std::string> entries;   // everything in the directory afterwards
    const char *not_under_wine = nullptr;  // why the row cannot apply to the Windows programs
};

void PrintTo(const ReplaceCase &c, std::ostream *os) { *os << c.name; }

class CompilerReplace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(CompilerReplace, LeavesTheLibraryWithItsModeAndNothingElse)
{
    const ReplaceCase &c = GetParam();
    SKIP_ROW_UNDER_WINE(c.not_under_wine);
    Scratch directory;
    write_file(directory.path("DEMO.VSD"), demo_source);
    ASSERT_EQ(shell(directory, c.setup), 0);
    EXPECT_EQ(shell(directory, "{ " + c.command + "; } >out 2>/dev/null"), c.status);
    EXPECT_EQ(from_text_output(read_file(directory.path("out"))), c.out);
    std::string expected = c.expected;
    if (expected == "compiled")
        expected = compile_source(demo_source, WITH_SIGNATURE).library;
    else if (expected == "fatal")
        expected = compile_source(":A\n:B\n/X\n/X\n", WITH_SIGNATURE).library;
    EXPECT_EQ(read_file(directory.path(c.library)), expected);
    if (!under_wine()) {    // no permission bits for the Windows programs
        EXPECT_EQ(mode_of(directory.path(c.library)), c.mode) << std::oct << c.mode;
    }
    std::vector<std::string> entries = directory.all_entries();
    entries.erase(std::remove(entries.begin(), entries.end(), "out"), entries.end());
    EXPECT_EQ(entries, c.entries);
}

const std::string syntax_message = "?Syntax error at [HELLO], line 3\n";
const std::vector<std::string> demo_files = {"DEMO.VSD", "DEMO.VSL"};

INSTANTIATE_TEST_SUITE_P(
    Runs, CompilerReplace,
    testing::Values(
        ReplaceCase{"NewLibraryUmask022", "true", "umask 022; \"$VSDC\" DEMO", 0,
                    syntax_message, "DEMO.VSL", "compiled", 0644, demo_files, wine_modes},
        ReplaceCase{"NewLibraryUmask077", "true", "umask 077; \"$VSDC\" DEMO", 0,
                    syntax_message, "DEMO.VSL", "compiled", 0600, demo_files, wine_modes},
        ReplaceCase{"NewLibraryUmask002", "true", "umask 002; \"$VSDC\" DEMO", 0,
                    syntax_message, "DEMO.VSL", "compiled", 0664, demo_files, wine_modes},
        ReplaceCase{"ReplacedKeepsItsMode", "echo old >DEMO.VSL && chmod 0640 DEMO.VSL",
                    "umask 022; \"$VSDC\" DEMO", 0, syntax_message, "DEMO.VSL", "compiled",
                    0640, demo_files, wine_modes},
        ReplaceCase{"ReplacedKeepsOddMode", "echo old >DEMO.VSL && chmod 0707 DEMO.VSL",
                    "\"$VSDC\" DEMO", 0, syntax_message, "DEMO.VSL", "compiled", 0707,
                    demo_files, wine_modes},
        ReplaceCase{"FoundInOtherCase", "echo old >demo.vsl && chmod 0600 demo.vsl",
                    "\"$VSDC\" DEMO", 0, syntax_message, "demo.vsl", "compiled", 0600,
                    {"DEMO.VSD", "demo.vsl"}},
        ReplaceCase{"SymbolicLinkReplacesItsTarget",
                    "mkdir sub && echo old >sub/REAL.VSL && chmod 0600 sub/REAL.VSL && "
                    "ln -s sub/REAL.VSL DEMO.VSL",
                    "\"$VSDC\" DEMO && test -L DEMO.VSL", 0, syntax_message, "sub/REAL.VSL",
                    "compiled", 0600, {"DEMO.VSD", "DEMO.VSL", "sub", "sub/REAL.VSL"},
                    wine_links},
        ReplaceCase{"LinkToALinkInAnotherDirectory",
                    "mkdir a b && echo old >b/REAL.VSL && ln -s ../b/REAL.VSL a/MID.VSL && "
                    "ln -s a/MID.VSL DEMO.VSL",
                    "\"$VSDC\" DEMO && test -L DEMO.VSL && test -L a/MID.VSL", 0,
                    syntax_message, "b/REAL.VSL", "compiled", 0644,
                    {"DEMO.VSD", "DEMO.VSL", "a", "a/MID.VSL", "b", "b/REAL.VSL"},
                    wine_links},
        ReplaceCase{"DanglingLinkCreatesItsTarget", "mkdir sub && ln -s sub/NEW.VSL DEMO.VSL",
                    "umask 022; \"$VSDC\" DEMO && test -L DEMO.VSL", 0, syntax_message,
                    "sub/NEW.VSL", "compiled", 0644,
                    {"DEMO.VSD", "DEMO.VSL", "sub", "sub/NEW.VSL"}, wine_links},
        ReplaceCase{"HardLinkWrittenInPlace",
                    "echo old >DEMO.VSL && chmod 0600 DEMO.VSL && ln DEMO.VSL OTHER",
                    "\"$VSDC\" DEMO && cmp -s DEMO.VSL OTHER", 0, syntax_message, "OTHER",
                    "compiled", 0600, {"DEMO.VSD", "DEMO.VSL", "OTHER"}},
        ReplaceCase{"FatalEndLeavesWhatWasWritten",
                    "printf ':A\\n:B\\n/X\\n/X\\n:C\\n' >DEMO.VSD && echo old >DEMO.VSL && "
                    "chmod 0640 DEMO.VSL",
                    "\"$VSDC\" DEMO", 1,
                    "?Conflicting switch with X defined previously at line 4\n", "DEMO.VSL",
                    "fatal", 0640, demo_files},
        ReplaceCase{"FailedCreationLeavesAll", "mkdir DEMO.VSL", "\"$VSDC\" DEMO", 1,
                    "?File 'DEMO.VSL' could not be created\n", "DEMO.VSD", demo_source, 0644,
                    demo_files},
        ReplaceCase{"NoDirectoryNothingCreated", "true", "\"$VSDC\" DEMO '/OUTPUT=NO\\X'", 1,
                    "?File 'NO\\X.VSL' could not be created\n", "DEMO.VSD", demo_source, 0644,
                    {"DEMO.VSD"}},
        ReplaceCase{"NoOutputTouchesNothing", "echo old >DEMO.VSL", "\"$VSDC\" DEMO /NOOUTPUT",
                    0, syntax_message, "DEMO.VSL", "old\n", 0644, demo_files}),
    [](const testing::TestParamInfo<ReplaceCase> &row) { return std::string(row.param.name); });

// A run that is killed leaves the earlier library as it was; at most its
// temporary file, named after the library and beginning with a dot, remains.
struct KilledCase {
    const char *name;
    std::string source;
    std::string command;
    int status;
};

void PrintTo(const KilledCase &c, std::ostream *os) { *os << c.name; }

class CompilerKilled : public testing::TestWithParam<KilledCase> {};

TEST_P(CompilerKilled, LeavesTheEarlierLibrary)
{
    const KilledCase &c = GetParam();
    SKIP_UNDER_WINE(wine_signals);
    Scratch directory;
    write_file(directory.path("DEMO.VSD"), c.source);
    ASSERT_EQ(shell(directory, "echo old >DEMO.VSL && chmod 0640 DEMO.VSL"), 0);
    EXPECT_EQ(shell(directory, c.command), c.status);
    EXPECT_EQ(read_file(directory.path("DEMO.VSL")), "old\n");
    EXPECT_EQ(mode_of(directory.path("DEMO.VSL")), 0640u);
    for (const std::string &entry : directory.all_entries())
        if (entry != "DEMO.VSD" && entry != "DEMO.VSL" && entry != "out" && entry != "status") {
            EXPECT_EQ(entry.rfind(".DEMO.VSL.", 0), 0u) << entry;
        }
}

// Many functions, so the library outgrows a small file-size limit, and
// many lines, so the listing outgrows a pipe.
std::string large_source()
{
    std::string source;
    for (int i = 0; i < 20000; ++i)
        source += ":F" + std::to_string(i % 1000) + "\n$P1;REQUIRED;PROMPT=\"x\"\n/SW;VALUE\n";
    return source;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CompilerKilled,
    testing::Values(
        KilledCase{"FileSizeLimit", large_source(), "ulimit -f 20; exec \"$VSDC\" DEMO 2>/dev/null",
                   128 + SIGXFSZ},
        // A source that never ends: the run is killed while it waits for more.
        KilledCase{"Killed", "",
                   "rm DEMO.VSD && mkfifo DEMO.VSD && exec 3<>DEMO.VSD && "
                   "{ \"$VSDC\" DEMO 2>/dev/null & pid=$!; printf ':A\\n$P1\\n' >&3; "
                   "n=0; while ! ls .DEMO.VSL.* >/dev/null 2>&1 && [ $n -lt 200 ]; do "
                   "sleep 0.05; n=$((n+1)); done; kill -9 $pid; wait $pid; } 2>/dev/null",
                   128 + SIGKILL}),
    [](const testing::TestParamInfo<KilledCase> &row) { return std::string(row.param.name); });

// With SIGPIPE ignored, the broken pipe is lost output: the run completes,
// replaces the library and ends with status 1.
TEST(CompilerKilled, IgnoredBrokenPipeIsLostOutput)
{
    Scratch directory;
    write_file(directory.path("DEMO.VSD"), large_source());
    EXPECT_EQ(shell(directory, "echo old >DEMO.VSL; trap '' PIPE; "
                               "{ \"$VSDC\" DEMO /VERBOSE 2>err; echo $? >status; } | head -n 1 "
                               ">out; exit $(cat status)"),
              1);
    EXPECT_EQ(read_file(directory.path("DEMO.VSL")),
              compile_source(large_source(), WITH_SIGNATURE).library);
    EXPECT_EQ(from_text_output(read_file(directory.path("err"))), sign_on_line + output_lost);
}

// Too little memory ends a run of vsdc like every other fatal failure: a
// message on standard output and exit status 1 through the normal exit path,
// the library left as a fatal message leaves it (the earlier one, or what was
// written before) and no temporary file behind. It never
// aborts with a C++ runtime's report. The limits walk through the window
// where the program has loaded but its own allocations (the run state, the
// line reader's window, the names) no longer fit.
TEST(CompilerMemory, TooLittleMemoryIsAMessageAndStatus1)
{
    SKIP_UNDER_WINE(wine_memory_limit);
    SKIP_UNDER_ADDRESS_SANITIZER();
    Scratch directory;
    const std::string &dir = directory.dir;
    const std::string old_library = "earlier library\n";
    write_file(dir + "/DEMO.VSD", ":DEMO\n$P1;REQUIRED;PROMPT=\"Filename\"\n/VERBOSE;NEGATABLE\n");
    RunResult done = run_program(VSDC_PATH, {"DEMO"}, "", dir);
    ASSERT_EQ(done.status, 0) << done.out << done.err;
    const std::string library = read_file(dir + "/DEMO.VSL");
    int aborted = 0;
    std::string first_abort;
    for (int kb = 4096; kb <= 12288; kb += 16) {
        write_file(dir + "/DEMO.VSL", old_library);
        std::string script = "exec prlimit --as=" + std::to_string(kb * 1024) + " '" VSDC_PATH
                             "' DEMO";
        RunResult r = run_program("/bin/sh", {"-c", script}, "", dir);
        if (r.status == 126 || r.status == 127)
            continue;                           // too little to load the program at all
        const std::string left = read_file(dir + "/DEMO.VSL");
        // A fatal message before the library is created leaves the earlier
        // one; after it, the library holds what was written before.
        bool kept = left == old_library ||
                    (left.rfind(voskar_test::signature_prefix, 0) == 0 &&
                     library.compare(0, left.size(), left) == 0);
        bool ended_well = (r.status == 0 && r.out.empty() && left == library) ||
                         (r.status == 1 && !r.out.empty() && r.out[0] == '?' &&
                          r.out.back() == '\n' && kept);
        bool temporary_left = directory.all_entries() != std::vector<std::string>{"DEMO.VSD", "DEMO.VSL"};
        if (!ended_well || temporary_left || r.err.find("terminate") != std::string::npos) {
            if (aborted++ == 0)
                first_abort = std::to_string(kb) + " KB: status " + std::to_string(r.status) +
                              ", out \"" + r.out + "\", err \"" + r.err + "\", entries " +
                              std::to_string(directory.all_entries().size());
            for (const std::string &name : directory.all_entries())
                if (name != "DEMO.VSD" && name != "DEMO.VSL")
                    fs::remove(dir + "/" + name);
        }
    }
    EXPECT_EQ(aborted, 0) << "first at " << first_abort;
}

}  // namespace
