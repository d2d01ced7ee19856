// deferred_test.cpp - prompts that wait (vsk_defer_prompts, then
// vsk_prompt_missing) and what the records hold after a refused parse.
#include <gtest/gtest.h>

#include "../process.h"
#include "api_fixture.h"

namespace {

// Two required parameters (one with a prompt text, one without), an
// optional one, a switch that takes a value and /HELP.
struct Copy : Definition {
    // The tests below reach these records by index: 0 P1, 1 P2, 2 P3, 3 OUTPUT, 4 HELP, 5 VERBOSE.
    // A record put in between shifts them.
    Copy()
        : Definition({record(PF_REQUIRED, "P1", "From"), record(PF_REQUIRED, "P2"),
                      record(0, "P3", "Mode"),
                      record(PF_SWITCH | VALUE_REQUIRED | PF_NEGATABLE, "OUTPUT"),
                      record(PF_SWITCH, "HELP"), record(PF_SWITCH, "VERBOSE")})
    {
    }
};

// A prompter that answers from a list and records the labels it was asked.
struct Answers {
    std::vector<std::string> answers;
    std::vector<std::string> asked;
    // The prompter holds a pointer to this object, which must stay in place while the prompter is
    // in use.
    VskPrompter prompter() { return VskPrompter{ask, this}; }
    static char *ask(void *context, const char *label)
    {
        Answers *a = static_cast<Answers *>(context);
        // The label is noted before an answer is chosen, so asked also shows the question that got
        // none, and its size is the number of this call.
        a->asked.push_back(label);
        if (a->asked.size() > a->answers.size())
            return nullptr;
        const std::string &text = a->answers[a->asked.size() - 1];
        // The answer leaves as a malloc'ed block with room for the final NUL. Nothing here keeps
        // or frees it; it passes to the caller.
        char *copy = static_cast<char *>(std::malloc(text.size() + 1));
        std::memcpy(copy, text.c_str(), text.size() + 1);
        return copy;
    }
};

TEST(DeferredPrompts, ParseAsksNothingAndLeavesTheMissingAbsent)
{
    Copy d;
    Arguments a({"/help"});
    VskError error = {0, nullptr};
    EXPECT_EQ(vsk_defer_prompts.ask, nullptr);
    // This succeeds although P1 and P2 are required and missing: deferring leaves two absent
    // records instead of a prompt or an error.
    EXPECT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_defer_prompts, &error), 0);
    EXPECT_EQ(error.code, 0);
    EXPECT_EQ(d.records[0].status, ST_ABSENT);
    EXPECT_EQ(d.records[1].status, ST_ABSENT);
    EXPECT_EQ(d.records[4].status, ST_GIVEN);
    vsk_release(&d.command);
}

// One command line with the answers available for it. The same expectations are held against two
// routes: a deferred parse followed by vsk_prompt_missing, and one parse that prompts by itself.
struct Prompting {
    const char *name;
    std::vector<std::string> arguments;
    std::vector<std::string> answers;
    int code;
    std::vector<std::string> asked;     // the labels, in order
    std::string p1, p2;                 // the values afterwards ("" for none)
    std::string message;
};

void PrintTo(const Prompting &c, std::ostream *os)
{
    *os << c.name;
}

class PromptMissing : public testing::TestWithParam<Prompting> {};

// vsk_prompt_missing after a deferred parse asks as a parse's last step.
TEST_P(PromptMissing, AsksAsTheParseWould)
{
    const Prompting &c = GetParam();
    Copy d;
    Arguments a(c.arguments);
    Answers answers{c.answers, {}};
    VskPrompter prompter = answers.prompter();
    VskError error = {0, nullptr};
    // This has to succeed even in the rows that expect code 5, since the failure belongs to the
    // prompting that follows.
    ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_defer_prompts, &error), 0);
    EXPECT_EQ(vsk_prompt_missing(&d.command, &prompter, &error), c.code);
    EXPECT_EQ(answers.asked, c.asked);
    EXPECT_EQ(vsk_value(&d.records[0]) ? vsk_value(&d.records[0]) : "", c.p1);
    EXPECT_EQ(vsk_value(&d.records[1]) ? vsk_value(&d.records[1]) : "", c.p2);
    EXPECT_EQ(error.message != nullptr ? error.message : "", c.message);

    // The same command line parsed with the same answers in one call.
    Copy once;
    // Fresh answers are needed: ask picks by the number of labels noted so far, and the first
    // object has already counted its own.
    Answers again{c.answers, {}};
    VskPrompter direct = again.prompter();
    VskError direct_error = {0, nullptr};
    EXPECT_EQ(vsk_parse(&once.command, a.argc(), a.argv.data(), &direct, &direct_error), c.code);
    EXPECT_EQ(again.asked, c.asked);
    EXPECT_EQ(direct_error.message != nullptr ? direct_error.message : "", c.message);
    vsk_error_free(&error);
    vsk_error_free(&direct_error);
    vsk_release(&d.command);
    vsk_release(&once.command);
}

// P3 is missing in every row but is optional and is not asked for. On the command line "-" skips a
// position, so {"-", "to"} fills P2 and asks for P1, while the same dash as an answer is taken as
// text. In the row with five answers, "" repeats From, "a" settles it, two more "" repeat P2 and
// "b" ends it.
INSTANTIATE_TEST_SUITE_P(
    Deferred, PromptMissing,
    testing::Values(
        Prompting{"BothMissingInListOrderByPromptOrPosition", {}, {"a", "b"}, 0,
                  {"From", "P2"}, "a", "b", ""},
        Prompting{"OnlyWhatIsStillAbsent", {"given"}, {"b"}, 0, {"P2"}, "given", "b", ""},
        Prompting{"DashLeavesItsPositionToBeAsked", {"-", "to"}, {"a"}, 0, {"From"}, "a", "to",
                  ""},
        Prompting{"NothingMissingAsksNothing", {"a", "b"}, {}, 0, {}, "a", "b", ""},
        Prompting{"AnEmptyAnswerIsAskedAgain", {}, {"", "a", "", "", "b"}, 0,
                  {"From", "From", "P2", "P2", "P2"}, "a", "b", ""},
        Prompting{"AnswersKeepBlanksSlashesAndDashes", {}, {" a/b ", "-"}, 0, {"From", "P2"},
                  " a/b ", "-", ""},
        Prompting{"NoAnswerIsInputEndedForItsLabel", {"a"}, {}, 5, {"P2"}, "a", "",
                  "?VSK05: Input ended while prompting for 'P2'\n"},
        Prompting{"NoAnswerForTheFirstStopsThere", {}, {}, 5, {"From"}, "", "",
                  "?VSK05: Input ended while prompting for 'From'\n"}),
    [](const testing::TestParamInfo<Prompting> &row) { return row.param.name; });

TEST(DeferredPrompts, APrompterThatDefersAnswersNothing)
{
    Copy d;
    Arguments a({"a"});
    VskError error = {0, nullptr};
    ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_defer_prompts, &error), 0);
    // Deferring is for the parse. Here it cannot put the question off again, so the missing P2
    // counts as input ended, just as with vsk_no_prompts below.
    EXPECT_EQ(vsk_prompt_missing(&d.command, &vsk_defer_prompts, &error), VSK_INPUT_ENDED);
    EXPECT_STREQ(error.message, "?VSK05: Input ended while prompting for 'P2'\n");
    EXPECT_STREQ(vsk_error_subject(&error), "P2");
    EXPECT_EQ(vsk_prompt_missing(&d.command, &vsk_no_prompts, &error), VSK_INPUT_ENDED);
    EXPECT_STREQ(vsk_error_subject(&error), "P2");
    EXPECT_EQ(vsk_prompt_missing(nullptr, &vsk_no_prompts, &error), VSK_NO_DEFINITION);
    EXPECT_STREQ(error.message, "?VSK16: No command definition to parse\n");
    EXPECT_EQ(vsk_prompt_missing(nullptr, &vsk_no_prompts, nullptr), VSK_NO_DEFINITION);
    vsk_error_free(&error);
    vsk_release(&d.command);
}

// The answers are the parse's values: a later parse gives its own.
TEST(DeferredPrompts, AnswersLastUntilTheNextParse)
{
    Copy d;
    Arguments none({}), both({"x", "y"});
    Answers answers{{"a", "b"}, {}};
    VskPrompter prompter = answers.prompter();
    for (int round = 0; round < 3; ++round) {
        // ask takes its answer by the size of asked. Left uncleared, the second round would find
        // two labels noted already, run past the two answers and fail.
        answers.asked.clear();
        ASSERT_EQ(vsk_parse(&d.command, none.argc(), none.argv.data(), &vsk_defer_prompts,
                            nullptr),
                  0);
        ASSERT_EQ(vsk_prompt_missing(&d.command, &prompter, nullptr), 0);
        EXPECT_STREQ(vsk_value(&d.records[0]), "a");
        EXPECT_STREQ(vsk_value(&d.records[1]), "b");
        ASSERT_EQ(vsk_parse(&d.command, both.argc(), both.argv.data(), &vsk_defer_prompts,
                            nullptr),
                  0);
        EXPECT_STREQ(vsk_value(&d.records[0]), "x");
    }
    vsk_release(&d.command);
    EXPECT_EQ(d.records[0].value, nullptr);
}

struct Refused {
    const char *name;
    std::vector<std::string> arguments;
    int code;
    // status and value ("" for null) of P1, P2, OUTPUT, VERBOSE afterwards
    std::vector<std::pair<ParamStatus, std::string>> records;
};

void PrintTo(const Refused &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedParse : public testing::TestWithParam<Refused> {};

// After a refusal the records hold what the tokens before the refused one
// set, in earlier arguments and in the refused one's own; values valid.
TEST_P(RefusedParse, KeepsWhatTheEarlierTokensSet)
{
    const Refused &c = GetParam();
    Copy d;
    // The first parse sets the four records under test, so that a value or status it left behind
    // would show up after the refused one.
    Arguments first({"old1", "old2", "/o=old", "/verbose"}), a(c.arguments);
    ASSERT_EQ(vsk_parse(&d.command, first.argc(), first.argv.data(), &vsk_no_prompts, nullptr),
              0);
    VskError error = {0, nullptr};
    EXPECT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, &error), c.code);
    // The order is that of the row's pairs: P1, P2, OUTPUT, VERBOSE. A row can hold no more than
    // these four.
    const ParamDef *records[] = {&d.records[0], &d.records[1], &d.records[3], &d.records[5]};
    for (size_t i = 0; i < c.records.size(); ++i) {
        EXPECT_EQ(records[i]->status, c.records[i].first) << records[i]->name;
        const char *value = vsk_value(records[i]);
        EXPECT_EQ(value != nullptr ? std::string(value) : "", c.records[i].second)
            << records[i]->name;
    }
    vsk_error_free(&error);
    vsk_release(&d.command);
}

// A refusal stops the walk where it happens. In {"a", "/o=x", "/zz", "b", "/v"} the first two
// stand, and b and /v are not reached; "a/v/zz/o=y" is one argument of four tokens and stops at
// the third. Three positionals fit, with c going to P3, so d is the surplus one. /noo=3 gives a
// value to a NO form and is refused, leaving 2. A missing P2 gives code 5 only in the last row,
// because prompting comes after the whole line.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedParse,
    testing::Values(
        Refused{"EarlierArgumentsStand",
                {"a", "/o=x", "/zz", "b", "/v"},
                8,
                {{ST_GIVEN, "a"}, {ST_ABSENT, ""}, {ST_GIVEN_VALUE, "x"}, {ST_ABSENT, ""}}},
        Refused{"EarlierTokensOfTheRefusedArgumentStand",
                {"a/v/zz/o=y"},
                8,
                {{ST_GIVEN, "a"}, {ST_ABSENT, ""}, {ST_ABSENT, ""}, {ST_GIVEN, ""}}},
        Refused{"ASurplusPositionalAfterTheOthers",
                {"a", "b", "c", "d", "/v"},
                14,
                {{ST_GIVEN, "a"}, {ST_GIVEN, "b"}, {ST_ABSENT, ""}, {ST_ABSENT, ""}}},
        Refused{"ALaterValueOfTheSameSwitchStands",
                {"/o=1", "/o=2", "/noo=3"},
                9,
                {{ST_ABSENT, ""}, {ST_ABSENT, ""}, {ST_GIVEN_VALUE, "2"}, {ST_ABSENT, ""}}},
        Refused{"ARefusalOfTheFirstTokenLeavesTheStartingStatuses",
                {"/zz", "a", "/o=x"},
                8,
                {{ST_ABSENT, ""}, {ST_ABSENT, ""}, {ST_ABSENT, ""}, {ST_ABSENT, ""}}},
        Refused{"APromptUnansweredAfterTheWholeLine",
                {"a", "/o=x", "/v"},
                5,
                {{ST_GIVEN, "a"}, {ST_ABSENT, ""}, {ST_GIVEN_VALUE, "x"}, {ST_GIVEN, ""}}}),
    [](const testing::TestParamInfo<Refused> &row) { return row.param.name; });

struct ClientRun {
    const char *name;
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    int status;
};

void PrintTo(const ClientRun &c, std::ostream *os)
{
    *os << c.name;
}

class DeferredClient : public testing::TestWithParam<ClientRun> {};

// A program that shows /HELP before anything is asked, then asks on the
// console for what is missing.
TEST_P(DeferredClient, Prints)
{
    const ClientRun &c = GetParam();
    RunResult r = run_program(DEFERRED_CLIENT_PATH, c.arguments, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
    // The client writes its refusals to standard output, so this holds for the failing rows as
    // well.
    EXPECT_EQ(r.err, "");
}

// From is P1 shown by its prompt text; P2 has none and shows its name. The brackets mark what may
// be left out, so /h is enough.
const char *const kUsage = "Usage: copy From P2 /H[ELP]\n"
                           "  From\n"
                           "  P2\n"
                           "  /H[ELP]\n";

// In "a\n\nb\n" the blank line is an empty answer, so P2 is asked twice. The line break before
// copy comes from the client's own printf. The \r of "b\r\n" does not become part of the answer.
// When the input ends, the message follows the prompt on the same line. For hlep, refused() adds
// the suggestion and returns 1.
INSTANTIATE_TEST_SUITE_P(
    Console, DeferredClient,
    testing::Values(
        ClientRun{"HelpAloneAsksNothing", {"/help"}, "", kUsage, 0},
        ClientRun{"HelpAfterAParameterAsksNothing", {"a", "/h"}, "", kUsage, 0},
        ClientRun{"WithoutHelpAsksForTheMissing", {}, "a\n\nb\n", "_From: _P2: _P2: \ncopy a to b\n", 0},
        ClientRun{"AskedOnlyForWhatIsMissing", {"a"}, "b\r\n", "_P2: \ncopy a to b\n", 0},
        ClientRun{"InputEndedWhileAsking", {"a"}, "", "_P2: ?VSK05: Input ended while prompting for 'P2'\n",
            1},
        ClientRun{"ARefusedSwitchBeforeAnythingIsAsked", {"/hlep"}, "",
            "?VSK08: Illegal switch, 'hlep'\nDid you mean:\n/H[ELP]\n", 1}),
    [](const testing::TestParamInfo<ClientRun> &row) { return row.param.name; });

}
