// compiler_review_test.cpp - vsdc where a second reading of its rules found
// it wanting: each test shows one way in which the compiler does not do what
// its documents say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "library_bytes.h"
#include "process.h"

namespace {

namespace fs = std::filesystem;

// The entries of dir, sorted.
std::vector<std::string> entries_of(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Too little memory ends a run of vsdc like every other fatal failure: a
// message on standard output and exit status 1 through the normal exit path,
// the library left as a fatal message leaves it (the earlier one, or what was
// written before) and no temporary file behind. It never
// aborts with a C++ runtime's report. The limits walk through the window
// where the program has loaded but its own allocations (the run state, the
// line reader's window, the names) no longer fit.
TEST(CompilerReviewMemory, TooLittleMemoryIsAMessageAndStatus1)
{
    SKIP_UNDER_WINE(wine_memory_limit);
    SKIP_UNDER_ADDRESS_SANITIZER();
    const std::string dir = make_temp_dir();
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
        bool described = (r.status == 0 && r.out.empty() && left == library) ||
                         (r.status == 1 && !r.out.empty() && r.out[0] == '?' &&
                          r.out.back() == '\n' && kept);
        bool temporary_left = entries_of(dir) != std::vector<std::string>{"DEMO.VSD", "DEMO.VSL"};
        if (!described || temporary_left || r.err.find("terminate") != std::string::npos) {
            if (aborted++ == 0)
                first_abort = std::to_string(kb) + " KB: status " + std::to_string(r.status) +
                              ", out \"" + r.out + "\", err \"" + r.err + "\", entries " +
                              std::to_string(entries_of(dir).size());
            for (const std::string &name : entries_of(dir))
                if (name != "DEMO.VSD" && name != "DEMO.VSL")
                    fs::remove(dir + "/" + name);
        }
    }
    EXPECT_EQ(aborted, 0) << "first at " << first_abort;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
