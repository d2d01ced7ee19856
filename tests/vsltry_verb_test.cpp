// vsltry_verb_test.cpp - vsltry --verb and --verbs: the function a first
// word chooses and the records its parse leaves, the "Command" prompt, the
// verb list, over libraries compiled by vsdc and made by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;
using namespace std::string_literals;

namespace {

// SHOW, SHIFT, SET, SETUP and COPY, and a later block of SHOW.
const std::string tool_source = ": SHOW\n$P1\n/ALL\n/BRIEF; NEGATABLE\n:(END)\n"
                                ": SHIFT\n$P1; REQUIRED; PROMPT=\"Amount\"\n/LEFT\n:(END)\n"
                                ": SET\n$P1; REQUIRED; PROMPT=\"Name\"\n:(END)\n"
                                ": SETUP\n/FORCE\n:(END)\n"
                                ": COPY\n$P1; REQUIRED\n$P2\n:(END)\n"
                                ": SHOW\n/OLD\n:(END)\n";

// Compiles the shared library on the first call and returns the same directory on later ones, so
// the rows do not pay for a compile each. Tests using it must leave its files as they are.
std::string tool_dir()
{
    static const std::string dir = [] {
        std::string d = make_temp_dir();
        Compiled c = compile_in(d, "TOOL", tool_source);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // string. A failed compile is reported in the test that made the first call; later tests
        // get the same directory without that report.
        EXPECT_EQ(c.run.status, 0) << c.run.out;
        return d;
    }();
    return dir;
}

// One run of vsltry --verb. The expected output includes prompts, which end without a line break,
// so the first record follows on the same line: "_Amount: VERB SHIFT".
struct VerbCase {
    std::string name;
    std::vector<std::string> args;  // after --verb TOOL.VSL
    std::string input;
    std::string out;
    int status;
};

void PrintTo(const VerbCase &c, std::ostream *os)
{
    *os << c.name;
}

class VsltryVerb : public testing::TestWithParam<VerbCase> {};

// Puts the row's arguments behind --verb TOOL.VSL and feeds its input to the program. Rows with no
// arguments are the plain case of the Command prompt.
TEST_P(VsltryVerb, ChoosesAndParses)
{
    const VerbCase &c = GetParam();
    std::vector<std::string> args = {"--verb", "TOOL.VSL"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run_program(VSLTRY_PATH, args, c.input, tool_dir());
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
}

// What SHOW leaves when only /ALL is given. There is no OLD line, because the records come from
// the first SHOW block and /OLD stands in the later one.
const std::string show_all = "VERB SHOW\nP1 ST_ABSENT null\nALL ST_GIVEN null\n"
                             "BRIEF ST_ABSENT null\n";

// A whole name wins over a longer one, so set chooses SET although SETUP begins with it, while
// setu can only be SETUP. The first word ends at a slash: sh/all is looked up as sh, which fits
// SHOW and SHIFT, and the message names just SH. An ambiguous word is shown in capitals, an
// unknown one as typed. In c/ the slash has nothing behind it and adds no switch, so a and b
// become P1 and P2.
INSTANTIATE_TEST_SUITE_P(
    Words, VsltryVerb,
    testing::Values(
        VerbCase{"WholeNameWinsOverALongerOne", {"set", "x"}, "", "VERB SET\nP1 ST_GIVEN \"x\"\n", 0},
        VerbCase{"Abbreviation", {"setu"}, "", "VERB SETUP\nFORCE ST_ABSENT null\n", 0},
        VerbCase{"GluedToItsSwitch", {"sho/all"}, "", show_all, 0},
        VerbCase{"ApartFromItsSwitch", {"SHO", "/all"}, "", show_all, 0},
        VerbCase{"GluedWithPositionalsAfter", {"c/", "a", "b"}, "",
                 "VERB COPY\nP1 ST_GIVEN \"a\"\nP2 ST_GIVEN \"b\"\n", 0},
        VerbCase{"AmbiguousInCapitals", {"sh/all"}, "", "?VSK17: Ambiguous command, 'SH'\n", 1},
        VerbCase{"UnknownAsTyped", {"Shw"}, "", "?VSK18: Unknown command, 'Shw'\n", 1},
        VerbCase{"LongerThanAnyName", {"showshowshow"}, "",
                 "?VSK18: Unknown command, 'showshowshow'\n", 1},
        VerbCase{"LaterBlockNeverChosen", {"show", "/old"}, "", "?VSK08: Illegal switch, 'old'\n", 1},
        VerbCase{"ChosenCommandPrompts", {"shift"}, "7\n", "_Amount: VERB SHIFT\nP1 ST_GIVEN \"7\"\n"
                                                            "LEFT ST_ABSENT null\n", 0},
        VerbCase{"ChosenCommandRefusesASwitch", {"setup", "/x"}, "",
                 "?VSK08: Illegal switch, 'x'\n", 1}),
    row_name);

// The Command prompt appears when there is no argument or when the first is a switch or a lone
// dash. An answer must hold a command word: the empty line, the blanks, the comment, the dash and
// the bare /all are five refused answers, so sho/all comes after the sixth prompt. The answer is
// parsed ahead of the waiting arguments, which is why /nobrief from the command line overrides
// /brief from the answer.
INSTANTIATE_TEST_SUITE_P(
    Prompt, VsltryVerb,
    testing::Values(
        VerbCase{"NoArgument", {}, "setup\n", "_Command: VERB SETUP\nFORCE ST_ABSENT null\n", 0},
        VerbCase{"AnswerWithCrLf", {}, "setup /f\r\n", "_Command: VERB SETUP\nFORCE ST_GIVEN null\n",
                 0},
        VerbCase{"OnlySwitches", {"/all"}, "show\n", "_Command: " + show_all, 0},
        VerbCase{"Dash", {"-"}, "show /all\n", "_Command: " + show_all, 0},
        VerbCase{"AnswersWithoutAWordAskedAgain", {}, "\n  \n! c\n-\n/all\nsho/all\n",
                 "_Command: _Command: _Command: _Command: _Command: _Command: " + show_all, 0},
        VerbCase{"QuotedWords", {}, "set \"a b\"\n", "_Command: VERB SET\nP1 ST_GIVEN \"a b\"\n", 0},
        VerbCase{"AnswerBeforeTheRestOfTheArgument", {"/nobrief"}, "show /brief\n",
                 "_Command: VERB SHOW\nP1 ST_ABSENT null\nALL ST_ABSENT null\n"
                 "BRIEF ST_NEGATED null\n", 0},
        VerbCase{"InputEnded", {}, "", "_Command: ?VSK05: Input ended while prompting for 'Command'\n",
                 1},
        VerbCase{"QuoteLeftOpen", {}, "set \"a\n",
                 "_Command: ?VSK22: Unclosed quote in 'Command'\n", 1},
        VerbCase{"AmbiguousAnswer", {}, "s\n", "_Command: ?VSK17: Ambiguous command, 'S'\n", 1}),
    row_name);

// The letters before the bracket are the shortest word that chooses the command. SHOW needs SHO
// because SH also fits SHIFT; SET has no bracket because SE also fits SETUP; SETUP needs SETU
// because SET is a whole name. The second SHOW block is still listed, marked as out of reach.
TEST(VsltryVerbs, ListsTheCommands)
{
    RunResult r = run_program(VSLTRY_PATH, {"--verbs", "TOOL.VSL"}, "", tool_dir());
    EXPECT_EQ(r.out, "SHO[W]\nSHI[FT]\nSET\nSETU[P]\nC[OPY]\nSHOW (never selected)\n");
    EXPECT_EQ(r.status, 0);
}

// Libraries made by hand hold names vsdc never writes.
struct ListCase {
    std::string name;
    std::vector<std::string> names;     // one block each, in file order
    std::string out;
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class VsltryVerbList : public testing::TestWithParam<ListCase> {};

// Builds one block without records for each name, in the row's order, as the order decides which
// of several equal names is chosen.
TEST_P(VsltryVerbList, Notation)
{
    const ListCase &c = GetParam();
    std::vector<std::string> blocks;
    for (const std::string &n : c.names)
        blocks.push_back(block(n, {}));
    std::string dir = make_temp_dir();
    write_file(dir + "/LIB.VSL", library_file(blocks));
    RunResult r = run_program(VSLTRY_PATH, {"--verbs", "LIB.VSL"}, "", dir);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 0);
}

// A typed word ends at a slash, so A/B can be reached only as A, and the full name follows in
// parentheses. AB/C has no word left beside AB: A fits both and AB chooses the whole name. A lone
// dash, a leading slash and an empty name cannot be typed as a command word, yet -X can, though
// not shortened to the dash. Case is ignored in matching: Show, SHOW and show are one name, and
// the first block takes it.
INSTANTIATE_TEST_SUITE_P(
    Names, VsltryVerbList,
    testing::Values(
        ListCase{"PrefixOfAnother", {"SET", "SETUP"}, "SET\nSETU[P]\n"},
        ListCase{"OneLetterEnough", {"COPY", "MOVE"}, "C[OPY]\nM[OVE]\n"},
        ListCase{"SlashInTheName", {"A/B", "C"}, "A (A/B)\nC\n"},
        ListCase{"SlashAfterAUniqueBeginning", {"AB/C", "X"}, "A (AB/C)\nX\n"},
        ListCase{"SlashNameBehindAWholeName", {"AB", "AB/C"}, "AB\nAB/C (never selected)\n"},
        ListCase{"NoWordReaches", {"-", "/X", "", "OK"},
                 "- (never selected)\n/X (never selected)\n (never selected)\nO[K]\n"},
        ListCase{"DashBeginning", {"-X", "-Y"}, "-X\n-Y\n"},
        ListCase{"LaterBlocksFoldedAlike", {"Show", "SHOW", "show"},
                 "S[how]\nSHOW (never selected)\nshow (never selected)\n"}),
    row_name);

TEST(VsltryVerbs, HelpBlockIsNoCommand)
{
    // A block of the same name right after, every record 0x0018: help texts,
    // whose first description line stands beside its command.
    std::string help = block("SHOW", {record(0x0018, "", "~", "Shows things")});
    // Same name but another record type, so this block is not help and counts as a later SHOW.
    std::string again = block("SHOW", {record(0x0010, "X")});
    std::string dir = make_temp_dir();
    // Position matters as well as content. The first help block follows SHOW and supplies its
    // description; the last one follows SET, whose name differs, so it is listed as an unreachable
    // SHOW and SET gets no description.
    write_file(dir + "/LIB.VSL",
               library_file({block("SHOW", {}), help, again, block("SET", {}), help}));
    RunResult r = run_program(VSLTRY_PATH, {"--verbs", "LIB.VSL"}, "", dir);
    EXPECT_EQ(r.out, "SH[OW]                 Shows things\nSHOW (never selected)\nSE[T]\n"
                     "SHOW (never selected)\n");
    EXPECT_EQ(r.status, 0);
}

// A run that must end in one message and nothing else. An empty library string means that no file
// is written, which is different from library_file({}), a valid library without blocks.
struct FailureCase {
    std::string name;
    std::vector<std::string> args;
    std::string library;    // LIB.VSL's bytes; empty: no file
    std::string out;
    int status;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class VsltryVerbFailure : public testing::TestWithParam<FailureCase> {};

// Checks the whole output, so a prompt or a partial list printed ahead of the message would fail
// the row. The run gets no input.
TEST_P(VsltryVerbFailure, MessageAlone)
{
    const FailureCase &c = GetParam();
    std::string dir = make_temp_dir();
    if (!c.library.empty())
        write_file(dir + "/LIB.VSL", c.library);
    RunResult r = run_program(VSLTRY_PATH, c.args, "", dir);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
}

// An intact GO block with bad bytes behind it. The s suffix keeps the zero bytes; a plain literal
// would be appended only up to the first of them, as BAD.
const std::string damaged_after = library_file({block("GO", {})}) + "BAD\0\0\0\0\0\0\2\0\1\0"s;

// Damage is reported even though GO, the command asked for, stands intact before it, and with no
// command given it is reported in place of the prompt. A library without blocks opens normally, so
// there the word itself is refused. Usage errors give status 1 here like the other failures.
INSTANTIATE_TEST_SUITE_P(
    Failures, VsltryVerbFailure,
    testing::Values(
        FailureCase{"VerbWithoutLibrary", {"--verb"}, "",
                    "usage: vsltry --verb LIBRARY [ARGUMENT ...]\n", 1},
        FailureCase{"VerbsWithoutLibrary", {"--verbs"}, "", "usage: vsltry --verbs LIBRARY\n", 1},
        FailureCase{"VerbsWithTwo", {"--verbs", "A", "B"}, "", "usage: vsltry --verbs LIBRARY\n", 1},
        FailureCase{"VerbMissingLibrary", {"--verb", "NONE.VSL", "go"}, "",
                    "?VSK01: Library file 'NONE.VSL' not found\n", 1},
        FailureCase{"VerbsMissingLibrary", {"--verbs", "NONE.VSL"}, "",
                    "?VSK01: Library file 'NONE.VSL' not found\n", 1},
        FailureCase{"VerbNotALibrary", {"--verb", "LIB.VSL", "go"}, "junk",
                    "?VSK02: File 'LIB.VSL' is not a library file\n", 1},
        FailureCase{"DamageAfterTheChosenBlock", {"--verb", "LIB.VSL", "go"}, damaged_after,
                    "?VSK04: Library file 'LIB.VSL' is damaged\n", 1},
        FailureCase{"DamageReportedBeforeThePrompt", {"--verb", "LIB.VSL"}, damaged_after,
                    "?VSK04: Library file 'LIB.VSL' is damaged\n", 1},
        FailureCase{"VerbsDamaged", {"--verbs", "LIB.VSL"}, damaged_after,
                    "?VSK04: Library file 'LIB.VSL' is damaged\n", 1},
        FailureCase{"EmptyLibraryKnowsNoCommand", {"--verb", "LIB.VSL", "go"}, library_file({}),
                    "?VSK18: Unknown command, 'go'\n", 1}),
    row_name);

}
