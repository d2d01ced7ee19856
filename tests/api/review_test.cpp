// review_test.cpp - the loader read through its file window and from memory
// alike, values of one vsk_parse freed by the next even when it fails, the
// C++ Command after a move and its iterators, and loads, parses and releases
// in several threads at once.
#include <gtest/gtest.h>

#include <iterator>
#include <thread>

#include <voskar/voskar.hpp>

#include "../library_bytes.h"
#include "api_fixture.h"

namespace {

namespace lib = voskar_test;

// What one load gave: the code, the message and, on success, the records.
struct Loaded {
    int code = -1;
    std::string message;
    std::string records;        // "flags name prompt default;" per record
    int16_t count = -1;
};

std::string describe(const CommandDef &command)
{
    std::string text;
    for (const ParamDef *p = command.first; p != nullptr; p = p->next)
        text += std::to_string(p->flags) + " " +
                std::string(p->name, strnlen(p->name, sizeof p->name)) + " " +
                (p->prompt ? p->prompt : "(null)") + " " +
                (p->default_text ? p->default_text : "(null)") + ";";
    return text;
}

// What one load gave: its code, message and records, then released.
template <typename Load> Loaded loaded_by(Load load)
{
    Loaded l;
    CommandDef command = {0, nullptr};
    VskError error = {0, nullptr};
    l.code = load(&command, &error);
    l.message = error.message ? error.message : "";
    l.records = describe(command);
    l.count = command.count;
    vsk_error_free(&error);
    vsk_release(&command);
    return l;
}

Loaded load_from_file(const std::string &path, const char *function)
{
    return loaded_by([&](CommandDef *command, VskError *error) {
        return vsk_load(path.c_str(), function, command, error);
    });
}

Loaded load_from_memory(const std::string &bytes, const std::string &name, const char *function)
{
    return loaded_by([&](CommandDef *command, VskError *error) {
        return vsk_load_memory(bytes.data(), bytes.size(), name.c_str(), function, command, error);
    });
}

// A library larger than the loader's file window: eleven blocks of 100
// records, then the function asked for. The first read fills the window's
// 80 KiB; the block that crosses its end is moved to the front, and the next
// read, of whole pages, ends at 155,648. Cut short or damaged around those
// ends (and around 64 KiB), a file and the same bytes in memory give the
// same outcome.
TEST(ReviewLoader, FileThroughItsWindowAndMemoryAgreeAroundTheWindowEnd)
{
    std::vector<std::string> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back(lib::record(0x0010, "S" + std::to_string(i), "p", "d"));
    std::string library = lib::signature(std::string(37, 'n'));
    for (int i = 0; i < 11; ++i)
        library += lib::block("FILL" + std::to_string(i), hundred);
    library += lib::block("LAST", {lib::record(0x0008, "P1", "Ask me"),
                                   lib::record(0x0052, "ABCDEFGHIJKLMNOP", "~", "text")});
    ASSERT_GT(library.size(), 155648u + 150u);

    std::string dir = make_temp_dir();
    std::string path = dir + "/BIG.VSL";
    struct Row {
        std::string what;
        std::string bytes;
        int code;
    };
    std::vector<Row> rows = {{"whole", library, 0}};
    std::vector<size_t> cuts;
    for (size_t end : {65536u, 81920u, 155648u})
        for (size_t at : {end - 150, end - 13, end - 1, end, end + 1, end + 140})
            cuts.push_back(at);
    cuts.push_back(library.size() - 1);
    for (size_t at : cuts) {
        rows.push_back({"cut at " + std::to_string(at), library.substr(0, at), 4});
        std::string damaged = library;
        damaged[at] = '\xff';       // a flags byte, a text's last NUL or the block head
        rows.push_back({"0xFF at " + std::to_string(at), damaged, -1});
    }
    for (const Row &row : rows) {
        write_file(path, row.bytes);
        Loaded file = load_from_file(path, "last");
        Loaded memory = load_from_memory(row.bytes, path, "last");
        EXPECT_EQ(file.code, memory.code) << row.what;
        EXPECT_EQ(file.message, memory.message) << row.what;
        EXPECT_EQ(file.records, memory.records) << row.what;
        if (row.code >= 0) {
            EXPECT_EQ(file.code, row.code) << row.what;
        }
        if (row.code == 0) {
            EXPECT_EQ(file.count, 2);
            EXPECT_EQ(file.records, "8 P1 Ask me (null);82 ABCDEFGHIJKLMNOP (null) text;");
        }
        if (row.code == 4) {
            EXPECT_EQ(file.message, "?VSK04: Library file '" + path + "' is damaged\n") << row.what;
        }
    }

    // A notice longer than the window before the first block.
    std::string long_notice = lib::signature(std::string(200000, 'n')) +
                              lib::block("A", {lib::record(0x0008, "P1")});
    write_file(path, long_notice);
    EXPECT_EQ(load_from_file(path, "A").records, "8 P1 (null) (null);");
    EXPECT_EQ(load_from_memory(long_notice, path, "A").records, "8 P1 (null) (null);");
}

// Null bytes are no library: ?VSK02 with the command unchanged, and no
// null pointer reaches memcpy on the way (the sanitizer's build stops there).
TEST(ReviewLoader, MemoryWithoutBytesIsNotALibrary)
{
    CommandDef command = {3, nullptr};
    VskError error = {0, nullptr};
    EXPECT_EQ(vsk_load_memory(nullptr, 1000, "NOWHERE", "COPY", &command, &error), 2);
    EXPECT_STREQ(error.message, "?VSK02: File 'NOWHERE' is not a library file\n");
    EXPECT_EQ(command.count, 3);
    const std::string bytes = toolbox().bytes;
    EXPECT_EQ(vsk_load_memory(bytes.data(), 0, "EMPTY", "COPY", &command, &error), 2);
    EXPECT_STREQ(error.message, "?VSK02: File 'EMPTY' is not a library file\n");
    vsk_error_free(&error);
}

// A zero-record function loads as {0, NULL} and releases like any load.
TEST(ReviewLoader, AFunctionWithoutRecords)
{
    std::string bytes = lib::library_file({lib::block("NONE", {})});
    CommandDef command = {5, nullptr};
    ASSERT_EQ(vsk_load_memory(bytes.data(), bytes.size(), "L", "none", &command, nullptr), 0);
    EXPECT_EQ(command.count, 0);
    EXPECT_EQ(command.first, nullptr);
    Arguments a({});
    EXPECT_EQ(vsk_parse(&command, a.argc(), a.argv.data(), &vsk_no_prompts, nullptr), 0);
    vsk_release(&command);
    EXPECT_EQ(command.count, 0);
    EXPECT_EQ(command.first, nullptr);
}

// The next vsk_parse frees and nulls the last one's copies first, even when
// it then fails before it reaches the switch that held one.
TEST(ReviewValues, TheNextParseNullsTheLastValuesEvenWhenItFails)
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
TEST(ReviewValues, ExitingParsesCopiesOutliveALaterReturningParse)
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

#if __cplusplus >= 202002L
static_assert(std::forward_iterator<voskar::Command::iterator>);
#endif
static_assert(!std::is_copy_constructible_v<voskar::Command>);
static_assert(std::is_nothrow_move_constructible_v<voskar::Command>);
static_assert(std::is_nothrow_move_assignable_v<voskar::Command>);

TEST(ReviewCpp, AMovedFromCommandHoldsNothing)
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
    copy = std::move(copy);                             // self-move keeps it
    EXPECT_EQ(copy["MODE"].value(), "x");
}

// An ask that answers the first prompt and throws at the second: the first
// answer stands, the exception comes back and no voskar::Error is thrown.
TEST(ReviewCpp, AskThrowingAtTheSecondPrompt)
{
    voskar::Command copy = voskar::Command::load(toolbox().path, "COPY");
    int asked = 0;
    struct Stop {};
    EXPECT_THROW(copy.parse({"/mode=m"},
                            [&](std::string_view) -> std::optional<std::string> {
                                if (++asked == 2)
                                    throw Stop{};
                                return std::string("first");
                            }),
                 Stop);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(copy["P1"].value(), "first");
    EXPECT_EQ(copy["P2"].status(), ST_ABSENT);
}

// Loads, parses and releases in four threads at once; each sees its own.
TEST(ReviewThreads, LoadsParsesAndReleasesAtOnce)
{
    const std::string &bytes = toolbox().bytes;
    auto work = [&](std::string mode) {
        for (int i = 0; i < 300; ++i) {
            CommandDef command = {0, nullptr};
            ASSERT_EQ(vsk_load_memory(bytes.data(), bytes.size(), "T", "COPY", &command, nullptr),
                      0);
            Arguments a({"a", "b", "/mode=" + mode, "/log=1/log=2"}), bad({"/zz"});
            VskError error = {0, nullptr};
            ASSERT_EQ(vsk_parse(&command, a.argc(), a.argv.data(), &vsk_no_prompts, &error), 0);
            ASSERT_STREQ(vsk_value(vsk_find(&command, "MODE")), mode.c_str());
            ASSERT_STREQ(vsk_value(vsk_find(&command, "LOG")), "2");
            ASSERT_EQ(vsk_parse(&command, bad.argc(), bad.argv.data(), &vsk_no_prompts, &error), 8);
            vsk_error_free(&error);
            vsk_release(&command);
            ASSERT_EQ(command.first, nullptr);
        }
    };
    std::vector<std::thread> threads;
    for (const char *mode : {"A", "B", "C", "D"})
        threads.emplace_back(work, mode);
    for (std::thread &t : threads)
        t.join();
}

}
