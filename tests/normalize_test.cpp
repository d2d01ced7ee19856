// normalize_test.cpp - source line normalization, field splitting, keyword
// recognition and the quoted strings of PROMPT and DEFAULT.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "compiler.h"

using namespace std::string_literals;
using namespace voskar_test;

namespace {

// Runs normalize_line, which edits a NUL-terminated buffer in place, on a private copy, so cases
// can pass literals and compare the result as a string.
std::string normalized(std::string line)
{
    std::vector<char> buffer(line.begin(), line.end());
    // The terminator is added by hand because the iterator range leaves it out; with it an empty
    // line still gives a one-byte buffer and a valid pointer.
    buffer.push_back('\0');
    normalize_line(buffer.data());
    // The returned string is built up to the first NUL, so bytes that a shortened line leaves
    // behind in the buffer are not compared.
    return buffer.data();
}

// A line and what normalization makes of it.
struct LineRule {
    std::string line, result;
    std::string name = {};
};

// GoogleTest finds this by argument-dependent lookup and shows the line in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const LineRule &c, std::ostream *os)
{
    *os << "'" << c.line << "'";
}

class NormalizeLine : public testing::TestWithParam<LineRule> {};

TEST_P(NormalizeLine, Rewrites)
{
    EXPECT_EQ(normalized(GetParam().line), GetParam().result);
}

// The rows fix these rules: outside quotes, blanks, tabs, CR and LF vanish, "!" drops the rest,
// and only a to z change case; vertical tab, form feed and bytes from 0x80 up stay. Inside quotes
// nothing changes, and an unclosed quote protects the line to its end, even a final CR. In
// "\"!\"!x" the first "!" is quoted and stays, while the second follows the closing quote and cuts
// off the x.
INSTANTIATE_TEST_SUITE_P(
    Rules, NormalizeLine,
    testing::ValuesIn(named(std::vector<LineRule>{
        {"  $p1 ; Required ! first parameter", "$P1;REQUIRED"},
        {"$P1;REQUIRED;PROMPT = \"Filename\"", "$P1;REQUIRED;PROMPT=\"Filename\""},
        {"/verbose;default=\"a Quiet!one\"", "/VERBOSE;DEFAULT=\"a Quiet!one\""},
        {"a\"b c\"d", "A\"b c\"D"},
        {" \t \t", "", "BlanksAndTabs"},
        {"   ! only a comment", ""},
        {"!", "", "LoneComment"},
        {"", "", "Empty"},
        {"a\r", "A"},
        {"a\nb", "AB"},
        {"x\"never closed; Still Here \r", "X\"never closed; Still Here \r"},
        {"\"!\"!x", "\"!\""},
        {"\"\"ab", "\"\"AB"},
        {"a\xe9z\x80\xff", "A\xe9Z\x80\xff"},
        {"a\vb\fc", "A\vB\fC"},
        {"\"\xe9 x\"\xe9x", "\"\xe9 x\"\xe9X"},
        {"{[]}~@`", "{[]}~@`", "Punctuation"},
    },
    [](const LineRule &c) { return c.line; })),
    row_name);

TEST(NormalizeLine, EachLineStartsOutsideQuotes)
{
    // This call ends inside an open quote. Were that state kept between calls, the next line would
    // come back as "a b" and not "AB", so the order of the two checks matters.
    EXPECT_EQ(normalized("$P1;DEFAULT=\"open"), "$P1;DEFAULT=\"open");
    EXPECT_EQ(normalized("a b"), "AB");
}

// A text and the fields it splits into at ";".
struct FieldsCase {
    std::string text;
    std::vector<std::string> fields;
    std::string name = {};
};

void PrintTo(const FieldsCase &c, std::ostream *os)
{
    *os << "'" << c.text << "'";
}

class SplitFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(SplitFields, Fields)
{
    std::vector<std::string_view> got = split_fields(GetParam().text);
    // The views are copied into strings so that both sides of the comparison have the same type.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), GetParam().fields);
}

// Splitting knows nothing of quotes: P1;DEFAULT="a;b" gives three fields, the last being b". Empty
// fields disappear wherever they stand, so a text of separators alone gives no fields.
INSTANTIATE_TEST_SUITE_P(
    Rules, SplitFields,
    testing::ValuesIn(named(std::vector<FieldsCase>{
        {"P1;REQUIRED", {"P1", "REQUIRED"}, "Two"},
        {";P1;;REQUIRED;", {"P1", "REQUIRED"}, "EmptyFieldsDropped"},
        {"", {}, "Empty"},
        {";;;", {}, "SeparatorsOnly"},
        {"V", {"V"}, "One"},
        {"P1;DEFAULT=\"a;b\"", {"P1", "DEFAULT=\"a", "b\""}, "SplitInsideQuotes"},
        {"A=B\"C\";;D", {"A=B\"C\"", "D"}},
    },
    [](const FieldsCase &c) { return c.text; })),
    row_name);

// A field and the keyword it is taken for.
struct KeywordCase {
    std::string field;
    Keyword keyword;
    std::string name = {};
};

void PrintTo(const KeywordCase &c, std::ostream *os)
{
    *os << "'" << c.field << "'";
}

class KeywordOf : public testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordOf, Keyword)
{
    EXPECT_EQ(keyword_of(GetParam().field), GetParam().keyword);
}

// PROMPT and DEFAULT match as prefixes, so PROMPTER="Name" is still KEY_PROMPT; REQUIRED,
// NEGATABLE and VALUE must be the whole field, so VALUES is KEY_NONE. Matching is case-sensitive
// and relies on the line having been put in upper case first.
INSTANTIATE_TEST_SUITE_P(
    Rules, KeywordOf,
    testing::ValuesIn(named(std::vector<KeywordCase>{
        {"REQUIRED", KEY_REQUIRED},       {"NEGATABLE", KEY_NEGATABLE},
        {"VALUE", KEY_VALUE},             {"PROMPT", KEY_PROMPT},
        {"DEFAULT", KEY_DEFAULT},         {"PROMPT=\"x\"", KEY_PROMPT},
        {"PROMPTER=\"Name\"", KEY_PROMPT}, {"DEFAULTS", KEY_DEFAULT},
        {"DEFAULT=\"x\"", KEY_DEFAULT},   {"REQUIRED=1", KEY_NONE},
        {"REQUIREDX", KEY_NONE},          {"NEGATABLE=YES", KEY_NONE},
        {"VALUE=1", KEY_NONE},            {"VALUES", KEY_NONE},
        {"PROMP", KEY_NONE},              {"DEFAUL", KEY_NONE},
        {"required", KEY_NONE},           {"\"REQUIRED\"", KEY_NONE, "Quoted_REQUIRED"},
        {"XPROMPT", KEY_NONE},            {"", KEY_NONE},
    },
    [](const KeywordCase &c) { return c.field; })),
    row_name);

// A keyword field, the length limit of its text, the outcome and the text.
struct StringCase {
    std::string field;
    // Excludes the terminating NUL: the destination holds limit + 1 bytes. A KW_OK row's text must
    // not be longer than this, or the checks would read past the buffer.
    size_t limit;
    KeywordResult result;
    std::string text;       // copied for KW_OK
    std::string name = {};
};

void PrintTo(const StringCase &c, std::ostream *os)
{
    *os << "'" << c.field << "' limit " << c.limit;
}

class ReadKeywordString : public testing::TestWithParam<StringCase> {};

TEST_P(ReadKeywordString, Outcome)
{
    const StringCase &c = GetParam();
    // A destination of exactly limit + 1 bytes on the heap, so that a
    // write beyond it shows under the address sanitizer.
    std::vector<char> destination(c.limit + 1, '#');
    KeywordResult result = read_keyword_string(c.field, destination.data(), c.limit);
    EXPECT_EQ(result, c.result);
    if (c.result == KW_OK) {
        EXPECT_EQ(std::string(destination.data(), c.text.size()), c.text);
        EXPECT_EQ(destination[c.text.size()], '\0');
    } else {
        // A refused field must leave the destination untouched, so every byte is compared with the
        // filler, including the one reserved for the NUL.
        EXPECT_EQ(std::string(destination.begin(), destination.end()),
                  std::string(c.limit + 1, '#'));
    }
}

std::vector<StringCase> keyword_string_cases()
{
    // Lengths just below, at and just above the limits of 50 and 80 that the rows pass.
    const std::string p49(49, 'p'), p50(50, 'p'), p51(51, 'p');
    const std::string d79(79, 'd'), d80(80, 'd'), d81(81, 'd');
    // The length measured is all that follows the opening quote up to the end of the field, and
    // must lie from 1 to limit. Thus 49 letters and a closing quote make 50 and pass, one more
    // character after that quote makes 51 and fails, and 50 letters pass only unclosed. A lone
    // quote measures 0 and fails, while "" measures 1 and gives an empty text. The opening quote
    // must come directly after the first equals sign.
    return named(std::vector<StringCase>{
        {"PROMPT=\"Name\"", 50, KW_OK, "Name", "Quoted"},
        {"PROMPT=\"\"", 50, KW_OK, "", "EmptyText"},
        {"PROMPT=\"a=b\"", 50, KW_OK, "a=b", "EqualsInText"},
        {"PROMPT=\"ab\"CD", 50, KW_OK, "ab", "AfterClosingQuote"},
        {"PROMPT=\"ab\"cd\"ef\"", 50, KW_OK, "ab", "SecondQuotedText"},
        {"PROMPTX=\"a\"", 50, KW_OK, "a", "LongerKeyword"},
        {"PROMPT=\"abc", 50, KW_OK, "abc", "Unclosed"},
        {"DEFAULT=\"a b!c\"", 80, KW_OK, "a b!c", "DefaultBlankAndBang"},
        {"PROMPT", 50, KW_NO_EQUALS, "", "NoEquals"},
        {"PROMPT\"x\"", 50, KW_NO_EQUALS, "", "QuoteWithoutEquals"},
        {"PROMPT=", 50, KW_NO_QUOTE, "", "NothingAfterEquals"},
        {"PROMPT=NAME", 50, KW_NO_QUOTE, "", "NoQuote"},
        {"PROMPT==\"x\"", 50, KW_NO_QUOTE, "", "DoubleEquals"},
        {"PROMPT= \"x\"", 50, KW_NO_QUOTE, "", "BlankBeforeQuote"},
        {"PROMPT=\"", 50, KW_BAD_LENGTH, "", "LoneQuote"},
        // At the limits: the closing quote counts.
        {"PROMPT=\"" + p49 + "\"", 50, KW_OK, p49, "Prompt49Quoted"},
        {"PROMPT=\"" + p50 + "\"", 50, KW_BAD_LENGTH, "", "Prompt50Quoted"},
        {"PROMPT=\"" + p50, 50, KW_OK, p50, "Prompt50Unclosed"},
        {"PROMPT=\"" + p51, 50, KW_BAD_LENGTH, "", "Prompt51Unclosed"},
        {"PROMPT=\"" + p49 + "\"x", 50, KW_BAD_LENGTH, "", "Prompt49QuotedThenMore"},
        {"DEFAULT=\"" + d79 + "\"", 80, KW_OK, d79, "Default79Quoted"},
        {"DEFAULT=\"" + d80 + "\"", 80, KW_BAD_LENGTH, "", "Default80Quoted"},
        {"DEFAULT=\"" + d80, 80, KW_OK, d80, "Default80Unclosed"},
        {"DEFAULT=\"" + d81, 80, KW_BAD_LENGTH, "", "Default81Unclosed"},
        {"DEFAULT=\"" + p50 + "\"", 80, KW_OK, p50, "Default50Quoted"},
    },
    [](const StringCase &c) { return c.field; });
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ReadKeywordString, testing::ValuesIn(keyword_string_cases()),
                         row_name);

TEST(ReadKeywordString, FieldIsAViewOfALongerLine)
{
    // Fields are pieces of the line: the text ends where the field does.
    std::string line = "PROMPT=\"abc;DEFAULT=\"x\"";
    std::vector<std::string_view> fields = split_fields(line);
    // Fatal, since fields[0] is read below.
    ASSERT_EQ(fields.size(), 2u);
    // The limit of 50 and the NUL.
    char destination[51];
    // Reading on past the view would stop at the quote after the second equals sign and give
    // abc;DEFAULT= instead of abc.
    EXPECT_EQ(read_keyword_string(fields[0], destination, 50), KW_OK);
    EXPECT_STREQ(destination, "abc");
}

// A source, the character to stop at, and what is copied before it.
struct CopyCase {
    std::string name;
    // Does not own its characters: the rows point into literals or copy_line, which outlive the
    // tests.
    std::string_view source;
    char stop;
    std::string copied;
};

void PrintTo(const CopyCase &c, std::ostream *os)
{
    *os << "'" << c.source << "' stop '" << c.stop << "'";
}

class CopyUntil : public testing::TestWithParam<CopyCase> {};

TEST_P(CopyUntil, StopsAtStopOrEnd)
{
    const CopyCase &c = GetParam();
    // copy_until is given no size, so the buffer must hold the copied text, its NUL and one filler
    // byte to check: at most 14 characters of text per row.
    char destination[16];
    std::memset(destination, '#', sizeof destination);
    copy_until(destination, c.source, c.stop);
    // The s suffix makes "\0" a string of one NUL; as a plain literal it would append nothing and
    // the terminator would go unchecked.
    EXPECT_EQ(std::string(destination, c.copied.size() + 1), c.copied + "\0"s);
    EXPECT_EQ(destination[c.copied.size() + 1], '#') << "nothing written after the NUL";
}

// Views that end before the line they are taken from does.
const std::string copy_line = "abcdef\"gh";

// ViewEndsBeforeStop takes "abc" from copy_line, whose quote comes only after "abcdef": a copy
// that ignored the view's length would run on to "abcdef". ViewFromInside starts at the e and
// stops at that quote, giving "ef".
INSTANTIATE_TEST_SUITE_P(
    Sources, CopyUntil,
    testing::Values(CopyCase{"StopInside", "abc\"def", '"', "abc"},
                    CopyCase{"NoStop", "abc", '"', "abc"},
                    CopyCase{"Empty", "", '"', ""},
                    CopyCase{"StopFirst", "\"x", '"', ""},
                    CopyCase{"OtherStop", "a;b", ';', "a"},
                    CopyCase{"ViewEndsBeforeStop", std::string_view(copy_line).substr(0, 3), '"',
                             "abc"},
                    CopyCase{"ViewFromInside", std::string_view(copy_line).substr(4), '"', "ef"}),
    row_name);

}  // namespace
