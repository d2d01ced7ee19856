// library_replacement_test.cpp - how vsdc puts a library in the place of an
// earlier one where other users, signals, closed pipes, concurrent runs and
// links meet it: owner, group and mode kept, in-place writes where no
// replacement may keep them, the earlier library whole after a caught
// signal, one whole library after many writers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "compile_core.h"
#include "library_runs.h"
#include "process.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory that every user may pass through.
struct Folder : Scratch {
    Folder() : Scratch(0755) {}
    // Whether a temporary of the library named library lies in dir.
    bool has_temporary(const std::string &library) const
    {
        for (const std::string &name : entries())
            if (name.rfind("." + library + ".", 0) == 0)
                return true;
        return false;
    }
};

// Run script with sh in dir, $VSDC naming vsdc; the status as run_shell gives it.
int shell(const std::string &dir, const std::string &script)
{
    return run_shell(dir, "VSDC='" VSDC_PATH "'; export VSDC\n" + script);
}

struct stat stat_of(const std::string &path)
{
    struct stat info = {};
    stat(path.c_str(), &info);
    return info;
}

const std::string sign_on_line =
    "vsdc 1.1, the VOSKAR definition compiler. Copyright (c) 2026 the VOSKAR project.\n";
const std::string output_lost = "vsdc: cannot write standard output\n";
const std::string demo_source = ":DEMO\n$P1;REQUIRED\n/VERBOSE;NEGATABLE\n";
const std::string earlier = "earlier library\n";

// Why runs under other users' ids cannot be made here; empty when they can.
std::string why_no_other_users()
{
    if (geteuid() != 0)
        return "runs as other users need the superuser";
    if (access("/usr/bin/setpriv", X_OK) != 0)
        return "setpriv (util-linux) is not installed";
    return "";
}

// ---- owner, group and mode -----------------------------------------------------

// Ids of nobody in particular: the library's owner, a colleague, their group.
constexpr unsigned OWNER = 61001, COLLEAGUE = 61003, GROUP = 61100;

struct OwnerCase {
    const char *name;
    std::string setup;              // run as root in the folder, DEMO.VSD present
    std::vector<std::string> user;  // setpriv's options for the run; empty: root
    int status;
    std::string out;
    bool compiled;                  // DEMO.VSL is the compiled source, else the earlier one
    bool replaced;                  // a new file took its name (else written in place)
    unsigned uid, gid, mode;        // of DEMO.VSL afterwards
};

void PrintTo(const OwnerCase &c, std::ostream *os) { *os << c.name; }

class LibraryOwnership : public testing::TestWithParam<OwnerCase> {};

TEST_P(LibraryOwnership, KeptOrWrittenInPlace)
{
    const OwnerCase &c = GetParam();
    SKIP_UNDER_WINE(wine_modes);
    std::string why = why_no_other_users();
    if (!why.empty())
        GTEST_SKIP() << why;
    Folder folder;
    write_file(folder.path("DEMO.VSD"), demo_source);
    chmod(folder.path("DEMO.VSD").c_str(), 0644);
    write_file(folder.path("DEMO.VSL"), earlier);
    ASSERT_EQ(shell(folder.dir, c.setup), 0);
    ino_t before = stat_of(folder.path("DEMO.VSL")).st_ino;
    std::vector<std::string> args = c.user;
    args.insert(args.end(), {VSDC_PATH, "DEMO"});
    RunResult r = c.user.empty() ? run_program(VSDC_PATH, {"DEMO"}, "", folder.dir)
                                 : run_program("/usr/bin/setpriv", args, "", folder.dir);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(read_file(folder.path("DEMO.VSL")),
              c.compiled ? compile_source(demo_source, WITH_SIGNATURE).library : earlier);
    struct stat after = stat_of(folder.path("DEMO.VSL"));
    EXPECT_EQ(after.st_ino != before, c.replaced);
    EXPECT_EQ(after.st_uid, c.uid);
    EXPECT_EQ(after.st_gid, c.gid);
    EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << (after.st_mode & 07777);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"DEMO.VSD", "DEMO.VSL"}));
}

const std::string owned = "chown " + std::to_string(OWNER) + ":" + std::to_string(GROUP) +
                          " DEMO.VSL && ";
const std::vector<std::string> as_colleague = {
    "--reuid=" + std::to_string(COLLEAGUE), "--regid=" + std::to_string(COLLEAGUE),
    "--groups=" + std::to_string(GROUP)};
const std::vector<std::string> as_owner = {"--reuid=" + std::to_string(OWNER),
                                           "--regid=" + std::to_string(OWNER),
                                           "--groups=" + std::to_string(GROUP)};
const std::vector<std::string> as_stranger = {"--reuid=" + std::to_string(COLLEAGUE),
                                              "--regid=" + std::to_string(COLLEAGUE),
                                              "--clear-groups"};
const std::string group_folder = "chown 0:" + std::to_string(GROUP) + " . && chmod ";

INSTANTIATE_TEST_SUITE_P(
    Runs, LibraryOwnership,
    testing::Values(
        OwnerCase{"AnotherUsersLibraryReplacedByRoot", owned + "chmod 0640 DEMO.VSL", {}, 0, "",
                  true, true, OWNER, GROUP, 0640},
        OwnerCase{"SetIdBitsKeptAfterTheOwner", owned + "chmod 6750 DEMO.VSL", {}, 0, "", true,
                  true, OWNER, GROUP, 06750},
        // The colleague cannot give the file back to its owner: in place.
        OwnerCase{"ColleagueInAGroupFolderWritesInPlace",
                  group_folder + "0775 . && " + owned + "chmod 0664 DEMO.VSL", as_colleague, 0,
                  "", true, false, OWNER, GROUP, 0664},
        // The sticky folder refuses the colleague the rename: in place.
        OwnerCase{"ColleagueInAStickyFolderWritesInPlace",
                  "chmod 1777 . && " + owned + "chmod 0664 DEMO.VSL", as_colleague, 0, "", true,
                  false, OWNER, GROUP, 0664},
        // The owner may give the new file the shared group and rename it.
        OwnerCase{"OwnerKeepsTheSharedGroup",
                  group_folder + "0775 . && " + owned + "chmod 0640 DEMO.VSL", as_owner, 0, "",
                  true, true, OWNER, GROUP, 0640},
        OwnerCase{"OwnerInAStickyFolderReplaces", "chmod 1777 . && " + owned + "chmod 0600 DEMO.VSL",
                  as_owner, 0, "", true, true, OWNER, GROUP, 0600},
        OwnerCase{"StrangerMayNotWrite", "chmod 1777 . && " + owned + "chmod 0664 DEMO.VSL",
                  as_stranger, 1, "?File 'DEMO.VSL' could not be created\n", false, false, OWNER,
                  GROUP, 0664}),
    [](const testing::TestParamInfo<OwnerCase> &row) { return std::string(row.param.name); });

// ---- signals ---------------------------------------------------------------------

struct SignalCase {
    const char *name;
    int number;                 // the signal sent while the library is written
    bool ignored_at_start;      // the run starts with it ignored (nohup)
    bool hard_linked;           // the library has a second link: written in place
    bool earlier_library;       // a library stands under the name before the run
};

void PrintTo(const SignalCase &c, std::ostream *os) { *os << c.name; }

class LibrarySignals : public testing::TestWithParam<SignalCase> {};

TEST_P(LibrarySignals, EarlierLibraryKeptOrRunCompleted)
{
    const SignalCase &c = GetParam();
    SKIP_UNDER_WINE(wine_signals);
    const std::string source = generated_source(200000);
    Folder folder;
    write_file(folder.path("DEMO.VSD"), source);
    if (c.earlier_library)
        write_file(folder.path("DEMO.VSL"), earlier);
    if (c.hard_linked) {
        ASSERT_EQ(link(folder.path("DEMO.VSL").c_str(), folder.path("OTHER").c_str()), 0);
    }

    pid_t child = start_vsdc(folder.dir, {"DEMO"}, {}, c.ignored_at_start ? c.number : 0);
    ASSERT_GT(child, 0);
    // Wait until the library is being written: its temporary exists, or,
    // written in place, its first buffer has reached it.
    bool writing = false;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && std::chrono::steady_clock::now() < deadline &&
           waitpid(child, &status, WNOHANG) == 0) {
        writing = c.hard_linked ? stat_of(folder.path("DEMO.VSL")).st_size > 1 << 16
                                : folder.has_temporary("DEMO.VSL");
        if (!writing)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(writing) << "the run ended, or never wrote, before the signal could be sent";
    kill(child, c.number);
    ASSERT_EQ(waitpid(child, &status, 0), child);

    bool left_one = file_exists(folder.path("DEMO.VSL"));
    std::string left = read_file(folder.path("DEMO.VSL"));
    std::string compiled =
        c.ignored_at_start || c.hard_linked ? compile_source(source, WITH_SIGNATURE).library : "";
    if (c.ignored_at_start) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(left == compiled) << left.size() << " bytes";
    } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.number) << status;
        if (c.hard_linked) {    // left as far as it was written
            EXPECT_GT(left.size(), 0u);
            EXPECT_TRUE(compiled.compare(0, left.size(), left) == 0) << left.size() << " bytes";
        } else if (c.earlier_library) {
            EXPECT_EQ(left, earlier);
        } else {                // neither a partial library nor its temporary
            EXPECT_FALSE(left_one) << left.size() << " bytes";
        }
    }
    std::vector<std::string> expected = {"DEMO.VSD"};
    if (c.earlier_library || c.ignored_at_start)
        expected.push_back("DEMO.VSL");
    if (c.hard_linked)
        expected.push_back("OTHER");
    EXPECT_EQ(folder.entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LibrarySignals,
    testing::Values(SignalCase{"Terminated", SIGTERM, false, false, true},
                    SignalCase{"HungUp", SIGHUP, false, false, true},
                    SignalCase{"Interrupted", SIGINT, false, false, true},
                    SignalCase{"HangUpIgnoredAtStart", SIGHUP, true, false, true},
                    SignalCase{"InterruptIgnoredAtStart", SIGINT, true, false, true},
                    SignalCase{"TerminatedWhileWritingInPlace", SIGTERM, false, true, true},
                    SignalCase{"TerminatedWithNoLibraryBefore", SIGTERM, false, false, false}),
    [](const testing::TestParamInfo<SignalCase> &row) { return std::string(row.param.name); });

// A reader of the listing that stops early: the run still completes its
// library and says once that its standard output was lost.
TEST(LibraryLostOutput, ClosedPipeCompletesTheLibrary)
{
    Folder folder;
    const std::string source = generated_source(20000);
    write_file(folder.path("DEMO.VSD"), source);
    write_file(folder.path("DEMO.VSL"), earlier);
    EXPECT_EQ(shell(folder.dir, "{ \"$VSDC\" DEMO /VERBOSE 2>err; echo $? >status; } | "
                                "head -n 1 >out; exit $(cat status)"),
              1);
    EXPECT_EQ(from_text_output(read_file(folder.path("out"))), "00001: :F0\n");
    EXPECT_EQ(from_text_output(read_file(folder.path("err"))), sign_on_line + output_lost);
    EXPECT_EQ(read_file(folder.path("DEMO.VSL")), compile_source(source, WITH_SIGNATURE).library);
    EXPECT_EQ(folder.entries(),
              (std::vector<std::string>{"DEMO.VSD", "DEMO.VSL", "err", "out", "status"}));
}

// ---- concurrent runs -------------------------------------------------------------

struct ConcurrentCase {
    const char *name;
    bool hard_linked;           // LIB.VSL has a second name, OTHER
};

void PrintTo(const ConcurrentCase &c, std::ostream *os) { *os << c.name; }

class LibraryConcurrentRuns : public testing::TestWithParam<ConcurrentCase> {};

TEST_P(LibraryConcurrentRuns, LeaveOneWholeLibrary)
{
    const ConcurrentCase &c = GetParam();
    constexpr int runs = 20;
    Folder folder;
    write_file(folder.path("LIB.VSL"), earlier);
    if (c.hard_linked) {
        ASSERT_EQ(link(folder.path("LIB.VSL").c_str(), folder.path("OTHER").c_str()), 0);
    }
    std::vector<std::string> libraries;
    for (int i = 0; i < runs; ++i) {
        std::string source = generated_source(1000, "R" + std::string(1, char('A' + i)));
        write_file(folder.path("S" + std::to_string(i) + ".VSD"), source);
        libraries.push_back(compile_source(source, WITH_SIGNATURE).library);
    }
    // A run is tried again only where it never started: status 1 with not
    // even the sign-on written, the one start failure Wine has under load.
    std::string script =
        "run() { tries=0; while :; do \"$VSDC\" S$1 /OUTPUT=LIB >/dev/null 2>err$1; status=$?; "
        "[ $status -eq 1 ] && [ ! -s err$1 ] && [ $tries -lt 2 ] || return $status; "
        "tries=$((tries + 1)); done; }; ";
    for (int i = 0; i < runs; ++i)
        script += "run " + std::to_string(i) + " & pids=\"$pids $!\"; ";
    script += "failed=0; for pid in $pids; do wait $pid || failed=1; done; exit $failed";
    EXPECT_EQ(shell(folder.dir, script), 0);

    std::string left = read_file(folder.path("LIB.VSL"));
    EXPECT_NE(std::find(libraries.begin(), libraries.end(), left), libraries.end())
        << "LIB.VSL is none of the runs' libraries (" << left.size() << " bytes)";
    if (c.hard_linked) {
        EXPECT_EQ(read_file(folder.path("OTHER")), left);
    }
    EXPECT_FALSE(folder.has_temporary("LIB.VSL"));
}

INSTANTIATE_TEST_SUITE_P(Runs, LibraryConcurrentRuns,
                         testing::Values(ConcurrentCase{"HardLinkedWrittenInPlace", true},
                                         ConcurrentCase{"ReplacedUnderItsName", false}),
                         [](const testing::TestParamInfo<ConcurrentCase> &row) {
                             return std::string(row.param.name);
                         });

// ---- devices and links -----------------------------------------------------------

// A device is written as it stands: never cut, never replaced.
TEST(LibraryDevices, NullDeviceWrittenAsItIs)
{
    SKIP_UNDER_WINE(wine_devices);
    Folder folder;
    write_file(folder.path("DEMO.VSD"), demo_source);
    RunResult r = run_program(VSDC_PATH, {"DEMO", "/OUTPUT=\\dev\\null."}, "", folder.dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(S_ISCHR(stat_of("/dev/null").st_mode));
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"DEMO.VSD"});
}

struct LinkCase {
    const char *name;
    unsigned link_owner;        // owner of LINK.VSL in the sticky, world-writable folder
    bool needs_protection;      // the refusal shows only with fs.protected_symlinks on
    int status;
    std::string out;
    bool target_compiled;       // REAL.VSL is the compiled source, else the earlier one
};

void PrintTo(const LinkCase &c, std::ostream *os) { *os << c.name; }

class LibraryLinkInStickyFolder : public testing::TestWithParam<LinkCase> {};

// Whether the system refuses links that others own in sticky folders.
bool symlinks_protected()
{
    std::string setting = read_file("/proc/sys/fs/protected_symlinks");
    return !setting.empty() && setting[0] != '0';
}

// A link in a sticky folder is followed only where the system lets this
// user open it: the run does not resolve it on its own.
TEST_P(LibraryLinkInStickyFolder, FollowedAsTheSystemAllows)
{
    const LinkCase &c = GetParam();
    SKIP_UNDER_WINE(wine_links);
    if (geteuid() != 0)
        GTEST_SKIP() << "a link owned by another user needs the superuser to make";
    if (c.needs_protection && !symlinks_protected())
        GTEST_SKIP() << "fs.protected_symlinks is off on this machine: the system follows "
                        "every link, so there is no refusal to see";
    Folder folder;
    write_file(folder.path("DEMO.VSD"), demo_source);
    ASSERT_EQ(shell(folder.dir, "mkdir real sticky && chmod 1777 sticky && "
                                "printf 'earlier library\\n' >real/REAL.VSL && "
                                "ln -s ../real/REAL.VSL sticky/LINK.VSL && "
                                "chown -h " + std::to_string(c.link_owner) + " sticky/LINK.VSL"),
              0);
    RunResult r = run_program(VSDC_PATH, {"DEMO", "/OUTPUT=STICKY\\LINK"}, "", folder.dir);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(read_file(folder.path("real/REAL.VSL")),
              c.target_compiled ? compile_source(demo_source, WITH_SIGNATURE).library : earlier);
    EXPECT_TRUE(fs::is_symlink(folder.path("sticky/LINK.VSL")));
    EXPECT_EQ(folder.entries("real"), std::vector<std::string>{"REAL.VSL"});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LibraryLinkInStickyFolder,
    testing::Values(LinkCase{"OwnLinkFollowed", 0, false, 0, "", true},
                    LinkCase{"AnotherUsersLinkRefused", OWNER, true, 1,
                             "?File 'STICKY\\LINK.VSL' could not be created\n", false}),
    [](const testing::TestParamInfo<LinkCase> &row) { return std::string(row.param.name); });

}  // namespace
