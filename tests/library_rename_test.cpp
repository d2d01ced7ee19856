// library_rename_test.cpp - the last step of a replacement, the renaming:
// a signal that arrives during it never turns the completed run into a
// killed one, and a renaming the host refuses ends with the library copied
// in place instead, its temporary removed or named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "compile_core.h"
#include "fail_io.h"
#include "library_runs.h"
#include "process.h"
#include "scratch_dir.h"

namespace {

const std::string earlier = "earlier library\n";

ino_t inode_of(const std::string &path)
{
    struct stat info = {};
    stat(path.c_str(), &info);
    return info.st_ino;
}

// ---- a signal during the renaming ------------------------------------------------

struct SignalCase {
    const char *name;
    int number;
    const char *when;           // the preload's wait: "before" or "after" the move
    bool earlier_library;
};

void PrintTo(const SignalCase &c, std::ostream *os) { *os << c.name; }

class LibraryRenameSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(LibraryRenameSignal, RunEndsAsCompleted)
{
    const SignalCase &c = GetParam();
    SKIP_UNDER_WINE(wine_signals);
    Scratch folder;
    const std::string source = generated_source(300);
    folder.write("MID.VSD", source);
    if (c.earlier_library)
        folder.write("MID.VSL", earlier);
    pid_t child = start_vsdc(
        folder.dir, {"MID"},
        fail_io_settings({"VOSKAR_TEST_RENAME=" + std::string(c.when) + " 1500 renaming"}));
    ASSERT_GT(child, 0);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!file_exists(folder.path("renaming")) && std::chrono::steady_clock::now() < deadline &&
           waitpid(child, &status, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(file_exists(folder.path("renaming"))) << "the run never reached its renaming";
    kill(child, c.number);
    ASSERT_EQ(waitpid(child, &status, 0), child);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(folder.read("MID.VSL") == compile_source(source, WITH_SIGNATURE).library);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"MID.VSD", "MID.VSL", "renaming"}));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LibraryRenameSignal,
    testing::Values(SignalCase{"TerminatedOnceRenamed", SIGTERM, "after", true},
                    SignalCase{"TerminatedWhileRenaming", SIGTERM, "before", true},
                    SignalCase{"InterruptedOnceRenamed", SIGINT, "after", true},
                    SignalCase{"HungUpWhileRenaming", SIGHUP, "before", false}),
    [](const testing::TestParamInfo<SignalCase> &row) { return std::string(row.param.name); });

// ---- a renaming the host refuses ---------------------------------------------

struct RefusedCase {
    const char *name;
    std::vector<std::string> variables;     // the preload's
    bool earlier_library;
    int status;
    std::string out;
    bool whole;                 // MID.VSL is the compiled library, else a part of it
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class LibraryRenameRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(LibraryRenameRefused, CopiedInPlace)
{
    const RefusedCase &c = GetParam();
    SKIP_UNDER_WINE(wine_signals);
    Scratch folder;
    const std::string source = generated_source(1000);
    const std::string compiled = compile_source(source, WITH_SIGNATURE).library;
    folder.write("MID.VSD", source);
    if (c.earlier_library)
        folder.write("MID.VSL", earlier);
    ino_t before = inode_of(folder.path("MID.VSL"));
    std::vector<std::string> args = fail_io_settings(c.variables);
    args.insert(args.end(), {VSDC_PATH, "MID"});
    RunResult r = run_program("/usr/bin/env", args, "", folder.dir);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    std::string left = folder.read("MID.VSL");
    if (c.whole) {
        EXPECT_TRUE(left == compiled) << left.size() << " bytes";
    } else {
        EXPECT_TRUE(left.size() < compiled.size() && compiled.compare(0, left.size(), left) == 0)
            << left.size() << " bytes";
    }
    if (c.earlier_library) {            // the same file, written in place
        EXPECT_EQ(inode_of(folder.path("MID.VSL")), before);
    }
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"MID.VSD", "MID.VSL"}));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LibraryRenameRefused,
    testing::Values(
        // A library that is a mount point of its own.
        RefusedCase{"BusyLibrary", {"VOSKAR_TEST_RENAME=fail EBUSY"}, true, 0, "", true},
        // A directory that allows no rename (append-only).
        RefusedCase{"DirectoryAllowsNoRename", {"VOSKAR_TEST_RENAME=fail EPERM"}, true, 0, "", true},
        RefusedCase{"NoLibraryBefore", {"VOSKAR_TEST_RENAME=fail EPERM"}, false, 0, "", true},
        // The copy fails after 1,000 bytes (the temporary's stream is the
        // first, the library's the second): as far as it was written.
        RefusedCase{"CopyFails",
                    {"VOSKAR_TEST_RENAME=fail EBUSY", "VOSKAR_TEST_WRITE_FAIL=EIO 1000 2"},
                    true, 255, "?Error writing library file 'MID.VSL'\n", false}),
    [](const testing::TestParamInfo<RefusedCase> &row) { return std::string(row.param.name); });

// A temporary that stays after its copy (a directory where nothing may be
// removed) is named; the library is whole and the run succeeded.
TEST(LibraryRenameRefused, TemporaryThatCannotBeRemovedIsNamed)
{
    SKIP_UNDER_WINE(wine_signals);
    Scratch folder;
    const std::string source = generated_source(1000);
    folder.write("MID.VSD", source);
    folder.write("MID.VSL", earlier);
    std::vector<std::string> args =
        fail_io_settings({"VOSKAR_TEST_RENAME=fail EPERM", "VOSKAR_TEST_UNLINK_FAIL=EPERM"});
    args.insert(args.end(), {VSDC_PATH, "MID"});
    RunResult r = run_program("/usr/bin/env", args, "", folder.dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(folder.read("MID.VSL") == compile_source(source, WITH_SIGNATURE).library);
    std::vector<std::string> entries = folder.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].rfind(".MID.VSL.", 0), 0u) << entries[0];
    EXPECT_EQ(r.out, "?Temporary file '" + entries[0] + "' could not be removed\n");
}

// The same on the host itself, where it can be arranged: a library
// bind-mounted as a file of its own (renaming over it: EBUSY).
TEST(LibraryRenameRefused, BindMountedLibraryWrittenInPlace)
{
    SKIP_UNDER_WINE(wine_signals);
    Scratch folder;
    const std::string source = generated_source(1000);
    folder.write("MID.VSD", source);
    folder.write("MID.VSL", earlier);
    folder.write("mounted", earlier);
    std::string unshare;
    for (const char *how : {"unshare -Urm", "unshare -m"})
        if (unshare.empty() &&
            run_shell(folder.dir, std::string(how) + " sh -c 'mount --bind mounted MID.VSL' "
                                                     "2>/dev/null") == 0)
            unshare = how;
    if (unshare.empty())
        GTEST_SKIP() << "no file can be bind-mounted here (no user namespaces, not the superuser)";
    folder.write("run.sh", "mount --bind mounted MID.VSL || exit 97\n'" VSDC_PATH
                           "' MID >out 2>err; echo $? >status\nLC_ALL=C ls -A >entries\n");
    ASSERT_EQ(run_shell(folder.dir, unshare + " sh run.sh"), 0);
    EXPECT_EQ(folder.read("status"), "0\n") << folder.read("err");
    EXPECT_EQ(folder.read("out"), "");
    EXPECT_TRUE(folder.read("mounted") == compile_source(source, WITH_SIGNATURE).library);
    EXPECT_EQ(folder.read("MID.VSL"), earlier);         // the name under the mount
    EXPECT_EQ(folder.read("entries"), "MID.VSD\nMID.VSL\nentries\nerr\nmounted\nout\nrun.sh\nstatus\n");
}

// A directory that allows no rename, for real where it can be made
// (chattr +a needs the superuser and a file system that has the flag):
// the library is copied in place; its temporary, which nothing may
// remove there, is named.
TEST(LibraryRenameRefused, AppendOnlyDirectory)
{
    SKIP_UNDER_WINE(wine_signals);
    if (geteuid() != 0)
        GTEST_SKIP() << "an append-only directory needs the superuser to make";
    Scratch folder;
    const std::string source = generated_source(1000);
    folder.write("MID.VSD", source);
    folder.put("AP/MID.VSL", earlier);
    if (run_shell(folder.dir, "chattr +a AP 2>/dev/null") != 0)
        GTEST_SKIP() << "this file system has no append-only directories";
    RunResult r = run_program(VSDC_PATH, {"MID", "/OUTPUT=AP\\MID"}, "", folder.dir);
    std::vector<std::string> entries = folder.entries("AP");
    run_shell(folder.dir, "chattr -a AP");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(folder.read("AP/MID.VSL") == compile_source(source, WITH_SIGNATURE).library);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rfind(".MID.VSL.", 0), 0u) << entries[0];
    EXPECT_EQ(r.out, "?Temporary file 'AP/" + entries[0] + "' could not be removed\n");
}

}  // namespace
