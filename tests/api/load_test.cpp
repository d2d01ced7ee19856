// load_test.cpp - the returning load: files and memory give the same
// definition and the same failures (around the file window's end too), a
// failure leaves the command unchanged, and a function without records.
#include <gtest/gtest.h>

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
TEST(ReturningLoad, FileThroughItsWindowAndMemoryAgreeAroundTheWindowEnd)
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
TEST(ReturningLoad, MemoryWithoutBytesIsNotALibrary)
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
TEST(ReturningLoad, AFunctionWithoutRecords)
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

TEST(ReturningLoad, FileAndMemoryGiveTheSameDefinition)
{
    const Toolbox &t = toolbox();
    CommandDef from_file = {0, nullptr}, from_memory = {0, nullptr};
    ASSERT_EQ(vsk_load(t.path.c_str(), "print", &from_file, nullptr), 0);
    ASSERT_EQ(vsk_load_memory(t.bytes.data(), t.bytes.size(), "TOOLBOX.VSL", "PRINT",
                              &from_memory, nullptr),
              0);
    ASSERT_EQ(from_file.count, 6);
    ASSERT_EQ(from_memory.count, 6);
    const ParamDef *a = from_file.first, *b = from_memory.first;
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
        EXPECT_EQ(a->flags, b->flags);
        EXPECT_EQ(std::memcmp(a->name, b->name, sizeof a->name), 0);
        EXPECT_EQ(a->prompt == nullptr, b->prompt == nullptr);
        EXPECT_EQ(a->default_text == nullptr, b->default_text == nullptr);
        if (a->default_text != nullptr && b->default_text != nullptr) {
            EXPECT_STREQ(a->default_text, b->default_text);
        }
    }
    EXPECT_EQ(a, b);
    EXPECT_STREQ(vsk_find(&from_file, "p2")->default_text, "PRN");
    vsk_release(&from_file);
    vsk_release(&from_memory);
    EXPECT_EQ(from_file.count, 0);
    EXPECT_EQ(from_file.first, nullptr);
}

struct LoadFailure {
    std::string bytes;
    const char *function;
    int code;
    std::string message;
};

TEST(ReturningLoad, FailuresLeaveTheCommandUnchanged)
{
    const std::string &good = toolbox().bytes;
    std::string signature = good.substr(0, good.find('\x1A') + 1);
    std::string damaged = good;
    damaged[signature.size() + 9] = 101;        // the first block's count
    const std::vector<LoadFailure> cases = {
        {good, "MISSING", 3, "?VSK03: Function 'MISSING' not found\n"},
        {signature, "COPY", 3, "?VSK03: Function 'COPY' not found\n"},
        {"", "COPY", 2, "?VSK02: File 'LIB' is not a library file\n"},
        {"VOSKAR file, Version 1.1, x\x1A", "COPY", 2, "?VSK02: File 'LIB' is not a library file\n"},
        {good.substr(0, good.size() - 1), "DIR", 4, "?VSK04: Library file 'LIB' is damaged\n"},
        {damaged, "COPY", 4, "?VSK04: Library file 'LIB' is damaged\n"},
    };
    ParamDef sentinel = record(0, "P1");
    for (const LoadFailure &c : cases) {
        CommandDef command = {7, &sentinel};
        VskError error = {0, nullptr};
        EXPECT_EQ(vsk_load_memory(c.bytes.data(), c.bytes.size(), "LIB", c.function, &command,
                                  &error),
                  c.code);
        EXPECT_STREQ(error.message, c.message.c_str());
        EXPECT_EQ(command.count, 7);
        EXPECT_EQ(command.first, &sentinel);
        vsk_error_free(&error);
    }
    CommandDef command = {7, &sentinel};
    VskError error = {0, nullptr};
    EXPECT_EQ(vsk_load("/nonexistent/LIB.VSL", "COPY", &command, &error), 1);
    EXPECT_STREQ(error.message, "?VSK01: Library file '/nonexistent/LIB.VSL' not found\n");
    EXPECT_EQ(vsk_load("/", "COPY", &command, &error), 2);
    EXPECT_STREQ(error.message, "?VSK02: File '/' is not a library file\n");
    EXPECT_EQ(command.first, &sentinel);
    vsk_error_free(&error);
}

}
