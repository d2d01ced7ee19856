// vsldump_compare_verbs_test.cpp - vsldump --compare --verbs OLD NEW: the
// words that choose a function of OLD must choose the function of the same
// name in NEW; without --verbs the words are not compared.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;

namespace {

// Compiles two sources into OLD.VSL and NEW.VSL and runs vsldump --compare over them twice, first
// with --verbs and then without. A row holds the exact output and exit status expected of both
// runs, so what the words add is seen by setting its two outputs side by side. In the rows the
// status is 1 when the count of breaking changes is above zero and 0 otherwise; an added function
// counts as an other change, a removed one as breaking. A separate test covers a missing library
// argument.
struct VerbPairCase {
    std::string name;
    std::string old_source, new_source;
    std::string verbs_out;      // with --verbs
    int verbs_status;
    std::string plain_out;      // without
    int plain_status;
};

void PrintTo(const VerbPairCase &c, std::ostream *os)
{
    *os << c.name;
}

class CompareVerbs : public testing::TestWithParam<VerbPairCase> {};

TEST_P(CompareVerbs, WordsOnlyWithVerbs)
{
    const VerbPairCase &c = GetParam();
    std::string dir = make_temp_dir();
    // The given name becomes the file name the runs below use: OLD gives OLD.VSL. Both pairs must
    // deduce to the same type, or the loop's braced list would not compile.
    for (const auto &[name, source] : {std::pair{"OLD", c.old_source}, std::pair{"NEW", c.new_source}}) {
        Compiled compiled = compile_in(dir, name, source);
        // Stops the test at a failed compile, since comparing without both libraries would only
        // add misleading failures.
        ASSERT_EQ(compiled.run.status, 0) << compiled.run.out;
    }
    RunResult r = run_program(VSLDUMP_PATH, {"--compare", "--verbs", "OLD.VSL", "NEW.VSL"}, "", dir);
    EXPECT_EQ(r.out, c.verbs_out);
    EXPECT_EQ(r.status, c.verbs_status);
    r = run_program(VSLDUMP_PATH, {"--compare", "OLD.VSL", "NEW.VSL"}, "", dir);
    EXPECT_EQ(r.out, c.plain_out);
    EXPECT_EQ(r.status, c.plain_status);
}

// S fits both names here, SH and SE are the shortest words that choose one. Adding SHIFT therefore
// spoils SH but leaves SHO with SHOW.
const std::string show_set = ": SHOW\n/ALL\n:(END)\n: SET\n:(END)\n";

// Words of one function with the same outcome share a line and count once: with COPIES and CLEAR
// added, C clashes with both and CO and COP with COPIES alone, so three words make 2 breaking
// changes. A word that was ambiguous and now chooses something, as S does once SET is gone, counts
// as an other change.
INSTANTIATE_TEST_SUITE_P(
    Words, CompareVerbs,
    testing::Values(
        VerbPairCase{"AddedCommandMakesAnAbbreviationAmbiguous", show_set,
                     show_set + ": SHIFT\n:(END)\n",
                     "! SH (SHOW) now ambiguous with SHIFT\n"
                     "  SHIFT: function added\n1 breaking, 1 other changes\n",
                     1, "  SHIFT: function added\n0 breaking, 1 other changes\n", 0},
        VerbPairCase{"AmbiguousWithEveryOtherInFileOrder", ": COPY\n:(END)\n",
                     ": CLEAR\n:(END)\n: COPY\n:(END)\n: COPIES\n:(END)\n",
                     "! C (COPY) now ambiguous with CLEAR, COPIES\n"
                     "! CO COP (COPY) now ambiguous with COPIES\n"
                     "  CLEAR: function added\n  COPIES: function added\n"
                     "2 breaking, 2 other changes\n",
                     1,
                     "  CLEAR: function added\n  COPIES: function added\n"
                     "0 breaking, 2 other changes\n",
                     0},
        VerbPairCase{"WholeNameAddedChoosesAnother", ": SETUP\n:(END)\n",
                     ": SETUP\n:(END)\n: SET\n:(END)\n",
                     "! S SE (SETUP) now ambiguous with SET\n! SET (SETUP) now chooses SET\n"
                     "  SET: function added\n2 breaking, 1 other changes\n",
                     1, "  SET: function added\n0 breaking, 1 other changes\n", 0},
        VerbPairCase{"RemovedCommandsWordsRefused", ": SHOW\n:(END)\n: REMOVE\n:(END)\n",
                     ": SHOW\n:(END)\n",
                     "! R RE REM ... (REMOVE) now refused: ?VSK18\n"
                     "! REMOVE: function removed\n2 breaking, 0 other changes\n",
                     1, "! REMOVE: function removed\n1 breaking, 0 other changes\n", 1},
        VerbPairCase{"RemovedCommandAcceptsAnotherWord", show_set, ": SHOW\n/ALL\n:(END)\n",
                     "  S (SHOW) now accepted\n! SE SET (SET) now refused: ?VSK18\n"
                     "! SET: function removed\n2 breaking, 1 other changes\n",
                     1, "! SET: function removed\n1 breaking, 0 other changes\n", 1},
        VerbPairCase{"SameCommandsNothing", show_set, show_set, "0 breaking, 0 other changes\n", 0,
                     "0 breaking, 0 other changes\n", 0}),
    row_name);

TEST(CompareVerbs, WrongArguments)
{
    // With --verbs taken as an option only one library is left, which gives status 2, apart from
    // the 1 that reports breaking changes.
    RunResult r = run_program(VSLDUMP_PATH, {"--compare", "--verbs", "OLD.VSL"});
    EXPECT_EQ(r.out, "usage: vsldump --compare OLD NEW\n");
    EXPECT_EQ(r.status, 2);
}

}
