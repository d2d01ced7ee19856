// normalize_test.cpp - source line normalization, field splitting, keyword
// recognition and the quoted strings of PROMPT and DEFAULT.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "compiler.h"

using namespace std::string_literals;

namespace {

std::string normalized(std::string line)
{
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    normalize_line(buffer.data());
    return buffer.data();
}

}  // namespace

TEST(NormalizeLine, Rules)
{
    struct Case {
        std::string line, result;
    };
    const Case cases[] = {
        {"  $p1 ; Required ! first parameter", "$P1;REQUIRED"},
        {"$P1;REQUIRED;PROMPT = \"Filename\"", "$P1;REQUIRED;PROMPT=\"Filename\""},
        {"/verbose;default=\"a Quiet!one\"", "/VERBOSE;DEFAULT=\"a Quiet!one\""},
        {"a\"b c\"d", "A\"b c\"D"},
        {" \t \t", ""},
        {"   ! only a comment", ""},
        {"!", ""},
        {"", ""},
        {"a\r", "A"},
        {"a\nb", "AB"},
        {"x\"never closed; Still Here \r", "X\"never closed; Still Here \r"},
        {"\"!\"!x", "\"!\""},
        {"\"\"ab", "\"\"AB"},
        {"a\xe9z\x80\xff", "A\xe9Z\x80\xff"},
        {"a\vb\fc", "A\vB\fC"},
        {"\"\xe9 x\"\xe9x", "\"\xe9 x\"\xe9X"},
        {"{[]}~@`", "{[]}~@`"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalized(c.line), c.result) << "'" << c.line << "'";
}

TEST(NormalizeLine, EachLineStartsOutsideQuotes)
{
    EXPECT_EQ(normalized("$P1;DEFAULT=\"open"), "$P1;DEFAULT=\"open");
    EXPECT_EQ(normalized("a b"), "AB");
}

TEST(SplitFields, Rules)
{
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"P1;REQUIRED", {"P1", "REQUIRED"}},
        {";P1;;REQUIRED;", {"P1", "REQUIRED"}},
        {"", {}},
        {";;;", {}},
        {"V", {"V"}},
        {"P1;DEFAULT=\"a;b\"", {"P1", "DEFAULT=\"a", "b\""}},
        {"A=B\"C\";;D", {"A=B\"C\"", "D"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string_view> got = split_fields(c.text);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.fields) << c.text;
    }
}

TEST(KeywordOf, Rules)
{
    struct Case {
        std::string field;
        Keyword keyword;
    };
    const Case cases[] = {
        {"REQUIRED", KEY_REQUIRED},       {"NEGATABLE", KEY_NEGATABLE},
        {"VALUE", KEY_VALUE},             {"PROMPT", KEY_PROMPT},
        {"DEFAULT", KEY_DEFAULT},         {"PROMPT=\"x\"", KEY_PROMPT},
        {"PROMPTER=\"Name\"", KEY_PROMPT}, {"DEFAULTS", KEY_DEFAULT},
        {"DEFAULT=\"x\"", KEY_DEFAULT},   {"REQUIRED=1", KEY_NONE},
        {"REQUIREDX", KEY_NONE},          {"NEGATABLE=YES", KEY_NONE},
        {"VALUE=1", KEY_NONE},            {"VALUES", KEY_NONE},
        {"PROMP", KEY_NONE},              {"DEFAUL", KEY_NONE},
        {"required", KEY_NONE},           {"\"REQUIRED\"", KEY_NONE},
        {"XPROMPT", KEY_NONE},            {"", KEY_NONE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keyword_of(c.field), c.keyword) << c.field;
}

TEST(ReadKeywordString, Outcomes)
{
    struct Case {
        std::string field;
        size_t limit;
        KeywordResult result;
        std::string text;       // copied for KW_OK
    };
    const std::string p49(49, 'p'), p50(50, 'p'), p51(51, 'p');
    const std::string d79(79, 'd'), d80(80, 'd'), d81(81, 'd');
    const Case cases[] = {
        {"PROMPT=\"Name\"", 50, KW_OK, "Name"},
        {"PROMPT=\"\"", 50, KW_OK, ""},
        {"PROMPT=\"a=b\"", 50, KW_OK, "a=b"},
        {"PROMPT=\"ab\"CD", 50, KW_OK, "ab"},
        {"PROMPT=\"ab\"cd\"ef\"", 50, KW_OK, "ab"},
        {"PROMPTX=\"a\"", 50, KW_OK, "a"},
        {"PROMPT=\"abc", 50, KW_OK, "abc"},
        {"DEFAULT=\"a b!c\"", 80, KW_OK, "a b!c"},
        {"PROMPT", 50, KW_NO_EQUALS, ""},
        {"PROMPT\"x\"", 50, KW_NO_EQUALS, ""},
        {"PROMPT=", 50, KW_NO_QUOTE, ""},
        {"PROMPT=NAME", 50, KW_NO_QUOTE, ""},
        {"PROMPT==\"x\"", 50, KW_NO_QUOTE, ""},
        {"PROMPT= \"x\"", 50, KW_NO_QUOTE, ""},
        {"PROMPT=\"", 50, KW_BAD_LENGTH, ""},
        // At the limits: the closing quote counts.
        {"PROMPT=\"" + p49 + "\"", 50, KW_OK, p49},
        {"PROMPT=\"" + p50 + "\"", 50, KW_BAD_LENGTH, ""},
        {"PROMPT=\"" + p50, 50, KW_OK, p50},
        {"PROMPT=\"" + p51, 50, KW_BAD_LENGTH, ""},
        {"PROMPT=\"" + p49 + "\"x", 50, KW_BAD_LENGTH, ""},
        {"DEFAULT=\"" + d79 + "\"", 80, KW_OK, d79},
        {"DEFAULT=\"" + d80 + "\"", 80, KW_BAD_LENGTH, ""},
        {"DEFAULT=\"" + d80, 80, KW_OK, d80},
        {"DEFAULT=\"" + d81, 80, KW_BAD_LENGTH, ""},
        {"DEFAULT=\"" + p50 + "\"", 80, KW_OK, p50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // A destination of exactly limit + 1 bytes on the heap, so that a
        // write beyond it shows under the address sanitizer.
        std::vector<char> destination(c.limit + 1, '#');
        KeywordResult result = read_keyword_string(c.field, destination.data(), c.limit);
        EXPECT_EQ(result, c.result);
        if (c.result == KW_OK) {
            EXPECT_EQ(std::string(destination.data(), c.text.size()), c.text);
            EXPECT_EQ(destination[c.text.size()], '\0');
        } else {
            EXPECT_EQ(std::string(destination.begin(), destination.end()),
                      std::string(c.limit + 1, '#'));
        }
    }
}

TEST(ReadKeywordString, FieldIsAViewOfALongerLine)
{
    // Fields are pieces of the line: the text ends where the field does.
    std::string line = "PROMPT=\"abc;DEFAULT=\"x\"";
    std::vector<std::string_view> fields = split_fields(line);
    ASSERT_EQ(fields.size(), 2u);
    char destination[51];
    EXPECT_EQ(read_keyword_string(fields[0], destination, 50), KW_OK);
    EXPECT_STREQ(destination, "abc");
}

TEST(CopyUntil, StopsAtStopOrEnd)
{
    struct Case {
        std::string_view source;
        char stop;
        std::string copied;
    };
    const std::string line = "abcdef\"gh";
    const Case cases[] = {
        {"abc\"def", '"', "abc"},
        {"abc", '"', "abc"},
        {"", '"', ""},
        {"\"x", '"', ""},
        {"a;b", ';', "a"},
        {std::string_view(line).substr(0, 3), '"', "abc"},
        {std::string_view(line).substr(4), '"', "ef"},
    };
    for (const Case &c : cases) {
        char destination[16];
        std::memset(destination, '#', sizeof destination);
        copy_until(destination, c.source, c.stop);
        EXPECT_EQ(std::string(destination, c.copied.size() + 1), c.copied + "\0"s);
        EXPECT_EQ(destination[c.copied.size() + 1], '#') << "nothing written after the NUL";
    }
}
