// vsldump_check_test.cpp - vsldump --check [--strict] SOURCE... warns, as
// FILE:LINE: warning: MESSAGE, about what a definition source lets through
// that no user can type; exit 0, 1 with --strict when it warned, 2 for a
// source that cannot be read and for wrong arguments.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;

namespace {

struct CheckCase {
    std::string name;
    std::string source;             // APP.VSD
    std::string out;                // what vsldump --check APP.VSD prints
};

void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class CheckSource : public testing::TestWithParam<CheckCase> {};

// The warnings, then the status with and without --strict; vsdc's own
// output on the source is what it is without the check.
TEST_P(CheckSource, WarnsAndExits)
{
    const CheckCase &c = GetParam();
    std::string dir = make_temp_dir();
    write_file(dir + "/APP.VSD", c.source);
    RunResult r = run_program(VSLDUMP_PATH, {"--check", "APP.VSD"}, "", dir);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    RunResult strict = run_program(VSLDUMP_PATH, {"--check", "--strict", "APP.VSD"}, "", dir);
    EXPECT_EQ(strict.out, c.out);
    EXPECT_EQ(strict.status, c.out.empty() ? 0 : 1);
}

const std::string kWarning = "APP.VSD:";

INSTANTIATE_TEST_SUITE_P(
    Sources, CheckSource,
    testing::Values(
        CheckCase{"CleanSourceDrawsNothing",
                  ":APP\n$P1;REQUIRED\n/OUTPUT;VALUE\n/VERBOSE;NEGATABLE\n:(END)\n", ""},
        CheckCase{"ShorterNameBeforeALongerOneIsNeverSelected",
                  ":APP\n$P1\n/OUT\n/OUTPUT;VALUE\n",
                  kWarning + "3: warning: switch /OUT can never be selected: every abbreviation "
                             "of it also abbreviates OUTPUT (line 4)\n"},
        CheckCase{"TheLineOfTheFirstSwitchTakingTheSpellings",
                  ":APP\n/LIST\n/VERBOSE\n/LISTALL\n/LISTONE\n",
                  kWarning + "2: warning: switch /LIST can never be selected: every abbreviation "
                             "of it also abbreviates LISTALL (line 4)\n"},
        CheckCase{"NameBeginningWithNoOnlyByItsFirstLetter",
                  ":APP\n/NOTIFY\n/VERBOSE;NEGATABLE\n",
                  kWarning + "2: warning: switch /NOTIFY can be selected only as /N: a typed "
                             "NOTIFY is the negation of TIFY\n"},
        CheckCase{"NameNoAloneOnlyByItsFirstLetter", ":APP\n/NO\n/X\n",
                  kWarning + "2: warning: switch /NO can be selected only as /N: a typed NO "
                             "alone is an invalid switch\n"},
        CheckCase{"NameBeginningWithNoBesideAnotherNOnlyNegated",
                  ":APP\n/NOISE;NEGATABLE\n/NAME\n",
                  kWarning + "2: warning: switch /NOISE can only be negated: a typed NOISE is "
                             "the negation of ISE\n"},
        CheckCase{"NameBeginningWithNoBesideAnotherNNeverSelected",
                  ":APP\n/NOISE\n/NAME\n",
                  kWarning + "2: warning: switch /NOISE can never be selected: a typed NOISE is "
                             "the negation of ISE\n"},
        CheckCase{"QuoteLeftOpenSwallowsTheComment",
                  ":APP\n/LEVEL; VALUE; DEFAULT = \"6    ! the level\n",
                  kWarning + "2: warning: a quoted text runs to the end of the line without its "
                             "closing quote\n"},
        CheckCase{"QuoteInACommentIsNoQuote",
                  ":APP\n/LEVEL; VALUE; DEFAULT = \"6\"   ! the \"level\n", ""},
        CheckCase{"QuotedTextHoldingACommentMark",
                  ":APP\n$P1;REQUIRED;PROMPT=\"File ! name\"\n", ""},
        CheckCase{"LaterFunctionOfAnEarlierNameIsNeverLoaded",
                  ":APP\n/X\n:TOOL\n:app\n/OUT\n/OUTPUT\n",
                  kWarning + "4: warning: function APP has the name of the function at line 1: it "
                             "is never loaded\n"},
        CheckCase{"WarningsInLineOrderAcrossFunctions",
                  ":ONE\n/OUT\n/NOTE\n/OUTPUT\n:TWO\n$P1;PROMPT=\"open\n",
                  kWarning + "2: warning: switch /OUT can never be selected: every abbreviation "
                             "of it also abbreviates OUTPUT (line 4)\n" +
                      kWarning + "3: warning: switch /NOTE can be selected only as /N: a typed "
                                 "NOTE is the negation of TE\n" +
                      kWarning + "6: warning: a quoted text runs to the end of the line without "
                                 "its closing quote\n"},
        // vsdc's own messages are not repeated; what it compiled is checked.
        CheckCase{"CountedErrorsAreVsdcsToReport", ":APP\n/X;VALUE=1\n/OUT\n/OUTPUT\n",
                  kWarning + "3: warning: switch /OUT can never be selected: every abbreviation "
                             "of it also abbreviates OUTPUT (line 4)\n"},
        CheckCase{"AFatalLineEndsTheCheck", ":APP\n/OUT\n/OUTPUT\n/OUT\n:B\n/LIST\n/LISTALL\n", ""}),
    row_name);

// Several sources, each named as given; one that cannot be read is said so
// and makes the status 2, the others are checked all the same.
TEST(CheckSources, EachAsGivenAndAnUnreadableOne)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/A.VSD", ":A\n/OUT\n/OUTPUT\n");
    write_file(dir + "/B.VSD", ":B\n/X\n");
    RunResult r = run_program(VSLDUMP_PATH, {"--check", "A.VSD", "NONE.VSD", "B.VSD"}, "", dir);
    EXPECT_EQ(r.out, "A.VSD:2: warning: switch /OUT can never be selected: every abbreviation of "
                     "it also abbreviates OUTPUT (line 3)\n"
                     "NONE.VSD: error: cannot read it: No such file or directory\n");
    EXPECT_EQ(r.status, 2);
    r = run_program(VSLDUMP_PATH, {"--check", "--strict", "B.VSD", "A.VSD"}, "", dir);
    EXPECT_EQ(r.status, 1);
    r = run_program(VSLDUMP_PATH, {"--check", "B.VSD"}, "", dir);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

// A directory opens on POSIX hosts but cannot be read: said so, status 2.
TEST(CheckSources, ADirectoryCannotBeRead)
{
    SKIP_UNDER_WINE(wine_directories);
    std::string dir = make_temp_dir();
    RunResult r = run_program(VSLDUMP_PATH, {"--check", "."}, "", dir);
    EXPECT_EQ(r.out, ".: error: cannot read it: Is a directory\n");
    EXPECT_EQ(r.status, 2);
}

TEST(CheckSources, WithoutASourceTheUsageLine)
{
    for (std::vector<std::string> args : {std::vector<std::string>{"--check"},
                                          std::vector<std::string>{"--check", "--strict"}}) {
        RunResult r = run_program(VSLDUMP_PATH, args);
        EXPECT_EQ(r.out, "usage: vsldump --check [--strict] SOURCE...\n");
        EXPECT_EQ(r.status, 2);
    }
}

// The check writes no library, and vsdc prints on the source exactly what
// it printed before.
TEST(CheckSources, WritesNothing)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/APP.VSD", ":APP\n/OUT\n/OUTPUT\n");
    run_program(VSLDUMP_PATH, {"--check", "APP.VSD"}, "", dir);
    RunResult ls = run_program("/bin/ls", {dir});
    EXPECT_EQ(ls.out, "APP.VSD\n");
    Compiled c = compile_in(dir, "APP", ":APP\n/OUT\n/OUTPUT\n");
    EXPECT_EQ(c.run.out, "");
    EXPECT_EQ(c.run.status, 0);
}

} // namespace
