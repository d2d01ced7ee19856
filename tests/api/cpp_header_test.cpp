// cpp_header_test.cpp - voskar/voskar.hpp: loads, parses, lookups (names
// holding a NUL too), a Command after a move, and the exceptions it throws.
#include <gtest/gtest.h>

#include <iterator>

#include <voskar/voskar.hpp>

#include "api_fixture.h"

namespace {

TEST(CppCommand, LoadsParsesAndLooksUp)
{
    voskar::Command copy = voskar::Command::load(toolbox().path, "copy");
    // /noconf is the NO form of CONFIRM cut short, and LOG is left out so that its default text
    // shows below. Both required parameters are given, so nothing needs an answer.
    copy.parse({"from", "to", "/noconf", "/mode=text"});
    EXPECT_EQ(copy["p1"].value(), "from");
    EXPECT_EQ(copy["P2"].value(), "to");
    EXPECT_TRUE(copy["CONFIRM"].negated());
    EXPECT_FALSE(copy["CONFIRM"].on());
    EXPECT_EQ(copy["LOG"].value(), "copy.log");    // its default text
    EXPECT_EQ(copy["LOG"].status(), ST_DEFAULT_VALUE);
    EXPECT_EQ(copy["MODE"].status(), ST_GIVEN_VALUE);
    std::vector<std::string> names;
    for (voskar::Record r : copy)
        names.push_back(std::string(r.name()));
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "P2", "CONFIRM", "LOG", "MODE"}));
    EXPECT_THROW(copy["NOPE"], std::out_of_range);

    voskar::Command moved = std::move(copy);
    moved.parse({"a", "b", "/log=x", "/mode=bin"});
    EXPECT_EQ(moved["LOG"].value(), "x");
    // /noconf belonged to the first parse. Statuses start over with the next one, so CONFIRM is on
    // again although no switch here names it.
    EXPECT_TRUE(moved["CONFIRM"].on());
}

TEST(CppCommand, FailuresThrowErrorWithCodeAndMessage)
{
    const std::string &bytes = toolbox().bytes;
    voskar::Command dir = voskar::Command::load(bytes.data(), bytes.size(), "TOOLBOX.VSL", "DIR");
    try {
        // The switch has no name before its '='. It is refused as ambiguous, not as unknown, and
        // the message quotes the empty name.
        dir.parse({"/=x"});
        FAIL() << "no exception";
    } catch (const voskar::Error &e) {
        EXPECT_EQ(e.code(), 7);
        // what() carries the text without the line end that the C interface puts after its
        // messages.
        EXPECT_STREQ(e.what(), "?VSK07: Ambiguous switch, ''");
    }
    try {
        voskar::Command::load(toolbox().path, "none");
        FAIL() << "no exception";
    } catch (const voskar::Error &e) {
        EXPECT_EQ(e.code(), 3);
        EXPECT_STREQ(e.what(), "?VSK03: Function 'none' not found");
    }
    voskar::Command copy = voskar::Command::load(bytes.data(), bytes.size(), "TOOLBOX.VSL", "COPY");
    try {
        copy.parse({});                         // no ask: nothing is prompted
        FAIL() << "no exception";
    } catch (const voskar::Error &e) {
        EXPECT_EQ(e.code(), 5);
        EXPECT_STREQ(e.what(), "?VSK05: Input ended while prompting for 'From file'");
    }
}

TEST(CppCommand, AskAnswersAndItsExceptionComesBack)
{
    voskar::Command copy = voskar::Command::load(toolbox().path, "COPY");
    std::vector<std::string> asked;
    copy.parse({"/mode=x"}, [&](std::string_view label) -> std::optional<std::string> {
        asked.push_back(std::string(label));
        // The first answer is empty, so the same label is asked again. The second call then gives
        // P1 "answer 2" and the third gives P2 "answer 3": three calls for two parameters.
        return asked.size() == 1 ? "" : std::string("answer ") + std::to_string(asked.size());
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"From file", "From file", "To file"}));
    EXPECT_EQ(copy["P1"].value(), "answer 2");
    EXPECT_EQ(copy["P2"].value(), "answer 3");

    struct Refused {};
    // Refused derives from no standard exception, so this shows that a thrown object comes back as
    // its own type. P1 is asked again although it got an answer before, because a new parse drops
    // the earlier values.
    EXPECT_THROW(copy.parse({"/mode=x"}, [](std::string_view) -> std::optional<std::string> {
                     throw Refused{};
                 }),
                 Refused);
    // An empty optional means no answer at all and ends the parse with an Error. An empty string,
    // as above, merely repeats the question.
    EXPECT_THROW(copy.parse({"/mode=x"}, [](std::string_view) { return std::optional<std::string>(); }),
                 voskar::Error);
}

TEST(CppCommand, ADefinitionTheProgramBuiltStaysTheProgramsOwn)
{
    Definition d({record(PF_REQUIRED, "P1"), record(PF_SWITCH | PF_NEGATABLE | DEFAULT_ON, "LOUD")});
    {
        // The Command works on the program's own records rather than on copies, as the check of
        // first shows, so d must outlive it. The inner scope ends the Command while d can still be
        // examined.
        voskar::Command hello(d.command);
        hello.parse({"World"});
        EXPECT_TRUE(hello["loud"].on());
        EXPECT_EQ(hello["P1"].value(), "World");
        EXPECT_EQ(hello.get()->first, &d.records[0]);
    }
    EXPECT_EQ(d.records[0].value, nullptr);     // the copy went with the Command
    EXPECT_EQ(d.records[1].flags, PF_SWITCH | PF_NEGATABLE | DEFAULT_ON);
}

#if __cplusplus >= 202002L
static_assert(std::forward_iterator<voskar::Command::iterator>);
#endif
// A Command releases its definition's values when it goes, so two copies would both release the
// same ones.
static_assert(!std::is_copy_constructible_v<voskar::Command>);
static_assert(std::is_nothrow_move_constructible_v<voskar::Command>);
static_assert(std::is_nothrow_move_assignable_v<voskar::Command>);

TEST(CppCommand, AMovedFromCommandHoldsNothing)
{
    const std::string &bytes = toolbox().bytes;
    voskar::Command copy = voskar::Command::load(bytes.data(), bytes.size(), "TOOLBOX.VSL", "COPY");
    voskar::Command moved = std::move(copy);
    EXPECT_EQ(copy.get(), nullptr);                     // NOLINT: a moved-from Command
    EXPECT_TRUE(copy.begin() == copy.end());
    EXPECT_THROW(copy["P1"], std::out_of_range);
    try {
        copy.parse({"a"});
        FAIL() << "no exception";
    } catch (const voskar::Error &e) {
        EXPECT_EQ(e.code(), 16);
        EXPECT_STREQ(e.what(), "?VSK16: No command definition to parse");
    }
    moved.parse({"a", "b", "/mode=x"});
    EXPECT_EQ(std::distance(moved.begin(), moved.end()), 5);
    copy = std::move(moved);                            // back again
    EXPECT_EQ(copy["P2"].value(), "b");
    // Assigning to itself must not release the definition before taking it over, or MODE and its
    // value would be lost here.
    copy = std::move(copy);                             // self-move keeps it
    EXPECT_EQ(copy["MODE"].value(), "x");
}

// An ask that answers the first prompt and throws at the second: the first
// answer stands, the exception comes back and no voskar::Error is thrown.
TEST(CppCommand, AskThrowingAtTheSecondPrompt)
{
    voskar::Command copy = voskar::Command::load(toolbox().path, "COPY");
    int asked = 0;
    struct Stop {};
    EXPECT_THROW(copy.parse({"/mode=m"},
                            [&](std::string_view) -> std::optional<std::string> {
                                // The count goes up before the test: the first call sees 1 and
                                // answers P1, the second sees 2 and throws while P2 is being
                                // asked.
                                if (++asked == 2)
                                    throw Stop{};
                                return std::string("first");
                            }),
                 Stop);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(copy["P1"].value(), "first");
    EXPECT_EQ(copy["P2"].status(), ST_ABSENT);
}

// Names end at their first NUL, so a name that holds one is no record's
// whole name: operator[] throws for it as for any unknown name.
TEST(CppCommand, LookupOfANameHoldingANul)
{
    Definition d({record(0, "P1"), record(PF_SWITCH, "LOG")});
    voskar::Command command(d.command);
    EXPECT_NO_THROW(command["log"]);
    // The explicit length 4 keeps the NUL and the X in the view. Built from the bare literal, the
    // view would end at P1 and find the record.
    EXPECT_THROW(command[std::string_view("P1\0X", 4)], std::out_of_range);
    EXPECT_THROW(command[std::string_view("LOG\0", 4)], std::out_of_range);
}

}
