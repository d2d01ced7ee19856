// suggest_test.cpp - vsk_suggest: what a user may have meant by a switch the
// parse refused, written as the usage text writes each switch.
#include <gtest/gtest.h>

#include "api_fixture.h"

namespace {

// Switches sharing beginnings, one never selected (LIST), a negatable one
// whose name begins with NO, one that takes a value.
struct Switches : Definition {
    // The record order is what the expected texts below follow: OUTPUT stands before OVERWRITE, so
    // "/o" must list them that way round. The neighbours also fix how much of each name lies
    // outside the brackets: OUTPUT and OVERWRITE part at the second letter, FORCE and FORMAT at
    // the fourth, and LISTALL needs its A because LIST is a beginning of it.
    Switches()
        : Definition({record(PF_REQUIRED, "P1", "File"),
                      record(PF_SWITCH | VALUE_REQUIRED | PF_NEGATABLE, "OUTPUT"),
                      record(PF_SWITCH | PF_NEGATABLE, "OVERWRITE"),
                      record(PF_SWITCH, "VERBOSE"),
                      record(PF_SWITCH, "LIST"),
                      record(PF_SWITCH, "LISTALL"),
                      record(PF_SWITCH | PF_NEGATABLE, "NOISE"),
                      record(PF_SWITCH, "FORCE"),
                      record(PF_SWITCH | VALUE_OPTIONAL, "FORMAT")})
    {
    }
};

struct Suggestion {
    const char *name;
    std::vector<std::string> arguments;
    int code;                           // what vsk_parse refused them with
    std::string lines;                  // what vsk_suggest writes
};

// GoogleTest finds this by argument type and shows the row's name where it would otherwise dump
// the struct's bytes.
void PrintTo(const Suggestion &c, std::ostream *os)
{
    *os << c.name;
}

// The parse of c's arguments against d refuses them with c's code, and
// vsk_suggest then writes c's lines and counts them.
void expect_suggestion(Definition &d, const Suggestion &c)
{
    Arguments a(c.arguments);
    VskError error = {0, nullptr};
    ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, &error), c.code)
        << (error.message != nullptr ? error.message : "");
    char buffer[512];
    int count = vsk_suggest(&d.command, &error, buffer, sizeof buffer);
    EXPECT_EQ(buffer, c.lines);
    EXPECT_EQ(count, std::count(c.lines.begin(), c.lines.end(), '\n'));
    vsk_error_free(&error);
    vsk_release(&d.command);
}

class SuggestLines : public testing::TestWithParam<Suggestion> {};

TEST_P(SuggestLines, AfterARefusedParse)
{
    Switches d;
    expect_suggestion(d, GetParam());
}

// Each row passes "f" first to fill the required P1. Edits are counted regardless of case: "vrbse"
// needs an E and an O put in to become VERBOSE, two edits, while "vrbxe" needs three and gets
// nothing. "formet" is one edit from FORMAT and two from FORCE, hence that order, whereas "fxr" is
// equally far from both beginnings and falls back to list order. "nooverwite" is matched as
// "overwite", but "noverbse" gets nothing because VERBOSE cannot be negated.
INSTANTIATE_TEST_SUITE_P(
    Switches, SuggestLines,
    testing::Values(
        // ?VSK07: what the typed name abbreviates, in list order.
        Suggestion{"AmbiguousNameGivesWhatItAbbreviatesInListOrder", {"f", "/o"}, 7,
                   "/[NO]OU[TPUT]\n/[NO]OV[ERWRITE]\n"},
        Suggestion{"AmbiguousNameInAnyCase", {"f", "/Fo"}, 7, "/FORC[E]\n/FORM[AT]\n"},
        Suggestion{"AmbiguousNameNeverGivesAnUnselectableSwitch", {"f", "/list"}, 7,
                   "/LISTA[LL]\n"},
        Suggestion{"EmptyNameGivesEverySelectableSwitch", {"f", "/=x"}, 7,
                   "/[NO]OU[TPUT]\n/[NO]OV[ERWRITE]\n/V[ERBOSE]\n/LISTA[LL]\n"
                   "/N (NOISE) /NON[OISE]\n/FORC[E]\n/FORM[AT]\n"},
        Suggestion{"AmbiguousNegatedName", {"f", "/noo"}, 7, "/[NO]OU[TPUT]\n/[NO]OV[ERWRITE]\n"},
        // ?VSK08: switches within reach of the token, nearest first.
        Suggestion{"TypoOneSubstitution", {"f", "/outpot=x"}, 8, "/[NO]OU[TPUT]\n"},
        Suggestion{"TypoSwapOfNeighbours", {"f", "/verbsoe"}, 8, "/V[ERBOSE]\n"},
        Suggestion{"TypoLettersInAnyCase", {"f", "/VeRbOsX"}, 8, "/V[ERBOSE]\n"},
        Suggestion{"TypoLongerThanTheName", {"f", "/verboose"}, 8, "/V[ERBOSE]\n"},
        Suggestion{"TypoNearTheBeginningOfALongerName", {"f", "/overwx"}, 8,
                   "/[NO]OV[ERWRITE]\n"},
        Suggestion{"TwoEditsReachAFiveCharacterToken", {"f", "/vrbse"}, 8, "/V[ERBOSE]\n"},
        Suggestion{"ThreeEditsReachNothing", {"f", "/vrbxe"}, 8, ""},
        Suggestion{"OneEditReachesAFourCharacterToken", {"f", "/vebr"}, 8, "/V[ERBOSE]\n"},
        Suggestion{"TwoEditsDoNotReachAThreeCharacterToken", {"f", "/vrb"}, 8, ""},
        Suggestion{"NearestFirst", {"f", "/formet"}, 8, "/FORM[AT]\n/FORC[E]\n"},
        Suggestion{"TiesInListOrder", {"f", "/fxr"}, 8, "/FORC[E]\n/FORM[AT]\n"},
        Suggestion{"TwoCharactersAreNearNothing", {"f", "/vx"}, 8, ""},
        Suggestion{"NothingNear", {"f", "/zzzz"}, 8, ""},
        Suggestion{"NeverAnUnselectableSwitch", {"f", "/lsit"}, 8, "/LISTA[LL]\n"},
        Suggestion{"NegatedTokenWithoutItsNoAgainstNegatableSwitches", {"f", "/nooverwite"}, 8,
                   "/[NO]OV[ERWRITE]\n"},
        Suggestion{"NegatedTokenWithoutItsNoNotAgainstOthers", {"f", "/noverbse"}, 8, ""},
        Suggestion{"NameBeginningWithNoGivesBothForms", {"f", "/noize"}, 8,
                   "/N (NOISE) /NON[OISE]\n"},
        // Other refusals suggest nothing.
        Suggestion{"ValueNotAllowed", {"f", "/verbose=1"}, 10, ""},
        Suggestion{"InvalidParameter", {"f", "g"}, 14, ""},
        Suggestion{"Accepted", {"f", "/v"}, 0, ""}),
    [](const testing::TestParamInfo<Suggestion> &row) { return row.param.name; });

// A token that begins with NO reads as a negation: it is measured as typed
// only against switches whose own names begin with NO, and without its NO
// against the negatable ones, so a negation is never answered by its
// opposite.
struct NegationSwitches : Definition {
    NegationSwitches()
        : Definition({record(PF_SWITCH, "OVERWRITE"), record(PF_SWITCH | PF_NEGATABLE, "VERBOSE"),
                      record(PF_SWITCH, "VERIFY"), record(PF_SWITCH, "NOTIFY")})
    {
    }
};

class SuggestNegation : public testing::TestWithParam<Suggestion> {};

TEST_P(SuggestNegation, NeverTheOpposite)
{
    NegationSwitches d;
    expect_suggestion(d, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Negation, SuggestNegation,
    testing::Values(
        Suggestion{"NotNegatableNameBehindNoGivesNothing", {"/NOVERWRITE"}, 8, ""},
        Suggestion{"NotNegatableNameBehindNoInLowerCase", {"/noverwrite"}, 8, ""},
        Suggestion{"NegatableNameBehindNo", {"/NOVERBSOE"}, 8, "/[NO]VERB[OSE]\n"},
        Suggestion{"PlainTypoStillReachesEveryName", {"/overwrtie"}, 8, "/O[VERWRITE]\n"},
        Suggestion{"NameBeginningWithNoAsTyped", {"/notfy"}, 8, "/N (NOTIFY)\n"},
        Suggestion{"TypoOfANameWithBothForms", {"/verfy"}, 8, "/VERI[FY]\n/[NO]VERB[OSE]\n"}),
    [](const testing::TestParamInfo<Suggestion> &row) { return row.param.name; });

// The buffer is filled as snprintf fills it; the count stays the same.
TEST(Suggest, CutsTheTextToTheBufferAndEndsItWithANul)
{
    Switches d;
    Arguments a({"f", "/o"});
    VskError error = {0, nullptr};
    ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, &error), 7);
    // A null buffer of size 0 is a way to ask for the count alone.
    EXPECT_EQ(vsk_suggest(&d.command, &error, nullptr, 0), 2);
    char buffer[8];
    // The filler shows afterwards which bytes a call has touched.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(vsk_suggest(&d.command, &error, buffer, 0), 2);
    EXPECT_EQ(buffer[0], '#');                          // size 0: nothing written
    // One byte has room for the NUL and no text, yet the count is still that of the whole answer.
    EXPECT_EQ(vsk_suggest(&d.command, &error, buffer, 1), 2);
    EXPECT_STREQ(buffer, "");
    // Six bytes hold five characters and the NUL, so the first line, "/[NO]OU[TPUT]", is cut after
    // "/[NO]". The last byte of the array lies beyond the given size and must keep its filler.
    EXPECT_EQ(vsk_suggest(&d.command, &error, buffer, 6), 2);
    EXPECT_STREQ(buffer, "/[NO]");
    EXPECT_EQ(buffer[7], '#');
    vsk_error_free(&error);
    vsk_release(&d.command);
}

TEST(Suggest, NullCommandOrErrorGivesNothing)
{
    Switches d;
    Arguments a({"f", "/o"});
    VskError error = {0, nullptr};
    ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, &error), 7);
    // The preset text proves that a call with nothing to suggest still empties the buffer.
    char buffer[16] = "unchanged";
    EXPECT_EQ(vsk_suggest(nullptr, &error, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(vsk_suggest(&d.command, nullptr, buffer, sizeof buffer), 0);
    vsk_error_free(&error);
    // A freed error no longer carries a refusal, so the same command that had two suggestions now
    // has none.
    EXPECT_EQ(vsk_suggest(&d.command, &error, buffer, sizeof buffer), 0);
    vsk_release(&d.command);
}

// A name that fills all 16 bytes is read within them, as typed past them.
TEST(Suggest, ANameOfSixteenCharacters)
{
    // The first name has exactly 16 letters, which leaves no room for a NUL in its field. QUIET
    // shares no beginning with it, so the single letter A is enough to select it.
    Definition d({record(PF_SWITCH | VALUE_OPTIONAL, "ABCDEFGHIJKLMNOP"),
                   record(PF_SWITCH, "QUIET")});
    char buffer[64];
    // The three tokens are one substitution, one extra letter and two extra letters away from the
    // name. The "=1" of the last is a value and does not count as part of the typed name.
    for (const char *typed : {"/abcdefghijklmnoq", "/abcdefghijklmnopq", "/abcdefghijklmnopqr=1"}) {
        Arguments a({typed});
        VskError error = {0, nullptr};
        ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, &error), 8)
            << typed;
        EXPECT_EQ(vsk_suggest(&d.command, &error, buffer, sizeof buffer), 1) << typed;
        EXPECT_STREQ(buffer, "/A[BCDEFGHIJKLMNOP]\n") << typed;
        // Every refused parse fills a fresh error, which is freed within its own round, while the
        // command is used again and released once at the end.
        vsk_error_free(&error);
    }
    // Three extra letters are one edit too many, even for a token this long.
    Arguments far({"/abcdefghijklmnopqrs"});
    VskError error = {0, nullptr};
    ASSERT_EQ(vsk_parse(&d.command, far.argc(), far.argv.data(), &vsk_no_prompts, &error), 8);
    EXPECT_EQ(vsk_suggest(&d.command, &error, buffer, sizeof buffer), 0);
    vsk_error_free(&error);
    vsk_release(&d.command);
}

// A switch reached only in its NO form is suggested in that form.
TEST(Suggest, ASwitchReachedOnlyAsANegationInThatForm)
{
    Definition d({record(PF_SWITCH | PF_NEGATABLE, "NOISE"),
                   record(PF_SWITCH | PF_NEGATABLE, "NOTIFY")});
    // Without its leading NO the token is "notfy", one missing letter from NOTIFY. NOISE is three
    // substitutions away from that and stays out, so the count is 1.
    Arguments a({"/nonotfy"});
    VskError error = {0, nullptr};
    ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, &error), 8);
    std::vector<char> usage(512);
    vsk_format_usage(&d.command, "prog", usage.data(), usage.size());
    char buffer[128];
    EXPECT_EQ(vsk_suggest(&d.command, &error, buffer, sizeof buffer), 1);
    std::string line = buffer;
    // The check guards pop_back, which is undefined on an empty string.
    ASSERT_FALSE(line.empty());
    line.pop_back();
    // The space in front and the line feed behind make the search match a complete entry that ends
    // a usage line, not a fragment of a longer one.
    EXPECT_NE(std::string(usage.data()).find(" " + line + "\n"), std::string::npos)
        << "not the usage text's notation: " << line << "\n" << usage.data();
    EXPECT_EQ(line, "/NONOT[IFY] (only as a negation)");
    vsk_error_free(&error);
}

}
