// lifetime_test.cpp - what vsk_release frees and what it leaves, values
// across parses, and memory that does not grow over repeated use.
#include <gtest/gtest.h>

#include <malloc.h>

#include "api_fixture.h"

namespace {

Definition values_definition()
{
    return Definition({record(PF_REQUIRED, "P1"), record(PF_SWITCH | VALUE_OPTIONAL, "LOG"),
                       record(PF_SWITCH | VALUE_OPTIONAL | DEFAULT_STRING, "MODE", nullptr,
                              "BINARY")});
}

TEST(Release, LeavesWhatTheProgramBuiltAndItsOwnValues)
{
    Definition d({record(PF_REQUIRED, "P1"), record(PF_SWITCH | VALUE_OPTIONAL, "LOG"),
                  record(PF_SWITCH, "KEEP")});
    const char *own = "the program's";
    d.records[2].value = own;
    Arguments a({"in", "/log=x"});
    ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, nullptr), 0);
    vsk_release(&d.command);
    EXPECT_EQ(d.command.first, &d.records[0]);      // not a load: the program's records stay
    EXPECT_EQ(d.command.count, 3);
    EXPECT_EQ(d.records[0].value, nullptr);         // the runtime's copies are gone
    EXPECT_EQ(d.records[1].value, nullptr);
    EXPECT_EQ(d.records[2].value, own);
    vsk_release(&d.command);                        // a second release does nothing
    vsk_release(nullptr);
    EXPECT_EQ(d.records[2].value, own);
}

TEST(Release, ALoadedCommandBecomesEmpty)
{
    const Toolbox &t = toolbox();
    CommandDef command = {0, nullptr};
    ASSERT_EQ(vsk_load(t.path.c_str(), "COPY", &command, nullptr), 0);
    Arguments a({"a", "b", "/mode=text", "/log=x.log"});
    ASSERT_EQ(vsk_parse(&command, a.argc(), a.argv.data(), &vsk_no_prompts, nullptr), 0);
    EXPECT_STREQ(vsk_value(vsk_find(&command, "MODE")), "text");
    vsk_release(&command);
    EXPECT_EQ(command.count, 0);
    EXPECT_EQ(command.first, nullptr);
    vsk_release(&command);
}

TEST(Values, AnEarlierParsesValueNeverShowsThrough)
{
    Definition d = values_definition();
    Arguments first({"in", "/log=1"}), second({"in", "/log"});
    ASSERT_EQ(vsk_parse(&d.command, first.argc(), first.argv.data(), &vsk_no_prompts, nullptr), 0);
    EXPECT_STREQ(vsk_value(&d.records[1]), "1");
    ASSERT_EQ(vsk_parse(&d.command, second.argc(), second.argv.data(), &vsk_no_prompts, nullptr), 0);
    EXPECT_EQ(d.records[1].status, ST_GIVEN);
    EXPECT_EQ(vsk_value(&d.records[1]), nullptr);
    EXPECT_EQ(d.records[1].value, nullptr);         // the earlier copy was freed with it
    vsk_release(&d.command);
}

TEST(Values, WithinOneParseALaterValueReplacesAndTheDefaultIsTheRecordsOwn)
{
    Definition d = values_definition();
    Arguments a({"in", "/log=1/log=2/log=3", "/mode"});
    ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &vsk_no_prompts, nullptr), 0);
    EXPECT_STREQ(d.records[1].value, "3");
    EXPECT_EQ(d.records[2].value, d.records[2].default_text);
    vsk_release(&d.command);
}

size_t heap_in_use()
{
    return mallinfo2().uordblks;
}

TEST(Memory, RepeatedLoadParseReleaseDoesNotGrow)
{
    const Toolbox &t = toolbox();
    VskError error = {0, nullptr};
    auto once = [&] {
        CommandDef command = {0, nullptr};
        ASSERT_EQ(vsk_load_memory(t.bytes.data(), t.bytes.size(), "TOOLBOX.VSL", "COPY",
                                  &command, &error),
                  0);
        Arguments good({"a", "b", "/mode=text/mode=bin", "/log=x"}), bad({"a", "b", "/x"});
        ASSERT_EQ(vsk_parse(&command, good.argc(), good.argv.data(), &vsk_no_prompts, &error), 0);
        ASSERT_EQ(vsk_parse(&command, bad.argc(), bad.argv.data(), &vsk_no_prompts, &error), 8);
        ASSERT_EQ(vsk_load(t.path.c_str(), "NONE", &command, &error), 3);
        vsk_release(&command);
    };
    once();
    size_t after_first = heap_in_use();
    for (int i = 0; i < 1000; ++i)
        once();
    EXPECT_LE(heap_in_use(), after_first);
    vsk_error_free(&error);
}

}
