// compiler_lines_test.cpp - vsdc over function headers, parameter lines and
// switch lines: the records they produce and every diagnostic, with its line
// number and whether the run goes on.
#include <gtest/gtest.h>

#include "compiler_cases.h"

using namespace voskar_test;

namespace {

// One line after ":DEMO" (so at line 2) that compiles with counted errors or
// none: its messages, the error count of the summary and DEMO's records.
// name is the row's test name; empty, it is made from the line.
struct LineCase {
    std::string line;
    // Holds just what is printed before the summary. source_of appends the summary line itself, so
    // a row that wrote it here would expect it twice.
    std::string messages;
    // Written by hand and not worked out from messages, so the two must be kept in step: a row
    // with two refused keywords, such as FOO and BAR, needs two message lines here and a 2.
    int errors;
    // Also feeds the record count of the summary through its size. It is empty where the line
    // leaves no record, as with a switch name of illegal length.
    std::vector<std::string> records;
    // Comes last with an initializer so that most rows can leave it off. The rows that build their
    // line from p49, p50, d79 or d80 set it, as a name made from such a line would be long and
    // hard to tell from its neighbours.
    std::string name = {};
};

// The whole source of a line case and what it gives.
SourceCase source_of(const LineCase &c)
{
    return {c.line, lines({":DEMO", c.line}),
            c.messages + summary("DEMO", static_cast<int>(c.records.size()), c.errors), 0,
            block("DEMO", c.records), c.name};
}

// A table of line cases, then whole sources, each row named.
std::vector<SourceCase> line_cases(const std::vector<LineCase> &rows,
                                   const std::vector<SourceCase> &sources = {})
{
    // Line cases are first turned into whole sources, so both kinds of row end up in one list of
    // one type. Their order is kept: the converted rows, then the given sources.
    std::vector<SourceCase> all;
    for (const LineCase &c : rows)
        all.push_back(source_of(c));
    all.insert(all.end(), sources.begin(), sources.end());
    // Naming happens once over the joined list, so the rows that came from lines and the rows that
    // came as sources go through source_cases together.
    return source_cases(std::move(all));
}

// These lie on both sides of the text limits. What counts is everything after the opening quote,
// with the closing quote included: 49 letters and a quote make 50 and pass, 50 letters without a
// quote pass too, but 50 letters and a quote make 51 and are refused. Defaults work alike around
// 80. The letters are lower case, so the expected records also show that quoted text keeps its
// case.
const std::string p49(49, 'p'), p50(50, 'p'), d79(79, 'd'), d80(80, 'd');

// Each fixture compiles one whole source per row with /VERBOSE.
class CompilerHeaders : public testing::TestWithParam<SourceCase> {};
// Separate fixture classes let parameters and switches use the same instantiation names, such as
// Records and FatalErrors. Within one fixture those names must differ.
class CompilerParameters : public testing::TestWithParam<SourceCase> {};
class CompilerSwitches : public testing::TestWithParam<SourceCase> {};

// Runs once for each row of each table instantiated over this fixture. The fixture holds no state,
// so rows don't depend on each other and a new case needs a table row and no new test body.
TEST_P(CompilerHeaders, Compile)
{
    expect_case(GetParam());
}

TEST_P(CompilerParameters, Compile)
{
    expect_case(GetParam());
}

TEST_P(CompilerSwitches, Compile)
{
    expect_case(GetParam());
}

INSTANTIATE_TEST_SUITE_P(OpenAndCloseFunctions, CompilerHeaders, testing::ValuesIn(source_cases({
        {"a function without records", lines({":A", ":(END)"}), summary("A", 0, 0), 0,
         block("A", {})},
        {"a short name after a long one keeps no trace of it", lines({":ABCDEFGH", ":AB"}),
         summary("ABCDEFGH", 0, 0) + summary("AB", 0, 0), 0,
         block("ABCDEFGH", {}) + block("AB", {})},
        {"two functions of the same name", lines({":X", "$P1", ":X"}),
         summary("X", 1, 0) + summary("X", 0, 0), 0,
         block("X", {record(0x00, "P1")}) + block("X", {})},
        {"a header closes the open function", lines({":A", "$P1", ":B", "$P1", "$P2"}),
         summary("A", 1, 0) + summary("B", 2, 0), 0,
         block("A", {record(0x00, "P1")}) + block("B", {record(0x00, "P1"), record(0x00, "P2")})},
        {"(END)X is a name", lines({":(END)X"}), summary("(END)X", 0, 0), 0,
         block("(END)X", {})},
        {"blanks, comment and letter case of a header", lines({": demo ! note"}),
         summary("DEMO", 0, 0), 0, block("DEMO", {})},
        {"a name holds any characters", lines({":a;b\"c"}), summary("A;B\"c", 0, 0), 0,
         block("A;B\"c", {})},
        {"(END) with no function open", lines({":(END)"}),
         "?':(END)' out of function body...ignored\n", 0, ""},
        {"a second (END)", lines({":A", ":(END)", ":(END)"}),
         summary("A", 0, 0) + "?':(END)' out of function body...ignored\n", 0, block("A", {})},
        {"errors outside a function reach no summary",
         lines({"hello", ":A", ":(END)", "world", ":B"}),
         "?Syntax error at [HELLO], line 1\n" + summary("A", 0, 0) +
             "?Syntax error at [WORLD], line 4\n" + summary("B", 0, 0),
         0, block("A", {}) + block("B", {})},
        {"a new header resets the error count", lines({":A", "x", "y", ":B", "z"}),
         "?Syntax error at [X], line 2\n?Syntax error at [Y], line 3\n" + summary("A", 0, 2) +
             "?Syntax error at [Z], line 5\n" + summary("B", 0, 1),
         0, block("A", {}) + block("B", {})},
})), row_name);

INSTANTIATE_TEST_SUITE_P(InvalidNameEndsTheRun, CompilerHeaders, testing::ValuesIn(source_cases({
        {"nine characters", lines({":ABCDEFGHI"}), "?Invalid function name at line 1\n", 1, ""},
        {"an empty name", lines({"", ":"}), "?Invalid function name at line 2\n", 1, ""},
        {"the open function is written first", lines({":A", "$P1", ":ABCDEFGHI", "$P1"}),
         summary("A", 1, 0) + "?Invalid function name at line 3\n", 1,
         block("A", {record(0x00, "P1")})},
        {"earlier blocks stay", lines({":A", ":(END)", ":B", ":", ":C"}),
         summary("A", 0, 0) + summary("B", 0, 0) + "?Invalid function name at line 4\n", 1,
         block("A", {}) + block("B", {})},
})), row_name);

// The first number of a record adds up from the keywords: 0x08 for REQUIRED and 0x40 for a default
// text. A default starting with "~" doesn't bar a later REQUIRED or DEFAULT, so "~x" followed by
// REQUIRED gives 0x08 + 0x40 = 0x48, while "a" in its place is refused in the next table. Empty
// fields between semicolons are skipped, blanks and "!" keep their place inside quotes, and
// PROMPTER is taken as PROMPT. A later prompt replaces the earlier one whole, with no rest of the
// longer text.
INSTANTIATE_TEST_SUITE_P(Records, CompilerParameters, testing::ValuesIn(line_cases({
        {"$p1", "", 0, {record(0x00, "P1")}},
        {"$;P1;;REQUIRED;", "", 0, {record(0x08, "P1")}},
        {"$P1;REQUIRED;PROMPT=\"Filename\"", "", 0, {record(0x08, "P1", "Filename")}},
        {"$ p1 ; Required ; Prompt = \"Name of file !\" ! note", "", 0,
         {record(0x08, "P1", "Name of file !")}},
        {"$P1;REQUIRED;PROMPTER=\"Name\"", "", 0, {record(0x08, "P1", "Name")}},
        {"$P1;REQUIRED;PROMPT=\"\"", "", 0, {record(0x08, "P1", "")}},
        {"$P1;REQUIRED;PROMPT=\"abc", "", 0, {record(0x08, "P1", "abc")}},
        {"$P1;REQUIRED;PROMPT=\"a=b\"", "", 0, {record(0x08, "P1", "a=b")}},
        {"$P1;REQUIRED;PROMPT=\"A long first prompt\";PROMPT=\"B\"", "", 0,
         {record(0x08, "P1", "B")}},
        {"$P1;DEFAULT=\"a b\"", "", 0, {record(0x40, "P1", "~", "a b")}},
        {"$P1;DEFAULT=\"~x\";REQUIRED", "", 0, {record(0x48, "P1", "~", "~x")}},
        {"$P1;DEFAULT=\"~older text\";DEFAULT=\"b\"", "", 0, {record(0x40, "P1", "~", "b")}},
        // Texts at the limits: 49 and 79 characters between quotes, 50 and 80
        // without a closing quote.
        {"$P1;REQUIRED;PROMPT=\"" + p49 + "\"", "", 0, {record(0x08, "P1", p49)},
         "Prompt49Quoted"},
        {"$P1;REQUIRED;PROMPT=\"" + p50, "", 0, {record(0x08, "P1", p50)}, "Prompt50Unclosed"},
        {"$P1;DEFAULT=\"" + d79 + "\"", "", 0, {record(0x40, "P1", "~", d79)},
         "Default79Quoted"},
        {"$P1;DEFAULT=\"" + d80, "", 0, {record(0x40, "P1", "~", d80)}, "Default80Unclosed"},
    }, {
        {"three parameters in order",
         lines({":DEMO", "$P1;REQUIRED;PROMPT=\"First\"", "$P2;DEFAULT=\"two\"", "$P3"}),
         summary("DEMO", 3, 0), 0,
         block("DEMO", {record(0x08, "P1", "First"), record(0x40, "P2", "~", "two"),
                        record(0x00, "P3")})},
})), row_name);

// The parameter's record stays in every row, with what was accepted before the error. An unknown
// keyword is reported and the line goes on, so FOO;REQUIRED still gives 0x08. The other errors end
// the line: after a repeated REQUIRED, FOO isn't reported. Semicolons split even inside quotes, so
// PROMPT="a;b" becomes an unclosed prompt "a" and the unknown word b". A syntax error shows at
// most 30 characters of the word, here A to Z and 0123.
INSTANTIATE_TEST_SUITE_P(RefusedKeywordsAreCounted, CompilerParameters,
                         testing::ValuesIn(line_cases({
        {"$P1;PROMPT=\"x\";REQUIRED",
         "?PROMPT specification must follow REQUIRED keyword, line 2\n", 1, {record(0x00, "P1")}},
        {"$P1;FOO;REQUIRED", "?Syntax error at [FOO], line 2\n", 1, {record(0x08, "P1")}},
        {"$P1;REQUIRED=1", "?Syntax error at [REQUIRED=1], line 2\n", 1, {record(0x00, "P1")}},
        {"$P1;NEGATABLE;VALUE",
         "?Syntax error at [NEGATABLE], line 2\n?Syntax error at [VALUE], line 2\n", 2,
         {record(0x00, "P1")}},
        {"$P1;ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
         "?Syntax error at [ABCDEFGHIJKLMNOPQRSTUVWXYZ0123], line 2\n", 1, {record(0x00, "P1")}},
        {"$P1;REQUIRED;REQUIRED;FOO", "?Repeated REQUIRED keyword at line 2\n", 1,
         {record(0x08, "P1")}},
        {"$P1;DEFAULT=\"a\";REQUIRED",
         "?REQUIRED keyword cannot apply with default parameters, line 2\n", 1,
         {record(0x40, "P1", "~", "a")}},
        {"$P1;REQUIRED;DEFAULT=\"a\"",
         "?DEFAULT keyword duplicated or in REQUIRED context, line 2\n", 1, {record(0x08, "P1")}},
        {"$P1;DEFAULT=\"a\";DEFAULT=\"b\"",
         "?DEFAULT keyword duplicated or in REQUIRED context, line 2\n", 1,
         {record(0x40, "P1", "~", "a")}},
        {"$P1;DEFAULT", "DEFAULT keyword must supply default string, line 2\n", 1,
         {record(0x00, "P1")}},
        {"$P1;DEFAULT=x", "?DEFAULT keyword introduces invalid default string, line 2\n", 1,
         {record(0x00, "P1")}},
        {"$P1;DEFAULT=\"", "?Default string of invalid length, line 2\n", 1, {record(0x00, "P1")}},
        {"$P1;REQUIRED;PROMPT", "?PROMPT keyword must supply prompt string, line 2\n", 1,
         {record(0x08, "P1")}},
        {"$P1;REQUIRED;PROMPT=", "?PROMPT keyword introduces invalid prompt string, line 2\n",
         1, {record(0x08, "P1")}},
        {"$P1;REQUIRED;PROMPT=NAME",
         "?PROMPT keyword introduces invalid prompt string, line 2\n", 1, {record(0x08, "P1")}},
        {"$P1;REQUIRED;PROMPT==\"x\"",
         "?PROMPT keyword introduces invalid prompt string, line 2\n", 1, {record(0x08, "P1")}},
        {"$P1;REQUIRED;PROMPT=\"", "?Prompt string of invalid length, line 2\n", 1,
         {record(0x08, "P1")}},
        {"$P1;REQUIRED;PROMPT=\"ok\";PROMPT=bad;FOO",
         "?PROMPT keyword introduces invalid prompt string, line 2\n", 1,
         {record(0x08, "P1", "ok")}},
        {"$P1;REQUIRED;PROMPT=\"a;b\"", "?Syntax error at [b\"], line 2\n", 1,
         {record(0x08, "P1", "a")}},
        {"$P1;FOO;BAR", "?Syntax error at [FOO], line 2\n?Syntax error at [BAR], line 2\n", 2,
         {record(0x00, "P1")}},
        {"$P1;REQUIRED;PROMPT=\"" + p50 + "\"", "?Prompt string of invalid length, line 2\n", 1,
         {record(0x08, "P1")}, "Prompt50Quoted"},
        {"$P1;DEFAULT=\"" + d80 + "\"", "?Default string of invalid length, line 2\n", 1,
         {record(0x00, "P1")}, "Default80Quoted"},
})), row_name);

// The name must be P and the count of records so far plus one, compared as text, so P01 fails.
// That test comes first, then the one for an open function, then the one for order. After a closed
// function of three the count still stands: P4 passes the name test and fails for lack of a
// function, while P1 already fails on its name. With P1 and S recorded, P3 is the expected name
// and is then stopped for following a switch. The open function gets neither summary nor block.
INSTANTIATE_TEST_SUITE_P(FatalErrors, CompilerParameters, testing::ValuesIn(source_cases({
        {"P1 before the first header", lines({"$P1"}),
         "?Parameter definition outside function body at line 1\n", 1, ""},
        {"the name is tested before the function", lines({"$P2"}),
         "?Parameter name invalid in context, line 1\n", 1, ""},
        {"P4 after a closed function of three",
         lines({":A", "$P1", "$P2", "$P3", ":(END)", "$P4"}),
         summary("A", 3, 0) + "?Parameter definition outside function body at line 6\n", 1,
         block("A", {record(0x00, "P1"), record(0x00, "P2"), record(0x00, "P3")})},
        {"P1 after a closed function of three",
         lines({":A", "$P1", "$P2", "$P3", ":(END)", "$P1"}),
         summary("A", 3, 0) + "?Parameter name invalid in context, line 6\n", 1,
         block("A", {record(0x00, "P1"), record(0x00, "P2"), record(0x00, "P3")})},
        {"switches count as records", lines({":A", "$P1", "/S", "$P2"}),
         "?Parameter name invalid in context, line 4\n", 1, ""},
        {"parameters before switches", lines({":A", "$P1", "/S", "$P3"}),
         "?Parameter definitions must come before switches, line 4\n", 1, ""},
        {"P01", lines({":A", "$P01"}), "?Parameter name invalid in context, line 2\n", 1, ""},
        {"a lone $", lines({":A", "$"}), "?Parameter name invalid in context, line 2\n", 1, ""},
        {"a quoted name", lines({":A", "$\"P1\""}),
         "?Parameter name invalid in context, line 2\n", 1, ""},
        {"blocks written before stay", lines({":A", "$P1", ":B", "$P1", "$P3", ":C"}),
         summary("A", 1, 0) + "?Parameter name invalid in context, line 5\n", 1,
         block("A", {record(0x00, "P1")})},
})), row_name);

// Sources at the limit of 100 records in a function.
std::vector<SourceCase> hundred_record_cases()
{
    std::vector<std::string> hundred = {":A"};
    std::vector<std::string> records;
    // Counts from 1 because parameter names must run P1, P2 and so on without a gap; any other
    // start would end the run on the first name.
    for (int i = 1; i <= 100; ++i) {
        hundred.push_back("$P" + std::to_string(i));
        records.push_back(record(0x00, "P" + std::to_string(i)));
    }
    std::vector<SourceCase> cases;
    cases.push_back({"P100 is the 100th record", lines(hundred), summary("A", 100, 0), 0,
                     block("A", records)});

    // Works on a copy, since hundred is needed again as it is for the P101 case and for the mixed
    // one.
    std::vector<std::string> with_switch = hundred;
    with_switch.push_back("/S");
    cases.push_back({"a switch as the 101st record", lines(with_switch),
                     "?Too many parameters/switches at line 102\n", 1, ""});
    std::vector<std::string> with_parameter = hundred;
    // P101 is the right name for the next record, so it passes the name test and the record limit
    // is what stops it.
    with_parameter.push_back("$P101;REQUIRED");
    cases.push_back({"P101", lines(with_parameter), "?Too many parameters/switches at line 102\n",
                     1, ""});

    // 99 parameters and one switch fill the function too.
    std::vector<std::string> mixed(hundred.begin(), hundred.end() - 1);
    mixed.push_back("/S");
    // records has no entry for the header, so dropping its last element removes P100 and leaves
    // the 99 parameters that match mixed.
    std::vector<std::string> mixed_records(records.begin(), records.end() - 1);
    mixed_records.push_back(record(0x10, "S"));
    cases.push_back({"99 parameters and a switch", lines(mixed), summary("A", 100, 0), 0,
                     block("A", mixed_records)});
    // T begins no earlier name, neither a parameter's nor S, so there is no conflict and the limit
    // alone stops the line.
    mixed.push_back("/T");
    cases.push_back({"a second switch after them", lines(mixed),
                     "?Too many parameters/switches at line 102\n", 1, ""});

    // A refused name never reaches the record count.
    mixed.back() = "/S";
    // Differs from the case before just in its last line. S is both a repeated name and a 101st
    // record, and the message shows which test runs first.
    cases.push_back({"the conflict is found first", lines(mixed),
                     "?Conflicting switch with S defined previously at line 102\n", 1, ""});
    return source_cases(std::move(cases));
}

INSTANTIATE_TEST_SUITE_P(AHundredRecordsAtMost, CompilerParameters,
                         testing::ValuesIn(hundred_record_cases()), row_name);

// Every switch starts from 0x10. NEGATABLE adds 0x01, VALUE adds 0x02, and REQUIRED turns that
// 0x02 into 0x04. A bare DEFAULT adds 0x20, one with a text adds 0x40. So /MODE with NEGATABLE,
// VALUE, REQUIRED and DEFAULT is 0x10 + 0x01 + 0x04 + 0x20 = 0x35. A bare DEFAULT may stand on
// either side of REQUIRED. A name of 17 characters is accepted, but its record keeps the first 16.
// Records follow the order of the lines and aren't sorted: B comes before A.
INSTANTIATE_TEST_SUITE_P(Records, CompilerSwitches, testing::ValuesIn(line_cases({
        {"/V", "", 0, {record(0x10, "V")}},
        {"/V;NEGATABLE", "", 0, {record(0x11, "V")}},
        {"/V;VALUE", "", 0, {record(0x12, "V")}},
        {"/V;VALUE;REQUIRED", "", 0, {record(0x14, "V")}},
        {"/V;VALUE;REQUIRED;PROMPT=\"Value\"", "", 0, {record(0x14, "V", "Value")}},
        {"/V;VALUE;REQUIRED;PROMPT=\"A\";PROMPT=\"B\"", "", 0, {record(0x14, "V", "B")}},
        {"/V;VALUE;REQUIRED;PROMPT=\"A longer prompt first\";PROMPT=\"B\"", "", 0,
         {record(0x14, "V", "B")}},
        {"/V;DEFAULT", "", 0, {record(0x30, "V")}},
        {"/V;DEFAULTS", "", 0, {record(0x30, "V")}},
        {"/V;VALUE;REQUIRED;DEFAULT", "", 0, {record(0x34, "V")}},
        {"/V;VALUE;DEFAULT;REQUIRED", "", 0, {record(0x34, "V")}},
        {"/V;DEFAULT=\"x\"", "", 0, {record(0x50, "V", "~", "x")}},
        {"/LEVEL;VALUE;DEFAULT=\"3\"", "", 0, {record(0x52, "LEVEL", "~", "3")}},
        {"/MODE;NEGATABLE;VALUE;REQUIRED;DEFAULT", "", 0, {record(0x35, "MODE")}},
        {"/ verbose ; negatable ; default = \"a Quiet!one\"", "", 0,
         {record(0x51, "VERBOSE", "~", "a Quiet!one")}},
        {"/NOISE", "", 0, {record(0x10, "NOISE")}},
        {"/x=y\"q\"", "", 0, {record(0x10, "X=Y\"q\"")}},
        {"/;V;;NEGATABLE;", "", 0, {record(0x11, "V")}},
        {"/ABCDEFGHIJKLMNO", "", 0, {record(0x10, "ABCDEFGHIJKLMNO")}},
        // 16 and 17 characters fill the name field without a NUL; prompt and
        // default keep their own bytes.
        {"/ABCDEFGHIJKLMNOP;VALUE;REQUIRED;PROMPT=\"p\";DEFAULT", "", 0,
         {record(0x34, "ABCDEFGHIJKLMNOP", "p")}},
        {"/ABCDEFGHIJKLMNOPQ;DEFAULT=\"d\"", "", 0, {record(0x50, "ABCDEFGHIJKLMNOP", "~", "d")}},
        {"/V;DEFAULT=\"" + d79 + "\"", "", 0, {record(0x50, "V", "~", d79)}, "Default79Quoted"},
        {"/V;VALUE;REQUIRED;PROMPT=\"" + p50, "", 0, {record(0x14, "V", p50)},
         "Prompt50Unclosed"},
    }, {
        {"parameters, then switches in line order",
         lines({":DEMO", "$P1", "$P2;REQUIRED", "$P3", "/B", "/A;NEGATABLE"}),
         summary("DEMO", 5, 0), 0,
         block("DEMO", {record(0x00, "P1"), record(0x08, "P2"), record(0x00, "P3"),
                        record(0x10, "B"), record(0x11, "A")})},
})), row_name);

// As with parameters, unknown words let the line go on and other keyword errors end it:
// VALUE=1;NEGATABLE still gives 0x11, while VALUE after a repeated NEGATABLE is lost. A name of no
// characters or of more than 17 leaves no record, and its length is tested before the open
// function, so it isn't fatal even outside one. Since nothing was recorded, $P2 is still the next
// valid parameter after such a line.
INSTANTIATE_TEST_SUITE_P(RefusedKeywordsAreCounted, CompilerSwitches, testing::ValuesIn(line_cases({
        {"/V;VALUE;VALUE", "?Repeated VALUE keyword at line 2\n", 1, {record(0x12, "V")}},
        {"/V;VALUE;REQUIRED;VALUE", "?Repeated VALUE keyword at line 2\n", 1,
         {record(0x14, "V")}},
        {"/V;VALUE;REQUIRED;REQUIRED", "?Repeated REQUIRED keyword at line 2\n", 1,
         {record(0x14, "V")}},
        {"/V;VALUE;PROMPT=\"Value\"",
         "?PROMPT specification must follow REQUIRED keyword, line 2\n", 1, {record(0x12, "V")}},
        {"/V;PROMPT=\"Value\"", "?PROMPT specification must follow REQUIRED keyword, line 2\n",
         1, {record(0x10, "V")}},
        {"/V;DEFAULT;DEFAULT=\"x\"", "?Repeated DEFAULT keyword at line 2\n", 1,
         {record(0x30, "V")}},
        {"/V;VALUE;REQUIRED;DEFAULT=\"x\"",
         "?Required value switches cannot have default values, line 2\n", 1, {record(0x14, "V")}},
        {"/V;VALUE;DEFAULT=\"x\";REQUIRED",
         "?REQUIRED keyword cannot apply with default value, line 2\n", 1,
         {record(0x52, "V", "~", "x")}},
        {"/V;DEFAULT=\"x\";REQUIRED",
         "?REQUIRED keyword cannot apply with default value, line 2\n", 1,
         {record(0x50, "V", "~", "x")}},
        {"/V;DEFAULT=x", "?DEFAULT keyword introduces invalid default string, line 2\n", 1,
         {record(0x10, "V")}},
        {"/V;DEFAULT=", "?DEFAULT keyword introduces invalid default string, line 2\n", 1,
         {record(0x10, "V")}},
        {"/V;DEFAULT=\"", "?Default string of invalid length, line 2\n", 1, {record(0x10, "V")}},
        {"/V;VALUE=1;NEGATABLE", "?Syntax error at [VALUE=1], line 2\n", 1, {record(0x11, "V")}},
        {"/V;NEGATABLE=YES;VALUE", "?Syntax error at [NEGATABLE=YES], line 2\n", 1,
         {record(0x12, "V")}},
        {"/V;NEGATABLE;NEGATABLE;VALUE", "?Repeated NEGATABLE keyword at line 2\n", 1,
         {record(0x11, "V")}},
        {"/V;VALUE;REQUIRED;PROMPT", "?PROMPT keyword must supply prompt string, line 2\n", 1,
         {record(0x14, "V")}},
        {"/V;VALUE;REQUIRED;PROMPT=x",
         "?PROMPT keyword introduces invalid prompt string, line 2\n", 1, {record(0x14, "V")}},
        {"/V;VALUE;REQUIRED;PROMPT=\"", "?Prompt string of invalid length, line 2\n", 1,
         {record(0x14, "V")}},
        {"/V;FOO;BAR", "?Syntax error at [FOO], line 2\n?Syntax error at [BAR], line 2\n", 2,
         {record(0x10, "V")}},
        {"/ABCDEFGHIJKLMNOPQR", "?Switch name 'ABCDEFGHIJKLMNOPQR' is of illegal length, line 2\n",
         1, {}},
        {"/", "?Switch name '' is of illegal length, line 2\n", 1, {}},
        {"/;;", "?Switch name '' is of illegal length, line 2\n", 1, {}},
        {"/V;DEFAULT=\"" + d80 + "\"", "?Default string of invalid length, line 2\n", 1,
         {record(0x10, "V")}, "Default80Quoted"},
        {"/V;VALUE;REQUIRED;PROMPT=\"" + p50 + "\"", "?Prompt string of invalid length, line 2\n",
         1, {record(0x14, "V")}, "Prompt50Quoted"},
    }, {
        {"a refused name leaves parameters open",
         lines({":A", "$P1", "/ABCDEFGHIJKLMNOPQR", "$P2"}),
         "?Switch name 'ABCDEFGHIJKLMNOPQR' is of illegal length, line 3\n" + summary("A", 2, 1),
         0, block("A", {record(0x00, "P1"), record(0x00, "P2")})},
        {"a refused name outside a function is not fatal",
         lines({"/", "/ABCDEFGHIJKLMNOPQR", ":A"}),
         "?Switch name '' is of illegal length, line 1\n"
         "?Switch name 'ABCDEFGHIJKLMNOPQR' is of illegal length, line 2\n" + summary("A", 0, 0),
         0, block("A", {})},
})), row_name);

// A new switch conflicts when its name equals an earlier name of the same function, a parameter's
// included, or is the beginning of one. The first match in record order is named: AB meets ABC
// before ABD. Names are compared over the 16 characters a record keeps, so a 17-character name
// conflicts with its own first 16. REQUIRED without an earlier VALUE is fatal too, but after a
// default text it is a counted error, as the table above shows. The function open at that moment
// is lost; earlier blocks stay.
INSTANTIATE_TEST_SUITE_P(FatalErrors, CompilerSwitches, testing::ValuesIn(source_cases({
        {"REQUIRED before VALUE", lines({":A", "/V;REQUIRED;VALUE"}),
         "?REQUIRED keyword applies to switches with values, line 2\n", 1, ""},
        {"before the first header", lines({"/X"}),
         "?Switch definition outside function body at line 1\n", 1, ""},
        {"after (END)", lines({":A", "/X", ":(END)", "/X"}),
         summary("A", 1, 0) + "?Switch definition outside function body at line 4\n", 1,
         block("A", {record(0x10, "X")})},
        {"a prefix of a parameter", lines({":A", "$P1", "/P"}),
         "?Conflicting switch with P1 defined previously at line 3\n", 1, ""},
        {"a parameter's name", lines({":A", "$P1", "/P1"}),
         "?Conflicting switch with P1 defined previously at line 3\n", 1, ""},
        {"a prefix of an earlier switch", lines({":A", "/OUTPUT", "/OUT"}),
         "?Conflicting switch with OUTPUT defined previously at line 3\n", 1, ""},
        {"the same name twice", lines({":A", "/V", "/V"}),
         "?Conflicting switch with V defined previously at line 3\n", 1, ""},
        {"the first conflicting record is named", lines({":A", "/ABC", "/ABD", "/AB"}),
         "?Conflicting switch with ABC defined previously at line 4\n", 1, ""},
        {"a later one of names alike", lines({":A", "$P1", "/AX", "/AY", "/AZ", "/AY"}),
         "?Conflicting switch with AY defined previously at line 6\n", 1, ""},
        {"only the open function's names", lines({":A", "/XA", "/XB", ":B", "/XC", "/X"}),
         summary("A", 2, 0) + "?Conflicting switch with XC defined previously at line 6\n", 1,
         block("A", {record(0x10, "XA"), record(0x10, "XB")})},
        {"the same 17 characters twice",
         lines({":A", "/ABCDEFGHIJKLMNOPQ", "/ABCDEFGHIJKLMNOPQ"}),
         "?Conflicting switch with ABCDEFGHIJKLMNOP defined previously at line 3\n", 1, ""},
        {"17 characters after 16 of them",
         lines({":A", "/ABCDEFGHIJKLMNOP", "/ABCDEFGHIJKLMNOPQ"}),
         "?Conflicting switch with ABCDEFGHIJKLMNOP defined previously at line 3\n", 1, ""},
        {"a prefix of a 17-character name",
         lines({":A", "/ABCDEFGHIJKLMNOPQ", "/ABCDEFGHIJKLMNO"}),
         "?Conflicting switch with ABCDEFGHIJKLMNOP defined previously at line 3\n", 1, ""},
        {"blocks written before stay", lines({":A", "/X", ":B", "/Y;REQUIRED"}),
         summary("A", 1, 0) + "?REQUIRED keyword applies to switches with values, line 4\n", 1,
         block("A", {record(0x10, "X")})},
})), row_name);

// The other side of the conflict rule, which works in one direction: /OUTPUT may follow /OUT,
// though /OUT after /OUTPUT ends the run. A 16th character still tells names apart, where a 17th
// doesn't. Each header starts with no names taken. Quoted letters keep their case, so "ab" and
// "AB" are two names; without the quotes both would be raised to AB and conflict.
INSTANTIATE_TEST_SUITE_P(NamesThatDoNotConflict, CompilerSwitches, testing::ValuesIn(source_cases({
        {"longer than a parameter's name", lines({":A", "$P1", "/P12", "/PX"}),
         summary("A", 3, 0), 0,
         block("A", {record(0x00, "P1"), record(0x10, "P12"), record(0x10, "PX")})},
        {"an earlier name that is a prefix", lines({":A", "/OUT", "/OUTPUT"}),
         summary("A", 2, 0), 0, block("A", {record(0x10, "OUT"), record(0x10, "OUTPUT")})},
        {"16 characters extending 15", lines({":A", "/ABCDEFGHIJKLMNO", "/ABCDEFGHIJKLMNOP"}),
         summary("A", 2, 0), 0,
         block("A", {record(0x10, "ABCDEFGHIJKLMNO"), record(0x10, "ABCDEFGHIJKLMNOP")})},
        {"the names of another function", lines({":A", "/X", ":B", "/X"}),
         summary("A", 1, 0) + summary("B", 1, 0), 0,
         block("A", {record(0x10, "X")}) + block("B", {record(0x10, "X")})},
        {"letter case inside quotes counts", lines({":A", "/\"ab\"", "/\"AB\""}),
         summary("A", 2, 0), 0, block("A", {record(0x10, "\"ab\""), record(0x10, "\"AB\"")})},
})), row_name);

}  // namespace
