// memory_failure_test.cpp - the tools when every allocation from some
// point on fails, or one alone (a test-only preload makes malloc fail from
// or at its N-th call): for every N, the work done or a memory message and
// status 1, and each memory message seen where the table says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "case_names.h"
#include "process.h"

namespace {

const std::string kMemory = "?VSK06: Insufficient memory to process command line parameters\n";
const std::string kSwitchMemory = "?VSK13: Insufficient memory to process switch options\n";

struct FailureCase {
    const char *what;
    std::vector<std::string> args;      // vsltry's, after LIB.VSL T
    std::string done;                   // the output when memory suffices
    std::vector<std::string> messages;  // the memory messages that must appear
    bool alone;                         // only the N-th allocation fails
    const char *source = ":T\n$P1\n/V;VALUE\n";   // LIB.VSD
};

// The same function with help texts: the load keeps them too.
const char kHelpSource[] = ":T\n\"Tries things\"\n$P1;HELP=\"The thing\"\n/V;VALUE;HELP=\"A value\"\n";

const FailureCase kFailures[] = {
    // The library cannot be opened for want of memory: ?VSK06, never the
    // missing file's ?VSK01.
    {"a load", {}, "P1 ST_ABSENT null\nV ST_ABSENT null\n", {kMemory}, false},
    {"a load, one allocation failing", {}, "P1 ST_ABSENT null\nV ST_ABSENT null\n", {kMemory},
     true},
    // The copy of a switch value fails and so does its message: the
    // exiting form prints ?VSK13 from the table, not ?VSK06.
    {"a switch value", {"/V=value"}, "P1 ST_ABSENT null\nV ST_GIVEN_VALUE \"value\"\n",
     {kMemory, kSwitchMemory}, false},
    // Its message itself had memory: the same text, from the message.
    {"a switch value, one allocation failing", {"/V=value"},
     "P1 ST_ABSENT null\nV ST_GIVEN_VALUE \"value\"\n", {kSwitchMemory}, true},
    {"a load with help texts", {}, "P1 ST_ABSENT null\nV ST_ABSENT null\n", {kMemory}, false,
     kHelpSource},
    {"a load with help texts, one allocation failing", {}, "P1 ST_ABSENT null\nV ST_ABSENT null\n",
     {kMemory}, true, kHelpSource},
};

class MemoryFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(MemoryFailure, EveryPointOfFailureIsAMemoryMessage)
{
    SKIP_UNDER_WINE(wine_memory_limit);
    SKIP_UNDER_ADDRESS_SANITIZER();
    const FailureCase &c = GetParam();
    std::string dir = make_temp_dir();
    write_file(dir + "/LIB.VSD", c.source);
    ASSERT_EQ(run_program(VSDC_PATH, {"LIB"}, "", dir).status, 0);
    // vsltry under the preload, failing from (or only at) allocation n.
    auto run = [&](const char *mode, int n) {
        std::vector<std::string> args = {std::string("LD_PRELOAD=") + FAIL_MALLOC_PATH,
                                         mode + std::to_string(n), VSLTRY_PATH, "LIB.VSL", "T"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        return run_program("/usr/bin/env", args, "", dir);
    };
    std::vector<std::string> seen;
    // Failing from n on: a memory message until n passes the last allocation.
    int calls = 0;
    for (; calls < 1000; ++calls) {
        RunResult r = run("VOSKAR_TEST_FAIL_FROM=", calls);
        if (r.status == 0 && r.out == c.done)
            break;
        EXPECT_EQ(r.status, 1) << "failing from allocation " << calls << ": " << r.out << r.err;
        EXPECT_TRUE(r.out == kMemory || r.out == kSwitchMemory)
            << "failing from allocation " << calls << ": " << r.out << r.err;
        if (!c.alone)
            seen.push_back(r.out);
    }
    ASSERT_LT(calls, 1000) << "never enough memory";
    // Failing at n alone, for each allocation the run makes.
    for (int n = 0; c.alone && n < calls; ++n) {
        RunResult r = run("VOSKAR_TEST_FAIL_ONLY=", n);
        if (r.status == 0 && r.out == c.done)
            continue;
        EXPECT_EQ(r.status, 1) << "failing at allocation " << n << ": " << r.out << r.err;
        EXPECT_TRUE(r.out == kMemory || r.out == kSwitchMemory)
            << "failing at allocation " << n << ": " << r.out << r.err;
        seen.push_back(r.out);
    }
    for (const std::string &message : c.messages)
        EXPECT_NE(std::find(seen.begin(), seen.end(), message), seen.end()) << message;
}

INSTANTIATE_TEST_SUITE_P(Tools, MemoryFailure, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase> &row) {
                             return voskar_test::name_from(row.param.what);
                         });

} // namespace
