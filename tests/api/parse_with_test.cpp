// parse_with_test.cpp - vsk_parse_with and vsk_parse_verb_with in
// process: the options' size, the origin of a refused word, the verb's
// variable named after it, and the C++ header's ParseOptions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <voskar/params.h>
#include <voskar/voskar.hpp>

#include "api_fixture.h"

namespace {

// A directory of response files, the current directory while it lives.
class ResponseDir {
public:
    ResponseDir() : before_(std::filesystem::current_path())
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("voskar-rsp-" + std::to_string(::getpid()) + "-" + std::to_string(++made_));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    ~ResponseDir()
    {
        std::filesystem::current_path(before_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        unsetenv("VSK_TEST_ENV");
        unsetenv("TOOL_COPY");
        unsetenv("TOOL_");
    }
    void write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }

private:
    static inline int made_ = 0;
    std::filesystem::path before_, dir_;
};

struct Switches {
    Definition d{record(0, "P1"), record(PF_SWITCH | PF_NEGATABLE, "VERBOSE"),
                 record(PF_SWITCH | VALUE_OPTIONAL, "LOG")};
    ~Switches() { vsk_release(&d.command); }
};

VskParseOptions options_of(size_t size, const char *environment, int response_files)
{
    VskParseOptions o;
    o.size = size;
    o.prompter = &vsk_no_prompts;
    o.environment = environment;
    o.response_files = response_files;
    return o;
}

// Only the fields within size are read: a program built against a
// shorter layout gets the parse it was built for.
TEST(ParseWith, ReadsOnlyTheFieldsWithinSize)
{
    ResponseDir dir;
    dir.write("A.RSP", "/V\n");
    setenv("VSK_TEST_ENV", "/zz", 1);
    Switches s;
    Arguments a({"@A.RSP"});
    VskError e = {0, nullptr};
    VskParseOptions all = options_of(sizeof(VskParseOptions), "VSK_TEST_ENV", 1);

    VskParseOptions only_size = all;
    only_size.size = sizeof(size_t);
    EXPECT_EQ(vsk_parse_with(&s.d.command, a.argc(), a.argv.data(), &only_size, &e), 0);
    EXPECT_STREQ(vsk_value(vsk_find(&s.d.command, "P1")), "@A.RSP");

    VskParseOptions to_environment = all;
    to_environment.size = offsetof(VskParseOptions, response_files);
    EXPECT_EQ(vsk_parse_with(&s.d.command, a.argc(), a.argv.data(), &to_environment, &e),
              VSK_ILLEGAL_SWITCH);
    EXPECT_STREQ(vsk_error_origin(&e), "environment variable VSK_TEST_ENV");

    unsetenv("VSK_TEST_ENV");
    EXPECT_EQ(vsk_parse_with(&s.d.command, a.argc(), a.argv.data(), &all, &e), 0);
    EXPECT_EQ(vsk_find(&s.d.command, "VERBOSE")->status, ST_GIVEN);
    EXPECT_EQ(vsk_find(&s.d.command, "P1")->status, ST_ABSENT);
    vsk_error_free(&e);
}

// A message of the command line has no origin, whatever the options; the
// origin goes with the message, and null asks give null.
TEST(ParseWith, OriginOnlyForWordsFromElsewhere)
{
    ResponseDir dir;
    dir.write("A.RSP", "x\n\n/zz\n");
    Switches s;
    VskError e = {0, nullptr};
    VskParseOptions o = options_of(sizeof o, "VSK_TEST_ENV", 1);
    Arguments on_line({"/zz"});
    EXPECT_EQ(vsk_parse_with(&s.d.command, on_line.argc(), on_line.argv.data(), &o, &e),
              VSK_ILLEGAL_SWITCH);
    EXPECT_EQ(vsk_error_origin(&e), nullptr);
    Arguments in_file({"@A.RSP"});
    EXPECT_EQ(vsk_parse_with(&s.d.command, in_file.argc(), in_file.argv.data(), &o, &e),
              VSK_ILLEGAL_SWITCH);
    EXPECT_STREQ(e.message, "?VSK08: Illegal switch, 'zz'\n");
    EXPECT_STREQ(vsk_error_subject(&e), "zz");
    EXPECT_STREQ(vsk_error_origin(&e), "A.RSP:3");
    char lines[64];
    EXPECT_EQ(vsk_suggest(&s.d.command, &e, lines, sizeof lines), 0);   // kept token intact
    EXPECT_EQ(vsk_error_origin(nullptr), nullptr);
    vsk_error_free(&e);
    EXPECT_EQ(vsk_error_origin(&e), nullptr);
    EXPECT_EQ(vsk_parse_with(nullptr, 1, in_file.argv.data(), &o, &e), VSK_NO_DEFINITION);
    vsk_error_free(&e);
}

// Values from a file stay valid after the parse, the file's text gone.
TEST(ParseWith, ValuesFromFilesOutliveTheirText)
{
    ResponseDir dir;
    dir.write("A.RSP", "/LOG=\"from a file\" one\n");
    Switches s;
    VskError e = {0, nullptr};
    VskParseOptions o = options_of(sizeof o, nullptr, 1);
    Arguments a({"@A.RSP"});
    ASSERT_EQ(vsk_parse_with(&s.d.command, a.argc(), a.argv.data(), &o, &e), 0);
    dir.write("A.RSP", "/LOG=changed two\n");
    EXPECT_STREQ(vsk_value(vsk_find(&s.d.command, "LOG")), "from a file");
    EXPECT_STREQ(vsk_value(vsk_find(&s.d.command, "P1")), "one");
}

// In a verb parse "%s" stands for the chosen function's name, the word
// may come from a file (and a word that chooses nothing says so), and the
// variable's words come before the rest of the command line.
TEST(ParseVerbWith, VariableNamedAfterTheChosenFunction)
{
    const Toolbox &t = toolbox();
    ResponseDir dir;
    dir.write("CMD.RSP", "co a\n");
    dir.write("BAD.RSP", "\n  zork\n");
    setenv("TOOL_COPY", "/MODE=text /LOG=env", 1);
    setenv("TOOL_", "/zz", 1);
    CommandDef command = {0, nullptr};
    char verb[VSK_VERB_SIZE];
    VskError e = {0, nullptr};
    VskParseOptions o = options_of(sizeof o, "TOOL_%s", 1);
    Arguments a({"@CMD.RSP", "b", "/LOG=cmd"});
    ASSERT_EQ(vsk_parse_verb_with(t.bytes.data(), t.bytes.size(), "TOOLBOX.VSL", &command, verb,
                                  a.argc(), a.argv.data(), &o, &e),
              0)
        << (e.message != nullptr ? e.message : "");
    EXPECT_STREQ(verb, "COPY");
    EXPECT_STREQ(vsk_value(vsk_find(&command, "P1")), "a");
    EXPECT_STREQ(vsk_value(vsk_find(&command, "P2")), "b");
    EXPECT_STREQ(vsk_value(vsk_find(&command, "MODE")), "text");
    EXPECT_STREQ(vsk_value(vsk_find(&command, "LOG")), "cmd");

    Arguments bad({"@BAD.RSP"});
    EXPECT_EQ(vsk_parse_verb_with(nullptr, 0, t.path.c_str(), &command, verb, bad.argc(),
                                  bad.argv.data(), &o, &e),
              VSK_UNKNOWN_COMMAND);
    EXPECT_STREQ(vsk_error_origin(&e), "BAD.RSP:2");
    EXPECT_STREQ(verb, "");

    // Elsewhere "%s" stands for nothing.
    Switches s;
    Arguments plain({"x"});
    EXPECT_EQ(vsk_parse_with(&s.d.command, plain.argc(), plain.argv.data(), &o, &e),
              VSK_ILLEGAL_SWITCH);
    EXPECT_STREQ(vsk_error_origin(&e), "environment variable TOOL_");
    vsk_error_free(&e);
    vsk_release(&command);
}

// Everything is read before anything is parsed: the command line's files
// first, then the library, so a missing file is reported before a missing
// library.
TEST(ParseVerbWith, FilesReadBeforeTheLibrary)
{
    ResponseDir dir;
    CommandDef command = {0, nullptr};
    char verb[VSK_VERB_SIZE];
    VskError e = {0, nullptr};
    VskParseOptions o = options_of(sizeof o, nullptr, 1);
    Arguments missing({"@MISSING"}), plain({"x"});
    EXPECT_EQ(vsk_parse_verb_with(nullptr, 0, "NONE.VSL", &command, verb, missing.argc(),
                                  missing.argv.data(), &o, &e),
              VSK_RESPONSE_UNREADABLE);
    EXPECT_EQ(vsk_parse_verb_with(nullptr, 0, "NONE.VSL", &command, verb, plain.argc(),
                                  plain.argv.data(), &o, &e),
              VSK_LIBRARY_NOT_FOUND);
    EXPECT_EQ(command.first, nullptr);
    vsk_error_free(&e);
}

// A deferring prompter with no word: nothing read beyond the library.
TEST(ParseVerbWith, DeferredWithoutWordParsesNothing)
{
    const Toolbox &t = toolbox();
    ResponseDir dir;
    dir.write("A.RSP", "/zz\n");
    CommandDef command = {0, nullptr};
    char verb[VSK_VERB_SIZE] = "X";
    VskError e = {0, nullptr};
    VskParseOptions o = options_of(sizeof o, nullptr, 1);
    o.prompter = &vsk_defer_prompts;
    Arguments a({"/help"});
    EXPECT_EQ(vsk_parse_verb_with(t.bytes.data(), t.bytes.size(), "TOOLBOX.VSL", &command, verb,
                                  a.argc(), a.argv.data(), &o, &e),
              0);
    EXPECT_STREQ(verb, "");
    EXPECT_EQ(command.first, nullptr);
}

TEST(CppParseOptions, ParseWithOptionsAndOrigin)
{
    ResponseDir dir;
    dir.write("A.RSP", "one\n/zz\n");
    setenv("VSK_TEST_ENV", "/V", 1);
    Switches s;
    voskar::Command command(s.d.command);
    voskar::ParseOptions options;
    options.environment = "VSK_TEST_ENV";
    options.response_files = true;
    try {
        command.parse({"@A.RSP"}, options);
        FAIL() << "no error";
    } catch (const voskar::Error &error) {
        EXPECT_EQ(error.code(), VSK_ILLEGAL_SWITCH);
        EXPECT_STREQ(error.what(), "?VSK08: Illegal switch, 'zz'");
        ASSERT_TRUE(error.origin().has_value());
        EXPECT_EQ(*error.origin(), "A.RSP:2");
    }
    dir.write("A.RSP", "one\n");
    command.parse({"@A.RSP"}, options, [](std::string_view) { return std::string("x"); });
    EXPECT_EQ(command["P1"].value(), "one");
    EXPECT_TRUE(command["VERBOSE"].on());
    command.parse({"/NOV"}, options, voskar::defer_prompts);
    EXPECT_TRUE(command["VERBOSE"].negated());
    try {
        command.parse({"/zz"}, voskar::ParseOptions{});
        FAIL() << "no error";
    } catch (const voskar::Error &error) {
        EXPECT_FALSE(error.origin().has_value());
    }
}

// voskar::parse_verb with options: the word from a file, the variable
// named after the chosen function, a refused word's origin.
TEST(CppParseOptions, ParseVerbWithOptions)
{
    const Toolbox &t = toolbox();
    ResponseDir dir;
    dir.write("CMD.RSP", "print a\n");
    setenv("TOOL_PRINT", "/FEED /zz", 1);
    voskar::ParseOptions options;
    options.environment = "TOOL_%s";
    options.response_files = true;
    Arguments a({"@CMD.RSP"});
    try {
        voskar::parse_verb(t.bytes.data(), t.bytes.size(), "TOOLBOX.VSL", a.argc(), a.argv.data(),
                           options, voskar::defer_prompts);
        FAIL() << "no error";
    } catch (const voskar::VerbError &error) {
        EXPECT_EQ(error.verb().name, "PRINT");
        ASSERT_TRUE(error.origin().has_value());
        EXPECT_EQ(*error.origin(), "environment variable TOOL_PRINT");
    }
    setenv("TOOL_PRINT", "/FEED", 1);
    voskar::Verb verb = voskar::parse_verb(t.path, a.argc(), a.argv.data(), options,
                                           [](std::string_view) { return std::nullopt; });
    EXPECT_EQ(verb.name, "PRINT");
    EXPECT_EQ(verb.command["P1"].value(), "a");
    EXPECT_TRUE(verb.command["FEED"].on());
    unsetenv("TOOL_PRINT");
}

}  // namespace
