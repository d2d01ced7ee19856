// library_failed_write_test.cpp - a library whose write or close fails
// (the file-size limit with SIGXFSZ ignored, a full file system, an I/O
// error): the earlier library stays byte for byte, none is left where there
// was none, one written in place stays as far as it was written; always
// status 255 and the one message naming the library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "compile_core.h"
#include "fail_io.h"
#include "library_runs.h"
#include "process.h"
#include "scratch_dir.h"

namespace {

const std::string earlier = "earlier library\n";
const std::string lost_message = "?Error writing library file 'LIB\\MID.VSL'\n";

// What stood under the library's name before the run.
enum Before { NO_LIBRARY, EARLIER_LIBRARY, HARD_LINKED };

struct FailureCase {
    const char *name;
    std::string run;            // runs "$VSDC" MID "$OUT" in a subshell of its own
    bool small_file_system;     // LIB is a file system of 256 KiB
    int functions;              // the source's size
    bool at_close;              // only the close fails: in place, every byte is there
};

struct FailureRow {
    FailureCase failure;
    Before before;
};

void PrintTo(const FailureRow &row, std::ostream *os) { *os << row.failure.name; }

// Why no file system of its own can be mounted for a test; empty when one can.
std::string why_no_small_file_system(const std::string &dir, std::string &unshare)
{
    for (const char *how : {"unshare -Urm", "unshare -m"}) {
        std::string probe = std::string(how) + " sh -c 'mount -t tmpfs -o size=64k none LIB' 2>/dev/null";
        if (run_shell(dir, "mkdir -p LIB && " + probe) == 0) {
            unshare = how;
            return "";
        }
    }
    return "no tmpfs can be mounted here (no user namespaces, not the superuser)";
}

class LibraryFailedWrite : public testing::TestWithParam<FailureRow> {};

TEST_P(LibraryFailedWrite, NeverReplacesTheEarlierLibrary)
{
    const FailureCase &c = GetParam().failure;
    const Before before = GetParam().before;
    SKIP_UNDER_WINE(wine_signals);
    Scratch folder;
    const std::string source = generated_source(c.functions);
    folder.write("MID.VSD", source);
    std::string unshare;
    if (c.small_file_system) {
        std::string why = why_no_small_file_system(folder.dir, unshare);
        if (!why.empty())
            GTEST_SKIP() << why;
    }
    // Everything is looked at from inside: a file system mounted for the
    // run is gone once its namespace ends.
    std::string script = "VSDC='" VSDC_PATH "'; OUT='/OUTPUT=LIB\\MID'\nmkdir -p LIB\n";
    if (c.small_file_system)
        script += "mount -t tmpfs -o size=256k none LIB || exit 97\n";
    if (before != NO_LIBRARY)
        script += "printf 'earlier library\\n' >LIB/MID.VSL\n";
    if (before == HARD_LINKED)
        script += "ln LIB/MID.VSL LIB/OTHER\n";
    script += "(" + c.run + ") >out 2>err; echo $? >status\n"
              "LC_ALL=C ls -A LIB >entries\n"
              "[ ! -f LIB/MID.VSL ] || cat LIB/MID.VSL >left\n"
              "[ ! -f LIB/OTHER ] || cat LIB/OTHER >other\n";
    folder.write("run.sh", script);
    ASSERT_EQ(run_shell(folder.dir, unshare.empty() ? "sh run.sh" : unshare + " sh run.sh"), 0)
        << folder.read("err");

    EXPECT_EQ(folder.read("status"), "255\n") << folder.read("err");
    EXPECT_EQ(folder.read("out"), lost_message);
    std::string compiled = compile_source(source, WITH_SIGNATURE).library;
    std::string left = folder.read("left");
    switch (before) {
    case NO_LIBRARY:
        EXPECT_EQ(folder.read("entries"), "");
        EXPECT_FALSE(file_exists(folder.path("left")));
        break;
    case EARLIER_LIBRARY:
        EXPECT_EQ(folder.read("entries"), "MID.VSL\n");
        EXPECT_EQ(left, earlier);
        break;
    case HARD_LINKED:               // as far as it was written
        EXPECT_EQ(folder.read("entries"), "MID.VSL\nOTHER\n");
        EXPECT_TRUE(compiled.compare(0, left.size(), left) == 0) << left.size() << " bytes";
        EXPECT_EQ(left.size() == compiled.size(), c.at_close) << left.size() << " bytes";
        EXPECT_EQ(folder.read("other"), left);
        break;
    }
}

// The write failures: the library of 2,000 functions (626 KiB) outgrows
// each limit; a small one fails only at its close.
const std::vector<FailureCase> failures = {
    {"FileSizeLimitWithTheSignalIgnored", "trap '' XFSZ; ulimit -f 20; exec \"$VSDC\" MID \"$OUT\"",
     false, 2000, false},
    {"FullFileSystem", "exec \"$VSDC\" MID \"$OUT\"", true, 2000, false},
    {"IoErrorMidway", "exec env " + fail_io_words({"VOSKAR_TEST_WRITE_FAIL=EIO 300000"}) +
                          "\"$VSDC\" MID \"$OUT\"", false, 2000, false},
    {"IoErrorOnTheSignature", "exec env " + fail_io_words({"VOSKAR_TEST_WRITE_FAIL=EIO 0"}) +
                                  "\"$VSDC\" MID \"$OUT\"", false, 2000, false},
    {"NoSpaceMidway", "exec env " + fail_io_words({"VOSKAR_TEST_WRITE_FAIL=ENOSPC 70000"}) +
                          "\"$VSDC\" MID \"$OUT\"", false, 2000, false},
    {"IoErrorAtTheClose", "exec env " + fail_io_words({"VOSKAR_TEST_CLOSE_FAIL=EIO"}) +
                              "\"$VSDC\" MID \"$OUT\"", false, 3, true},
};

std::vector<FailureRow> rows()
{
    std::vector<FailureRow> all;
    for (Before before : {NO_LIBRARY, EARLIER_LIBRARY, HARD_LINKED})
        for (const FailureCase &failure : failures)
            all.push_back({failure, before});
    return all;
}

std::string row_name(const testing::TestParamInfo<FailureRow> &row)
{
    static const char *const before[] = {"NoLibraryBefore", "EarlierLibrary", "WrittenInPlace"};
    return std::string(row.param.failure.name) + "_" + before[row.param.before];
}

INSTANTIATE_TEST_SUITE_P(Runs, LibraryFailedWrite, testing::ValuesIn(rows()), row_name);

// A run that ends by a fatal message after its library lost bytes says
// both, keeps the earlier library and ends with 255.
TEST(LibraryFailedWrite, FatalMessageAfterLostBytes)
{
    SKIP_UNDER_WINE(wine_signals);
    Scratch folder;
    folder.write("MID.VSD", generated_source(2000) + ":X\n$P2\n");
    folder.write("MID.VSL", earlier);
    folder.write("run.sh", "trap '' XFSZ; ulimit -f 20; exec '" VSDC_PATH "' MID 2>/dev/null");
    RunResult r = run_program("/bin/sh", {"run.sh"}, "", folder.dir);
    EXPECT_EQ(r.out, "?Parameter name invalid in context, line 6002\n"
                     "?Error writing library file 'MID.VSL'\n");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(folder.read("MID.VSL"), earlier);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"MID.VSD", "MID.VSL", "run.sh"}));
}

// A temporary the host will not remove after a failed write is named.
TEST(LibraryFailedWrite, TemporaryThatCannotBeRemovedIsNamed)
{
    SKIP_UNDER_WINE(wine_signals);
    Scratch folder;
    folder.write("MID.VSD", generated_source(2000));
    std::vector<std::string> args =
        fail_io_settings({"VOSKAR_TEST_WRITE_FAIL=EIO 100000", "VOSKAR_TEST_UNLINK_FAIL=EPERM"});
    args.insert(args.end(), {VSDC_PATH, "MID"});
    RunResult r = run_program("/usr/bin/env", args, "", folder.dir);
    EXPECT_EQ(r.status, 255);
    std::vector<std::string> entries = folder.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rfind(".MID.VSL.", 0), 0u) << entries[0];
    EXPECT_EQ(r.out, "?Error writing library file 'MID.VSL'\n"
                     "?Temporary file '" + entries[0] + "' could not be removed\n");
}

}  // namespace
