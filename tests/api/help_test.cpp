// help_test.cpp - the help texts a load keeps: vsk_help, vsk_format_help
// and their C++ forms, and how the loader reads the block after the one
// it loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <voskar/voskar.hpp>

#include "../library_bytes.h"
#include "api_fixture.h"

namespace lib = voskar_test;

namespace {

// A help block's record: the text of record name ("" for a description line).
std::string help(const std::string &name, const std::string &text)
{
    return lib::record(0x0018, name, "~", text);
}

const std::string copy_block = lib::block(
    "COPY", {lib::record(0x08, "P1", "From"), lib::record(0x10, "LOG"), lib::record(0x11, "V")});
const std::string copy_help = lib::block(
    "COPY", {help("", "Copies a file."), help("P1", "The file"), help("V", "Says more")});

// Load function from bytes; the code.
int load(const std::string &bytes, const char *function, CommandDef &command,
         VskError *error = nullptr)
{
    return vsk_load_memory(bytes.data(), bytes.size(), "LIB", function, &command, error);
}

TEST(HelpTexts, OfEachRecord)
{
    std::string bytes = lib::library_file({copy_block, copy_help});
    CommandDef command = {0, nullptr};
    ASSERT_EQ(load(bytes, "copy", command), 0);
    ASSERT_EQ(command.count, 3);
    EXPECT_STREQ(vsk_help(&command, "p1"), "The file");
    EXPECT_STREQ(vsk_help(&command, "V"), "Says more");
    EXPECT_STREQ(vsk_help(&command, "LOG"), "");        // a record without one
    EXPECT_EQ(vsk_help(&command, "MISSING"), nullptr);  // no such record
    EXPECT_EQ(vsk_help(&command, "LO"), nullptr);       // a whole name only
    EXPECT_EQ(vsk_help(&command, nullptr), nullptr);
    EXPECT_EQ(vsk_help(nullptr, "P1"), nullptr);
    // A parse leaves the texts as they are; a release takes them.
    Arguments a({"x", "/v"});
    EXPECT_EQ(vsk_parse(&command, a.argc(), a.argv.data(), &vsk_no_prompts, nullptr), 0);
    EXPECT_STREQ(vsk_help(&command, "V"), "Says more");
    vsk_release(&command);
    EXPECT_EQ(vsk_help(&command, "V"), nullptr);
}

// A definition the program built has no help texts: its help is its usage.
TEST(HelpTexts, NoneForADefinitionInCode)
{
    Definition built{record(PF_REQUIRED, "P1", "From"), record(PF_SWITCH, "LOG")};
    EXPECT_EQ(vsk_help(&built.command, "P1"), nullptr);
    char help_text[256], usage[256];
    EXPECT_EQ(vsk_format_help(&built.command, "copy", 40, help_text, sizeof help_text),
              vsk_format_usage(&built.command, "copy", usage, sizeof usage));
    EXPECT_STREQ(help_text, usage);
}

// Where the next block is no help block of the loaded one, the load is as
// it was; a help block that the load reaches is checked like any block.
TEST(HelpTexts, TheBlockAfterTheLoadedOne)
{
    std::string damaged_help = copy_help;
    damaged_help[13] = '\x80';                  // flags bit 7 of its first record
    struct Case {
        const char *what;
        std::string after;
        int code;
        const char *p1_help;
    };
    const std::vector<Case> cases = {
        {"nothing", "", 0, ""},
        {"fewer bytes than a name", std::string("COPY\0", 5), 0, ""},
        {"another function", lib::block("COPX", {help("P1", "x")}), 0, ""},
        {"the name in another letter case", lib::block("copy", {help("P1", "x")}), 0, ""},
        {"a second block of the name", lib::block("COPY", {lib::record(0x10, "X")}), 0, ""},
        {"a help block mixed with a record",
         lib::block("COPY", {help("P1", "x"), lib::record(0x10, "X")}), 0, ""},
        {"an empty block of the name", lib::block("COPY", {}), 0, ""},
        {"its help block", copy_help, 0, "The file"},
        {"a help block cut short", copy_help.substr(0, copy_help.size() - 1), 4, nullptr},
        {"a help block with a count above 100", copy_help.substr(0, 9) + lib::count_field(101),
         4, nullptr},
        {"a help block with flags beyond bit 6", damaged_help, 4, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = lib::library_file({copy_block}) + c.after;
        CommandDef command = {7, nullptr};
        VskError error = {0, nullptr};
        ASSERT_EQ(load(bytes, "COPY", command, &error), c.code);
        if (c.code != 0) {
            EXPECT_STREQ(error.message, "?VSK04: Library file 'LIB' is damaged\n");
            EXPECT_EQ(command.count, 7);
            vsk_error_free(&error);
            continue;
        }
        EXPECT_EQ(command.count, 3);
        EXPECT_STREQ(vsk_help(&command, "P1"), c.p1_help);
        vsk_release(&command);
    }
}

// A record whose name is empty (no source gives one) has no description
// line for its help text.
TEST(HelpTexts, AnEmptyNameIsNoDescription)
{
    std::string bytes = lib::library_file(
        {lib::block("ODD", {lib::record(0x10, "")}), lib::block("ODD", {help("", "The odd one")})});
    CommandDef command = {0, nullptr};
    ASSERT_EQ(load(bytes, "ODD", command), 0);
    EXPECT_STREQ(vsk_help(&command, ""), "");
    vsk_release(&command);
}

// A help block is that of the block right before it only; a function
// without records keeps none.
TEST(HelpTexts, OnlyRightAfterItsFunction)
{
    std::string bytes = lib::library_file(
        {lib::block("A", {lib::record(0x10, "V")}), lib::block("B", {lib::record(0x10, "V")}),
         lib::block("A", {help("V", "late")}), lib::block("E", {}),
         lib::block("E", {help("", "empty")})});
    CommandDef a = {0, nullptr}, e = {0, nullptr};
    ASSERT_EQ(load(bytes, "A", a), 0);
    EXPECT_STREQ(vsk_help(&a, "V"), "");
    ASSERT_EQ(load(bytes, "E", e), 0);
    EXPECT_EQ(e.count, 0);
    EXPECT_EQ(e.first, nullptr);
    char text[64];
    EXPECT_EQ(vsk_format_help(&e, "E", 0, text, sizeof text), 9);
    EXPECT_STREQ(text, "Usage: E\n");
    vsk_release(&a);
}

// The help text as snprintf gives text: cut to the buffer, the whole length.
TEST(HelpTexts, FormattedAsSnprintfDoes)
{
    std::string bytes = lib::library_file({copy_block, copy_help});
    CommandDef command = {0, nullptr};
    ASSERT_EQ(load(bytes, "COPY", command), 0);
    const std::string whole = "Usage: copy From /L[OG] /[NO]V\n"
                              "\n"
                              "Copies a file.\n"
                              "\n"
                              "  From\n"
                              "      The file\n"
                              "  /L[OG]\n"
                              "  /[NO]V\n"
                              "      Says more\n";
    EXPECT_EQ(vsk_format_help(&command, "copy", 80, nullptr, 0), static_cast<int>(whole.size()));
    char cut[10];
    EXPECT_EQ(vsk_format_help(&command, "copy", 80, cut, sizeof cut),
              static_cast<int>(whole.size()));
    EXPECT_EQ(std::string(cut), whole.substr(0, 9));
    std::vector<char> all(whole.size() + 1);
    vsk_format_help(&command, "copy", -5, all.data(), all.size());
    EXPECT_EQ(std::string(all.data()), whole);
    vsk_release(&command);
}

TEST(HelpTexts, InCpp)
{
    std::string bytes = lib::library_file({copy_block, copy_help});
    voskar::Command copy = voskar::Command::load(bytes.data(), bytes.size(), "LIB", "COPY");
    EXPECT_EQ(copy.help("v"), std::optional<std::string_view>("Says more"));
    EXPECT_EQ(copy.help("LOG"), std::optional<std::string_view>(""));
    EXPECT_EQ(copy.help("NONE"), std::nullopt);
    EXPECT_EQ(copy.help_text("copy", 20),
              "Usage: copy From /L[OG] /[NO]V\n\nCopies a file.\n\n  From\n      The file\n"
              "  /L[OG]\n  /[NO]V\n      Says more\n");
    EXPECT_EQ(copy.help_text("copy"), copy.help_text("copy", 0));
}

} // namespace
