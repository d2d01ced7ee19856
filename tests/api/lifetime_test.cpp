// lifetime_test.cpp - what vsk_release frees and what it leaves (a copy of
// a loaded CommandDef, a variable reused for a built one), values across
// parses and within one, and memory that does not grow over repeated use.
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

// Bytes in use, mapped blocks included.
size_t heap_in_use()
{
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Whether heap_in_use sees a block of a megabyte (not under a sanitizer's
// allocator, which keeps its own books).
bool heap_is_measured()
{
    size_t before = heap_in_use();
    void *volatile block = std::malloc(1 << 20);  // volatile: not optimized away
    bool seen = heap_in_use() >= before + (1 << 20);
    std::free(block);
    return seen;
}

// Whether a thousand runs of once after a first one hold no more of the
// heap than the first left in use.
template <typename Once> bool heap_stays_flat(Once once)
{
    once();
    size_t after_first = heap_in_use();
    for (int i = 0; i < 1000; ++i)
        once();
    return heap_in_use() <= after_first;
}

// A prompter that notes the heap in use when it is asked, after the whole
// argument walk, and answers "x".
size_t heap_at_prompt;
char *note_heap(void *, const char *)
{
    heap_at_prompt = heap_in_use();
    return strdup("x");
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

// Loads into a CommandDef of its own and hands the loaded definition back,
// as a C helper returns a plain struct.
CommandDef load_copy_function(const Toolbox &t)
{
    CommandDef local = {0, nullptr};
    if (vsk_load(t.path.c_str(), "COPY", &local, nullptr) != 0)
        std::abort();
    return local;
}

// A CommandDef is a plain struct: the loaded definition that a copy holds is
// released through that copy, which becomes {0, NULL}; a thousand such loads
// hold no more memory than one.
TEST(Release, ALoadedDefinitionIsReleasedThroughACopyOfIt)
{
    const Toolbox &t = toolbox();
    CommandDef command = load_copy_function(t);
    ASSERT_EQ(command.count, 5);
    Arguments a({"a", "b", "/mode=x"});
    ASSERT_EQ(vsk_parse(&command, a.argc(), a.argv.data(), &vsk_no_prompts, nullptr), 0);
    vsk_release(&command);
    EXPECT_EQ(command.count, 0);
    EXPECT_EQ(command.first, nullptr);

    if (!heap_is_measured())
        return;
    auto once = [&] {
        CommandDef c = load_copy_function(t);
        vsk_release(&c);
    };
    EXPECT_TRUE(heap_stays_flat(once));
}

// A program keeps a loaded definition elsewhere and reuses the variable for
// a definition it built. Releasing the built one leaves its records to the
// program and does not free the load, which the program still uses.
TEST(Release, ABuiltDefinitionLeavesAnotherLoadAlone)
{
    const Toolbox &t = toolbox();
    CommandDef slot = {0, nullptr};
    ASSERT_EQ(vsk_load(t.path.c_str(), "DIR", &slot, nullptr), 0);
    CommandDef kept = slot;                 // the loaded definition lives on here
    Definition built({record(0, "P1"), record(PF_SWITCH, "QUIET")});
    slot = built.command;
    Arguments a({"in", "/q"});
    ASSERT_EQ(vsk_parse(&slot, a.argc(), a.argv.data(), &vsk_no_prompts, nullptr), 0);
    vsk_release(&slot);
    EXPECT_EQ(slot.first, &built.records[0]);
    EXPECT_EQ(slot.count, 2);
    EXPECT_EQ(built.records[0].value, nullptr);
    if (slot.first == nullptr) {
        ADD_FAILURE() << "the load kept elsewhere was freed with the built definition";
        return;                             // kept's records are gone: do not touch them
    }
    EXPECT_STREQ(kept.first->name, "P1");   // still the program's to read
    EXPECT_STREQ(kept.first->default_text, "*.*");
    vsk_release(&kept);
    EXPECT_EQ(kept.first, nullptr);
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

// The next vsk_parse frees and nulls the last one's copies first, even when
// it then fails before it reaches the switch that held one.
TEST(Values, TheNextParseNullsTheLastValuesEvenWhenItFails)
{
    Definition d({record(0, "P1"), record(PF_SWITCH | VALUE_OPTIONAL, "LOG")});
    Arguments first({"in", "/log=x"}), bad({"/zz", "/log=y"});
    ASSERT_EQ(vsk_parse(&d.command, first.argc(), first.argv.data(), &vsk_no_prompts, nullptr), 0);
    ASSERT_STREQ(d.records[0].value, "in");
    ASSERT_STREQ(d.records[1].value, "x");
    EXPECT_EQ(vsk_parse(&d.command, bad.argc(), bad.argv.data(), &vsk_no_prompts, nullptr), 8);
    EXPECT_EQ(d.records[0].value, nullptr);
    EXPECT_EQ(d.records[1].value, nullptr);
    EXPECT_EQ(d.records[1].status, ST_ABSENT);
    vsk_release(&d.command);
}

// parse_command_line's copies are kept by a later vsk_parse (it frees only
// its own) and freed by vsk_release.
TEST(Values, ExitingParsesCopiesOutliveALaterReturningParse)
{
    Definition d({record(0, "P1"), record(PF_SWITCH | VALUE_OPTIONAL, "LOG")});
    Arguments first({"kept", "/log=also"}), second({});
    current_command = &d.command;
    parse_command_line("", first.argc(), first.argv.data());
    current_command = nullptr;
    const char *p1 = d.records[0].value, *log = d.records[1].value;
    ASSERT_STREQ(p1, "kept");
    ASSERT_STREQ(log, "also");
    ASSERT_EQ(vsk_parse(&d.command, second.argc(), second.argv.data(), &vsk_no_prompts, nullptr), 0);
    EXPECT_EQ(d.records[0].value, p1);
    EXPECT_STREQ(d.records[0].value, "kept");
    EXPECT_EQ(d.records[1].value, log);
    EXPECT_EQ(vsk_value(&d.records[1]), nullptr);      // absent now
    vsk_release(&d.command);
    EXPECT_EQ(d.records[0].value, nullptr);
    EXPECT_EQ(d.records[1].value, nullptr);
}

// A copy that a later switch of the same vsk_parse replaces is freed at
// once: by a later value, and also by a NO form (value null) or by the
// record's default text. A megabyte value then held to the end of the parse
// shows in the heap when the prompt comes.
TEST(Values, ACopyReplacedByALaterSwitchIsFreedAtOnce)
{
    if (!heap_is_measured())
        GTEST_SKIP() << "the heap is not measured under this allocator";
    Definition d({record(PF_REQUIRED, "P1"),
                  record(PF_SWITCH | PF_NEGATABLE | VALUE_OPTIONAL | DEFAULT_STRING, "S", nullptr,
                         "default"),
                  record(PF_SWITCH | PF_NEGATABLE | VALUE_OPTIONAL, "T")});
    const std::string big(1 << 20, 'v');
    const struct {
        const char *what;
        std::vector<std::string> arguments;
    } rows[] = {
        {"value then value", {"/T=" + big, "/T=y"}},
        {"value then NO form", {"/T=" + big, "/NOT"}},
        {"value then default text", {"/S=" + big, "/S"}},
        {"value then NO form of a default-text switch", {"/S=" + big, "/NOS"}},
    };
    VskPrompter prompter = {note_heap, nullptr};
    for (const auto &row : rows) {
        vsk_release(&d.command);
        Arguments a(row.arguments);
        size_t before = heap_in_use();
        ASSERT_EQ(vsk_parse(&d.command, a.argc(), a.argv.data(), &prompter, nullptr), 0);
        EXPECT_LT(heap_at_prompt, before + big.size() / 2)
            << row.what << ": " << (heap_at_prompt - before) << " bytes still held";
    }
    vsk_release(&d.command);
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
    EXPECT_TRUE(heap_stays_flat(once));
    vsk_error_free(&error);
}

}
