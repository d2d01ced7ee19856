// vsldump_test.cpp - vsldump prints definition source that vsdc compiles
// back to the same blocks, with comments on what users can type.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;

namespace {

// Compile source as NAME.VSD in dir; the library file's bytes.
std::string compile(const std::string &dir, const std::string &name, const std::string &source,
                    std::string *diagnostics = nullptr)
{
    // A status of 0 is expected even for sources with refused keywords, which also pass through
    // here; whether the compiler complained shows only in its output. The check cannot be an
    // ASSERT, because those need a function that returns void.
    Compiled c = compile_in(dir, name, source);
    EXPECT_EQ(c.run.status, 0) << c.run.out;
    if (diagnostics != nullptr)
        *diagnostics = c.run.out;
    return c.library;
}

// Everything after the signature, which the library must have.
std::string blocks(const std::string &library)
{
    EXPECT_NE(library.find('\x1A'), std::string::npos);
    return after_signature(library);
}

RunResult dump(const std::string &source)
{
    // Each call works in its own temporary directory, so dumps cannot pick up each other's
    // ORIG.VSL. The caller gets output and status unchecked.
    std::string dir = make_temp_dir();
    compile(dir, "ORIG", source);
    return run_program(VSLDUMP_PATH, {"ORIG.VSL"}, "", dir);
}

// Compile, dump, compile the dump: the blocks must be the same, and the
// dump must compile without a diagnostic.
void expect_round_trip(const std::string &source, const std::string &label)
{
    // Puts the label into each failure below, as many sources share these checks.
    SCOPED_TRACE(label);
    std::string dir = make_temp_dir();
    std::string original = compile(dir, "ORIG", source);
    RunResult d = run_program(VSLDUMP_PATH, {"ORIG.VSL"}, "", dir);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next source.
    ASSERT_EQ(d.status, 0) << d.out;
    std::string diagnostics;
    // The dump is compiled under a second name, so the original library stays as it was for the
    // comparison.
    std::string again = compile(dir, "AGAIN", d.out, &diagnostics);
    EXPECT_EQ(diagnostics, "") << "dump:\n" << d.out;
    EXPECT_EQ(blocks(again), blocks(original)) << "dump:\n" << d.out;
    EXPECT_GT(original.size(), 0u);
}

std::string repeat(char c, size_t n)
{
    return std::string(n, c);
}

// A line of exactly 131 characters, the most the compiler reads as one:
// head, then filler characters, then tail.
std::string full_line(const std::string &head, char filler, const std::string &tail = "")
{
    // The line feed is not counted in the 131. Head and tail together must not be longer than
    // that, or the unsigned subtraction wraps to a huge count.
    return head + repeat(filler, 131 - head.size() - tail.size()) + tail + "\n";
}

// A record holds "~" for a missing text, so texts that are "~" or start with it get rows of their
// own. P10 and P11 give a text twice, the longer one first, so that remains of the first would
// show in the blocks. P12 holds the byte that also ends the signature, and P13 has an open quote
// before a carriage return.
TEST(VsldumpRoundTrip, ParameterKeywords)
{
    expect_round_trip(":PARAMS\n"
                      "$P1\n"
                      "$p2 ; required\n"
                      "$P3;REQUIRED;PROMPT=\"Third one\"\n"
                      "$P4;DEFAULT=\"Four, 4 ! not a comment\"\n"
                      "$P5;DEFAULT=\"~x\";REQUIRED;PROMPT=\"p\"\n"
                      "$P6;DEFAULT=\"~\";REQUIRED\n"
                      "$P7;DEFAULT=\"~y\"\n"
                      "$P8;REQUIRED;PROMPT=\"\"\n"
                      "$P9;REQUIRED;PROMPT=\"~\"\n"
                      "$P10;REQUIRED;PROMPT=\"a first, long prompt\";PROMPT=\"b\"\n"
                      "$P11;DEFAULT=\"~an older, longer text\";DEFAULT=\"n\"\n"
                      "$P12;DEFAULT=\"tab\there, \xE9 and \x1A\"\n"
                      "$P13;DEFAULT=\"unclosed, case Kept\r\n"
                      "$P14;REQUIRED;PROMPTER=\"Name\"X\n",
                      "parameters");
}

TEST(VsldumpRoundTrip, SwitchKeywordCombinations)
{
    // Every combination in keyword order; the refused ones leave records
    // as far as their line got.
    std::string source = ":SWITCHES\n$P1\n";
    int n = 0;
    // The loops give 2 * 3 * 3 * 2 = 36 lines, named X00 to X35. The running number keeps the
    // names distinct, as a repeated switch would be refused for its name and not for its keywords.
    for (const char *negatable : {"", ";NEGATABLE"})
        for (const char *value : {"", ";VALUE", ";VALUE;REQUIRED"})
            for (const char *default_text : {"", ";DEFAULT", ";DEFAULT=\"d e\""})
                for (const char *prompt : {"", ";PROMPT=\"Pr ompt\""}) {
                    char name[16];
                    std::snprintf(name, sizeof name, "/X%02d", n++);
                    source += std::string(name) + negatable + value + default_text + prompt + "\n";
                }
    // Two orders that the loops cannot produce: DEFAULT before REQUIRED, and DEFAULT before VALUE.
    source += "/DON;VALUE;DEFAULT;REQUIRED\n"
              "/DSTR;DEFAULT=\"str\";VALUE\n";
    expect_round_trip(source, "switches");
}

// A refused line may still leave a record with the keywords read before the error. The dump cannot
// repeat the faulty line, since its own source must compile without a diagnostic; it has to find a
// correct line that gives the same record.
TEST(VsldumpRoundTrip, RecordsOfRefusedKeywords)
{
    expect_round_trip(":PARTIAL\n"
                      "$P1;PROMPT=\"x\";REQUIRED\n"
                      "$P2;REQUIRED;DEFAULT=\"a\"\n"
                      "$P3;DEFAULT;REQUIRED\n"
                      "$P4;FOO;REQUIRED;PROMPT=x\n"
                      "$P5;DEFAULT=\"a\";REQUIRED\n"
                      "$P6;REQUIRED;PROMPT=\"ok\";PROMPT=\"\n"
                      "$P7;DEFAULT=\"a;b\"\n"
                      "/E1;VALUE;REQUIRED;DEFAULT=\"x\";NEGATABLE\n"
                      "/E2;NEGATABLE;FOO;VALUE;VALUE;DEFAULT\n"
                      "/E3;VALUE;PROMPT=\"x\";REQUIRED\n"
                      "/E4;DEFAULT=x;VALUE\n"
                      "/E5;VALUE;REQUIRED;PROMPT=\"ok\";PROMPT=x;NEGATABLE\n"
                      "/E6;VALUE;DEFAULT=\"x\";REQUIRED;NEGATABLE\n"
                      "/E7;NEGATABLE;NEGATABLE;VALUE\n"
                      "/THIS-NAME-IS-TOO-LONG;NEGATABLE\n"
                      "not a line of any kind\n"
                      ":(END)\n"
                      ":(END)\n",
                      "partial");
}

// Letters outside quotes are turned into upper case, so the dump must restore the quoting. A name
// with a single quote leaves it open over the keywords. In the Q row the quote after DEFAULT
// closes it and the one after "=" opens a new one, which keeps the text in lower case. In the S
// row the quote after "=" closes the name's quote instead, so PLAIN stands outside quotes.
TEST(VsldumpRoundTrip, QuotedNames)
{
    expect_round_trip(":\"fn\"\n"
                      "/\"ab\";NEGATABLE\n"
                      "/\"AB\"\n"
                      "/\"a!b c\";VALUE;DEFAULT=\"Text\"\n"
                      ":A\"b\n"                                 // odd: the quote stays open
                      "/Q\"ODD;NEGATABLE;VALUE;DEFAULT\"=\"lower, blank\"\n"
                      "/R\"ODD;VALUE;REQUIRED;PROMPT\"=\"Lower case\"\n"
                      "/S\"ODD;VALUE;DEFAULT=\"PLAIN\"\n"
                      "/T\"x\"y\"z;DEFAULT\"=\"x y\"\n"
                      "/U\"q\r\n"
                      "/A=B;VALUE\n"
                      "/A/B\n"
                      ":\"a b\"\n"
                      ":A;B\"\n"
                      ":(END)X\n",
                      "quoted");
}

TEST(VsldumpRoundTrip, TextsOfTheLongestLengths)
{
    // A prompt of 50 characters fills its 51-byte field up to the NUL, and a default text of 80
    // fills its 81 bytes. Below, the texts of full length leave the closing quote off, and those
    // one character shorter have it.
    std::string p49 = repeat('p', 49), p50 = repeat('P', 50);
    std::string d79 = repeat('d', 79), d80 = repeat('D', 80);
    expect_round_trip(":LIMITS\n"
                      "$P1;REQUIRED;PROMPT=\"" + p49 + "\"\n"
                      "$P2;REQUIRED;PROMPT=\"" + p50 + "\n"
                      "$P3;DEFAULT=\"" + d79 + "\"\n"
                      "$P4;DEFAULT=\"" + d80 + "\n"
                      "$P5;DEFAULT=\"~" + repeat('d', 78) + "\";REQUIRED\n"
                      "/A;NEGATABLE;VALUE;REQUIRED;DEFAULT;PROMPT=\"" + p49 + "\"\n"
                      "/B;NEGATABLE;VALUE;REQUIRED;DEFAULT;PROMPT=\"" + p50 + "\n"
                      "/C;NEGATABLE;VALUE;DEFAULT=\"" + d79 + "\"\n"
                      "/D;NEGATABLE;VALUE;DEFAULT=\"" + d80 + "\n"
                      "/E\"ODD_EVEN_LONG;NEGATABLE;VALUE;DEFAULT\"=\"" + repeat('e', 80) + "\n"
                      "/F\"ODD_EVEN_LON;NEGATABLE;VALUE;REQUIRED;DEFAULT;PROMPT\"=\"" + repeat('f', 50) + "\n",
                      "limits");
}

// One source per row that must dump and compile back to the same blocks.
struct SourceRow {
    // Serves both as the name of the test case and as the trace label of the round trip.
    std::string name;
    std::string source;
};

// GoogleTest would otherwise print the struct as raw bytes in its messages.
void PrintTo(const SourceRow &c, std::ostream *os)
{
    *os << c.name;
}

// Two instantiations feed this suite, the longest lines and the shipped examples; a new source
// needs only another row.
class VsldumpRoundTripOf : public testing::TestWithParam<SourceRow> {};

TEST_P(VsldumpRoundTripOf, SameBlocks)
{
    expect_round_trip(GetParam().source, GetParam().name);
}

// Two texts on a parameter line of 131 characters, each text with or
// without its closing quote; the prompt plain or with lower case.
std::vector<SourceRow> longest_line_cases()
{
    // The filler takes what the rest of the line leaves. In the first row "$P1;DEFAULT=" with its
    // quote and "~" takes 14 characters, the d's 78 and the text up to the prompt 18, which leaves
    // 21 for the prompt. With 49 d's exactly 50 remain, the longest prompt. Where the default's
    // quote is left open, the one after "PROMPT=" closes it, so the prompt stands outside quotes
    // and is in capitals; a further quote after PROMPT allows lower case again.
    const std::pair<const char *, std::string> rows[] = {
        {"Default78Unclosed_PromptUnclosed",
         full_line("$P1;DEFAULT=\"~" + repeat('d', 78) + ";REQUIRED;PROMPT=\"", 'P')},
        {"Default79Unclosed_PromptUnclosed",
         full_line("$P1;DEFAULT=\"~" + repeat('d', 79) + ";REQUIRED;PROMPT=\"", 'P')},
        {"Default78Quoted_LowerCasePrompt",
         full_line("$P1;DEFAULT=\"~" + repeat('d', 78) + "\";REQUIRED;PROMPT=\"", 'p')},
        {"Default79Unclosed_QuotedKeyword",
         full_line("$P1;DEFAULT=\"~" + repeat('d', 79) + ";REQUIRED;PROMPT\"=\"", 'p')},
        {"Default70Quoted_PromptQuoted",
         full_line("$P1;DEFAULT=\"~" + repeat('d', 70) + "\";REQUIRED;PROMPT=\"", 'p', "\"")},
        {"Default49Unclosed_PromptUnclosed",
         full_line("$P1;DEFAULT=\"~" + repeat('d', 49) + ";REQUIRED;PROMPT=\"", 'P')},
        {"ShortDefault_EmptyPrompt", "$P1;DEFAULT=\"~d;REQUIRED;PROMPT=\"\"\n"},
        {"ShortDefault_QuotedKeyword", "$P1;DEFAULT=\"~d;REQUIRED;PROMPT\"=\"a b\n"},
    };
    std::vector<SourceRow> cases;
    for (const auto &[name, line] : rows)
        cases.push_back({name, ":F\n" + line + ":(END)\n"});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(LinesOfTheLongestLength, VsldumpRoundTripOf,
                         testing::ValuesIn(longest_line_cases()), row_name);

TEST(VsldumpRoundTrip, LinesOfTheLongestLengthAfterManyParameters)
{
    // The same with P10 and P100, two characters less and one more.
    std::string head = ":G\n";
    // Parameters must come in order from P1 on, so P10 needs these nine lines before it.
    for (int i = 1; i <= 9; ++i)
        head += "$P" + std::to_string(i) + "\n";
    // "$P10" is one character longer than "$P1" and the text one shorter than 78, so 21 characters
    // are again left for the prompt.
    expect_round_trip(head + full_line("$P10;DEFAULT=\"~" + repeat('d', 77) + ";REQUIRED;PROMPT=\"", 'P'),
                      "P10");
    for (int i = 10; i <= 99; ++i)
        head += "$P" + std::to_string(i) + "\n";
    // Here "$P100" and 78 d's leave 19 characters for the prompt.
    expect_round_trip(head + full_line("$P100;DEFAULT=\"~" + repeat('d', 78) + ";REQUIRED;PROMPT=\"", 'P'),
                      "P100");

    // A longer line is read as several: here the second piece is a switch line.
    expect_round_trip(":SPLIT\n$P1" + repeat(' ', 128) + "/NEXT;NEGATABLE\n", "split");
}

TEST(VsldumpRoundTrip, NamesFunctionsAndCounts)
{
    std::string hundred = ":HUNDRED\n";
    // Every third parameter is required, so a record written or read out of turn changes the flags
    // and not only the names.
    for (int i = 1; i <= 100; ++i)
        hundred += "$P" + std::to_string(i) + (i % 3 == 0 ? ";REQUIRED" : "") + "\n";
    std::string with_switch = ":MIXED\n";
    // 99 parameters and one switch again make a hundred records, this time with the last of the
    // other kind.
    for (int i = 1; i <= 99; ++i)
        with_switch += "$P" + std::to_string(i) + "\n";
    with_switch += "/LAST\n";
    expect_round_trip(hundred + with_switch, "hundred records");
    // A record has 16 bytes for a switch name, so a 17th character is dropped; the rows put a
    // letter or a quote on either side of that cut. ABCDEFGH fills the 9-byte function name up to
    // its NUL. Two functions called SAME must both survive, in order, and EMPTY gives a block
    // without records.
    expect_round_trip(":NAMES\n"
                      "/SIXTEENCHARSXXXX;NEGATABLE\n"
                      "/SEVENTEENCHARSXXX;VALUE\n"
                      "/EIGHTEENCHARSXXX\"\n"                  // 17th character a quote
                      "/FIFTEENCHARSXXX\"Y;VALUE;DEFAULT=\"x\"\n"   // cut after a quote
                      ":SAME\n/A\n"
                      ":SAME\n/B;NEGATABLE\n"
                      ":EMPTY\n"
                      ":(END)\n"
                      ":ABCDEFGH\n"
                      ":AB\n"
                      "$P1\n",
                      "names");
    // A library without functions is valid: nothing follows the signature, and the dump is empty
    // source that compiles again.
    expect_round_trip("! nothing but a comment\n", "no function");
    expect_round_trip("", "empty source");
}

// The definitions shipped as examples.
std::vector<SourceRow> example_cases()
{
    std::vector<SourceRow> cases;
    // GoogleTest allows only letters, digits and underscores in the name of a test case, so a file
    // name with its dot cannot be used as it stands.
    for (const char *name : {"DEMO.VSD", "TOOLBOX.VSD"})
        cases.push_back(
            {name_from(name), read_file(std::string(VOSKAR_SOURCE_DIR) + "/examples/" + name)});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(ShippedExamples, VsldumpRoundTripOf, testing::ValuesIn(example_cases()),
                         row_name);

TEST(VsldumpOutput, Demo)
{
    // The source leaves out the last ":(END)" and writes one function name in lower case. The dump
    // closes each function itself, prints the name as stored, in capitals, and puts an empty line
    // between functions but none after the last.
    RunResult r = dump(":DEMO\n$P1;REQUIRED;PROMPT=\"Filename\"\n/VERBOSE;NEGATABLE\n:(END)\n"
                       ":two\n$P1;DEFAULT=\"a b\"\n:(END)\n:NONE\n");
    EXPECT_EQ(r.out, ":DEMO\n"
                     "$P1;REQUIRED;PROMPT=\"Filename\"\n"
                     "/VERBOSE;NEGATABLE  ! /V selects it, /NOV negates it\n"
                     ":(END)\n"
                     "\n"
                     ":TWO\n"
                     "$P1;DEFAULT=\"a b\"\n"
                     ":(END)\n"
                     "\n"
                     ":NONE\n"
                     ":(END)\n");
    EXPECT_EQ(r.status, 0);
}

// The comment on each switch line: what users can type to select it. Each
// row is the lines of a function F and what the dump prints for them.
struct CommentCase {
    std::string lines;
    std::string expected;
    // The rows leave this empty; the call to named() below is given the lines to make a name from.
    std::string name = {};
};

// Shows the source lines instead of the name, as they tell more in a failure.
void PrintTo(const CommentCase &c, std::ostream *os)
{
    *os << c.lines;
}

class VsldumpComments : public testing::TestWithParam<CommentCase> {};

TEST_P(VsldumpComments, SwitchLines)
{
    const CommentCase &c = GetParam();
    // The dump is compared as a whole, so a warning or an extra line anywhere also fails the row.
    RunResult r = dump(":F\n" + c.lines + "\n");
    EXPECT_EQ(r.out, ":F\n" + c.expected + ":(END)\n");
    EXPECT_EQ(r.status, 0);
}

// A switch is selected by a prefix that no other switch shares, and a full name gets no
// preference: all of LIST also begins LISTALL, so only LISTALL can be reached, from /LISTA on. A
// typed name that starts with NO is read as a negation, so NOISE is lost once NAME makes /N
// ambiguous. Negating it takes NO before its shortest clear prefix, here NO as well, hence /NONO.
// In the last row the comment stands above its line, because after the open quote a "!" would
// belong to the name.
INSTANTIATE_TEST_SUITE_P(
    AbbreviationComments, VsldumpComments,
    testing::ValuesIn(named(std::vector<CommentCase>{
        {"/VERBOSE;NEGATABLE", "/VERBOSE;NEGATABLE  ! /V selects it, /NOV negates it\n"},
        {"/LIST\n/LISTALL",
         "/LIST  ! never selected: every abbreviation of it also abbreviates LISTALL\n"
         "/LISTALL  ! /LISTA selects it\n"},
        {"/NOISE", "/NOISE  ! /N selects it\n"},
        {"/NOISE;NEGATABLE\n/NAME",
         "/NOISE;NEGATABLE  ! never selected: a typed NOISE is the negation of ISE, "
         "/NONO negates it\n"
         "/NAME  ! /NA selects it\n"},
        {"/NOTIFY;NEGATABLE", "/NOTIFY;NEGATABLE  ! /N selects it, /NON negates it\n"},
        {"/NOTIFY\n/NORM",
         "/NOTIFY  ! never selected: a typed NOTIFY is the negation of TIFY\n"
         "/NORM  ! never selected: a typed NORM is the negation of RM\n"},
        {"/NO;NEGATABLE\n/NAME",
         "/NO;NEGATABLE  ! never selected: a typed NO alone is an invalid switch, "
         "/NONO negates it\n"
         "/NAME  ! /NA selects it\n"},
        {"/\"ab\"\n/\"AB\"\n/\"x\"",
         "/\"ab\"  ! never selected: every abbreviation of it also abbreviates \"AB\"\n"
         "/\"AB\"  ! never selected: every abbreviation of it also abbreviates \"ab\"\n"
         "/\"x\"  ! /\"x selects it\n"},
        {"/A\n/A=B;VALUE\n/A/B",
         "/A  ! never selected: every abbreviation of it also abbreviates A=B\n"
         "/A=B;VALUE  ! never selected: its name holds \"/\" or \"=\" where it becomes "
         "unambiguous\n"
         "/A/B  ! never selected: its name holds \"/\" or \"=\" where it becomes "
         "unambiguous\n"},
        {"/OUT;NEGATABLE;VALUE;REQUIRED\n/OUTPUT\n/OX",
         "/OUT;NEGATABLE;VALUE;REQUIRED  ! never selected: every abbreviation of it also "
         "abbreviates OUTPUT\n"
         "/OUTPUT  ! /OUTP selects it\n"
         "/OX  ! /OX selects it\n"},
        // Parameters are never matched by a switch; an open quote keeps the
        // comment off the line.
        {"$P1\n/P1X;NEGATABLE\n/Q\"R",
         "$P1\n/P1X;NEGATABLE  ! /P selects it, /NOP negates it\n! /Q selects it\n/Q\"R\n"},
    },
    [](const CommentCase &c) { return c.lines; })),
    row_name);

// A library compiled by vsdc, its bytes changed: the message alone, status 1.
struct DamageCase {
    std::string name;
    // A plain function pointer, which the lambdas in the rows convert to because they capture
    // nothing.
    std::string (*change)(const std::string &good);
    std::string message;
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

class VsldumpDamaged : public testing::TestWithParam<DamageCase> {};

TEST_P(VsldumpDamaged, OnlyTheMessage)
{
    const DamageCase &c = GetParam();
    std::string dir = make_temp_dir();
    // Two functions with one record each, so that a dump which printed A before it noticed damage
    // at the end of B would fail the comparison with the bare message.
    std::string good = compile(dir, "GOOD", ":A\n$P1\n:B\n/X\n");
    write_file(dir + "/LIB.VSL", c.change(good));
    RunResult r = run_program(VSLDUMP_PATH, {"LIB.VSL"}, "", dir);
    EXPECT_EQ(r.out, c.message);
    EXPECT_EQ(r.status, 1);
}

// Damage behind an intact signature gives VSK04; a file whose signature does not match, an empty
// one included, gives VSK02.
INSTANTIATE_TEST_SUITE_P(
    DamagedFile, VsldumpDamaged,
    testing::Values(
        DamageCase{"ByteAfterTheLastBlock", [](const std::string &good) { return good + "X"; },
                   "?VSK04: Library file 'LIB.VSL' is damaged\n"},
        DamageCase{"LastByteMissing",
                   [](const std::string &good) { return good.substr(0, good.size() - 1); },
                   "?VSK04: Library file 'LIB.VSL' is damaged\n"},
        DamageCase{"NoLineFeedBefore1A",
                   [](const std::string &good) {
                       // Drops the byte before 0x1A, the line feed, and puts the marker and the
                       // blocks back unchanged, so the signature is the only thing wrong.
                       return good.substr(0, good.find('\x1A') - 1) + "\x1A" + blocks(good);
                   },
                   "?VSK02: File 'LIB.VSL' is not a library file\n"},
        DamageCase{"Empty", [](const std::string &) { return std::string(); },
                   "?VSK02: File 'LIB.VSL' is not a library file\n"}),
    row_name);

TEST(VsldumpOutput, FilesFoundOrNot)
{
    std::string dir = make_temp_dir();
    std::string good = compile(dir, "GOOD", ":A\n$P1\n:B\n/X\n");
    RunResult r = run_program(VSLDUMP_PATH, {"NONE.VSL"}, "", dir);
    EXPECT_EQ(r.out, "?VSK01: Library file 'NONE.VSL' not found\n");
    EXPECT_EQ(r.status, 1);
    // The library was written as GOOD.VSL, so this name is found only if case is ignored, also
    // where the file system tells the two apart.
    r = run_program(VSLDUMP_PATH, {"good.vsl"}, "", dir);
    EXPECT_EQ(r.out, ":A\n$P1\n:(END)\n\n:B\n/X  ! /X selects it\n:(END)\n");
    EXPECT_EQ(r.status, 0);
    // The + 1 keeps the 0x1A, which makes this a complete library with no functions: empty output,
    // but success.
    write_file(dir + "/SIG.VSL", good.substr(0, good.find('\x1A') + 1));
    r = run_program(VSLDUMP_PATH, {"SIG.VSL"}, "", dir);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

// Other than one argument: the usage line, status 1.
struct UsageCase {
    std::string name;
    std::vector<std::string> args;
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class VsldumpUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(VsldumpUsage, UsageLine)
{
    std::string dir = make_temp_dir();
    // The library exists, so with two arguments it is their number that is refused and not a
    // missing file.
    compile(dir, "LIB", ":A\n");
    RunResult r = run_program(VSLDUMP_PATH, GetParam().args, "", dir);
    EXPECT_EQ(r.out, "usage: vsldump LIBRARY\n");
    EXPECT_EQ(r.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Arguments, VsldumpUsage,
                         testing::Values(UsageCase{"None", {}},
                                         UsageCase{"Two", {"LIB.VSL", "LIB.VSL"}}),
                         row_name);

// Records that vsdc never writes still dump, each with its comment.
struct OddRecord {
    std::string name;
    // The raw bytes of one record, put into a block by hand because the compiler would not write
    // them.
    std::string record;
    std::string warning;    // the lines before the function
    std::string lines;
};

void PrintTo(const OddRecord &c, std::ostream *os)
{
    *os << c.name;
}

class VsldumpOddRecord : public testing::TestWithParam<OddRecord> {};

TEST_P(VsldumpOddRecord, Dumped)
{
    const OddRecord &c = GetParam();
    std::string dir = make_temp_dir();
    std::string good = compile(dir, "GOOD", ":A\n/X\n");
    // Takes the signature from a library that vsdc has just written, so the file differs from a
    // real one only in its block.
    std::string head = good.substr(0, good.find('\x1A') + 1);
    write_file(dir + "/ODD.VSL", head + block("F", {c.record}));
    RunResult r = run_program(VSLDUMP_PATH, {"ODD.VSL"}, "", dir);
    EXPECT_EQ(r.out, c.warning + ":F\n" + c.lines + ":(END)\n");
    // The function is still printed, but it does not compile back to the same bytes, hence 2 and
    // not 0.
    EXPECT_EQ(r.status, 2);
}

// Flags 0x0016 have both 0x0002 and 0x0004 set beside the switch bit. The dump can only write
// VALUE for them, which compiles to 0x0012, so the bit 0x0004 is lost and the warning names both
// numbers.
INSTANTIATE_TEST_SUITE_P(
    RecordsNoCompilerWrites, VsldumpOddRecord,
    testing::Values(OddRecord{"EmptySwitchName", record(0x0010, ""),
                              "! warning: record 1 (): its line gives "
                              "\"?Switch name '' is of illegal length\"\n",
                              "/  ! never selected: its name is empty\n"},
                    OddRecord{"ValueMode3", record(0x0016, "M"),
                              "! warning: record 1 (M): its flags 0x0016, which no source line "
                              "gives, compile back as 0x0012\n",
                              "/M;VALUE  ! /M selects it\n"}),
    row_name);

// Output that cannot be written is never reported as success.
struct ToolRun {
    std::string name;
    std::string program;
    // One string, because it is pasted into a shell command; the shell splits it into separate
    // arguments.
    std::string args;
};

void PrintTo(const ToolRun &c, std::ostream *os)
{
    *os << c.name;
}

class LostOutput : public testing::TestWithParam<ToolRun> {};

TEST_P(LostOutput, Fails)
{
    const ToolRun &tool = GetParam();
    std::string dir = make_temp_dir();
    compile(dir, "LIB", ":A\n$P1\n/X\n");
    // /dev/full opens normally and refuses only the writes. Output this short may sit in a buffer
    // until the program ends, so the error can appear as late as the final flush, and the tool
    // must still notice it there.
    RunResult r = run_program("/bin/sh", {"-c", tool.program + " " + tool.args + " >/dev/full"},
                              "", dir);
    EXPECT_EQ(r.status, 1);
    // Standard output is the stream that fails, so the message has to arrive on standard error.
    EXPECT_NE(r.err.find("cannot write standard output"), std::string::npos) << r.err;
}

// The same demand is made of both tools; another one that writes to standard output needs only a
// row with its path and arguments that work with the LIB.VSL compiled above.
INSTANTIATE_TEST_SUITE_P(DevFull, LostOutput,
                         testing::Values(ToolRun{"vsldump", VSLDUMP_PATH, "LIB.VSL"},
                                         ToolRun{"vsltry", VSLTRY_PATH, "LIB.VSL A x"}),
                         row_name);

} // namespace
