// review_findings_test.cpp - what a copy of a CommandDef and a reused one
// own, copies that a later switch of the same parse replaces, and names
// that hold a NUL in the C++ lookup.
#include <gtest/gtest.h>

#include <malloc.h>

#include <voskar/voskar.hpp>

#include "api_fixture.h"

namespace {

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

// A prompter that notes the heap in use when it is asked, after the whole
// argument walk, and answers "x".
size_t heap_at_prompt;
char *note_heap(void *, const char *)
{
    heap_at_prompt = heap_in_use();
    return strdup("x");
}

// A copy that a later switch of the same vsk_parse replaces is freed at
// once: by a later value, and also by a NO form (value null) or by the
// record's default text. A megabyte value then held to the end of the parse
// shows in the heap when the prompt comes.
TEST(ReviewFinding, ACopyReplacedByALaterSwitchIsFreedAtOnce)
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
TEST(ReviewFinding, ALoadedDefinitionIsReleasedThroughACopyOfIt)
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
    once();
    size_t after_first = heap_in_use();
    for (int i = 0; i < 1000; ++i)
        once();
    EXPECT_LE(heap_in_use(), after_first);
}

// A program keeps a loaded definition elsewhere and reuses the variable for
// a definition it built. Releasing the built one leaves its records to the
// program and does not free the load, which the program still uses.
TEST(ReviewFinding, ReleasingABuiltDefinitionLeavesAnotherLoadAlone)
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

// Names end at their first NUL, so a name that holds one is no record's
// whole name: operator[] throws for it as for any unknown name.
TEST(ReviewFinding, CppLookupOfANameHoldingANul)
{
    Definition d({record(0, "P1"), record(PF_SWITCH, "LOG")});
    voskar::Command command(d.command);
    EXPECT_NO_THROW(command["log"]);
    EXPECT_THROW(command[std::string_view("P1\0X", 4)], std::out_of_range);
    EXPECT_THROW(command[std::string_view("LOG\0", 4)], std::out_of_range);
}

}
