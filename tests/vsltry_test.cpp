// vsltry_test.cpp - vsltry over definitions compiled by vsdc, and the
// loader's messages over library files damaged by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "process.h"

namespace {

// A temp directory holding LIB.VSL compiled by vsdc from source.
std::string compiled(const std::string &source)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/LIB.VSD", source);
    RunResult r = run_program(VSDC_PATH, {"LIB"}, "", dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    return dir;
}

RunResult vsltry(const std::string &dir, std::vector<std::string> args,
                 const std::string &input = "")
{
    return run_program(VSLTRY_PATH, args, input, dir);
}

// One function with a record for every way a status comes about.
const char STATUS_SOURCE[] = ":TRY\n"
                             "$P1\n"
                             "$P2;DEFAULT=\"two\"\n"
                             "$P3;REQUIRED;PROMPT=\"Third\"\n"
                             "/FLAG;NEGATABLE\n"
                             "/LIGHT;NEGATABLE;DEFAULT\n"
                             "/MODE;VALUE\n"
                             "/SIZE;NEGATABLE;VALUE;REQUIRED\n"
                             "/TYPE;VALUE;DEFAULT=\"txt\"\n"
                             "/WIDTH;VALUE;REQUIRED;DEFAULT\n";

// The output for STATUS_SOURCE, the lines of some records replaced.
std::string status_lines(const std::map<std::string, std::string> &changed)
{
    static const std::vector<std::pair<std::string, std::string>> initial = {
        {"P1", "ST_ABSENT null"},         {"P2", "ST_DEFAULT_VALUE \"two\""},
        {"P3", "ST_GIVEN \"c\""},         {"FLAG", "ST_ABSENT null"},
        {"LIGHT", "ST_DEFAULT_ON null"},  {"MODE", "ST_ABSENT null"},
        {"SIZE", "ST_ABSENT null"},       {"TYPE", "ST_DEFAULT_VALUE \"txt\""},
        {"WIDTH", "ST_DEFAULT_VALUE null"}};
    std::string out;
    for (const auto &[name, line] : initial) {
        auto it = changed.find(name);
        out += name + " " + (it == changed.end() ? line : it->second) + "\n";
    }
    return out;
}

struct StatusCase {
    std::vector<std::string> args;              // after LIB.VSL TRY
    std::map<std::string, std::string> changed; // records that differ from the initial lines
};

TEST(VsltryStatus, EveryStatusAndValue)
{
    std::string dir = compiled(STATUS_SOURCE);
    const StatusCase cases[] = {
        {{"-", "-", "c"}, {}},
        {{"a", "b", "c"}, {{"P1", "ST_GIVEN \"a\""}, {"P2", "ST_GIVEN \"b\""}}},
        {{"", "", "c"}, {}},
        {{"-/FLAG", "-", "c"}, {{"FLAG", "ST_GIVEN null"}}},
        {{"-", "-", "c", "/noflag"}, {{"FLAG", "ST_NEGATED null"}}},
        {{"-", "-", "c", "/FLAG/NOFLAG"}, {{"FLAG", "ST_NEGATED null"}}},
        {{"-", "-", "c", "/NOFLAG", "/F"}, {{"FLAG", "ST_GIVEN null"}}},
        {{"-", "-", "c", "/LIGHT"}, {{"LIGHT", "ST_GIVEN null"}}},
        {{"-", "-", "c", "/NOL"}, {{"LIGHT", "ST_NEGATED null"}}},
        {{"-", "-", "c", "/MODE"}, {{"MODE", "ST_GIVEN null"}}},
        {{"-", "-", "c", "/mode=Lib.X"}, {{"MODE", "ST_GIVEN_VALUE \"Lib.X\""}}},
        {{"-", "-", "c", "/MODE="}, {{"MODE", "ST_GIVEN_VALUE \"\""}}},
        {{"-", "-", "c", "/MODE=a=b"}, {{"MODE", "ST_GIVEN_VALUE \"a=b\""}}},
        {{"-", "-", "c", "/MODE=with blank"}, {{"MODE", "ST_GIVEN_VALUE \"with blank\""}}},
        // A later occurrence decides; a value given earlier stays in place.
        {{"-", "-", "c", "/MODE=1", "/MODE"}, {{"MODE", "ST_GIVEN \"1\""}}},
        {{"-", "-", "c", "/MODE=A/MODE=B"}, {{"MODE", "ST_GIVEN_VALUE \"B\""}}},
        {{"-", "-", "c", "/SIZE=3"}, {{"SIZE", "ST_GIVEN_VALUE \"3\""}}},
        {{"-", "-", "c", "/SIZE=3", "/NOSIZE"}, {{"SIZE", "ST_NEGATED null"}}},
        {{"-", "-", "c", "/TYPE"}, {}},
        {{"-", "-", "c", "/TYPE=doc"}, {{"TYPE", "ST_GIVEN_VALUE \"doc\""}}},
        {{"-", "-", "c", "/TYPE=doc", "/TYPE"}, {}},
        {{"-", "-", "c", "/WIDTH=80"}, {{"WIDTH", "ST_GIVEN_VALUE \"80\""}}},
    };
    for (const StatusCase &c : cases) {
        std::vector<std::string> args = {"LIB.VSL", "TRY"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = vsltry(dir, args);
        std::string shown;
        for (const std::string &a : c.args)
            shown += "[" + a + "]";
        EXPECT_EQ(r.out, status_lines(c.changed)) << shown;
        EXPECT_EQ(r.status, 0) << shown;
    }
}

TEST(VsltryStatus, RuntimeMessagesEndTheRun)
{
    std::string dir = compiled(STATUS_SOURCE);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"a", "b", "c", "d"}, "?VSK14: Invalid parameter, 'd'\n"},
        {{"-", "-", "c", "/xyz"}, "?VSK08: Illegal switch, 'xyz'\n"},
        {{"-", "-", "c", "/P1"}, "?VSK08: Illegal switch, 'P1'\n"},
        {{"-", "-", "c", "/=x"}, "?VSK07: Ambiguous switch, ''\n"},
        {{"-", "-", "c", "/NO"}, "?VSK15: Invalid switch, 'NO'\n"},
        {{"-", "-", "c", "/NOFLAG=1"}, "?VSK09: Switch 'FLAG' is negated and has value\n"},
        {{"-", "-", "c", "/FLAG=1"}, "?VSK10: Value not allowed for switch 'FLAG'\n"},
        {{"-", "-", "c", "/NOMODE"}, "?VSK11: Switch 'MODE' may not be negated\n"},
        {{"-", "-", "c", "/S"}, "?VSK12: Value is required for switch 'SIZE'\n"},
        {{"-", "-", "c", "/WIDTH"}, "?VSK12: Value is required for switch 'WIDTH'\n"},
    };
    for (const auto &[tail, message] : cases) {
        std::vector<std::string> args = {"LIB.VSL", "TRY"};
        args.insert(args.end(), tail.begin(), tail.end());
        RunResult r = vsltry(dir, args);
        EXPECT_EQ(r.out, message) << tail.back();
        EXPECT_EQ(r.status, 1) << tail.back();
    }
}

TEST(VsltryPrompt, AnswersComeFromStandardInput)
{
    std::string dir = compiled(":ASK\n"
                               "$P1;REQUIRED\n"
                               "$P2;REQUIRED;PROMPT=\"Your name\"\n"
                               "$P3;DEFAULT=\"~x\";REQUIRED;PROMPT=\"p\"\n"
                               "$P4;REQUIRED;PROMPT=\"\"\n");
    struct {
        std::vector<std::string> args;
        std::string input, out;
        int status;
    } cases[] = {
        // A default of "~..." lets REQUIRED through, but it is in effect.
        {{"one", "two"}, "", "_: ?VSK05: Input ended while prompting for ''\n", 1},
        {{"one", "two", "-", "four"},
         "",
         "P1 ST_GIVEN \"one\"\nP2 ST_GIVEN \"two\"\nP3 ST_DEFAULT_VALUE \"~x\"\n"
         "P4 ST_GIVEN \"four\"\n",
         0},
        {{},
         "\nfirst\r\nJohn Q\nlast",
         "_P1: _P1: _Your name: _: P1 ST_GIVEN \"first\"\nP2 ST_GIVEN \"John Q\"\n"
         "P3 ST_DEFAULT_VALUE \"~x\"\nP4 ST_GIVEN \"last\"\n",
         0},
        {{"one"}, "", "_Your name: ?VSK05: Input ended while prompting for 'Your name'\n", 1},
        {{"/x"}, "", "?VSK08: Illegal switch, 'x'\n", 1},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = {"LIB.VSL", "ASK"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = vsltry(dir, args, c.input);
        EXPECT_EQ(r.out, c.out) << c.input;
        EXPECT_EQ(r.status, c.status) << c.input;
    }
}

TEST(VsltryUsage, FewerThanTwoArguments)
{
    std::string dir = compiled(":F\n");
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"LIB.VSL"}}) {
        RunResult r = vsltry(dir, args);
        EXPECT_EQ(r.out, "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n");
        EXPECT_EQ(r.status, 1);
    }
    RunResult r = vsltry(dir, {"LIB.VSL", "F"});    // no records, nothing to print
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

TEST(VsltryFunction, NameIgnoresCaseAndTheFirstOfTwoIsTaken)
{
    std::string dir = compiled(":ONE\n/A\n:(END)\n"
                               ":Twin\n/FIRST\n"
                               ":TWIN\n/SECOND\n"
                               ":\"Ab\"\n/Q\n");
    const std::pair<std::string, std::string> cases[] = {
        {"ONE", "A ST_ABSENT null\n"},
        {"one", "A ST_ABSENT null\n"},
        {"tWiN", "FIRST ST_ABSENT null\n"},
        {"\"AB\"", "Q ST_ABSENT null\n"},
        {"\"ab\"", "Q ST_ABSENT null\n"},
    };
    for (const auto &[function, out] : cases) {
        RunResult r = vsltry(dir, {"LIB.VSL", function});
        EXPECT_EQ(r.out, out) << function;
        EXPECT_EQ(r.status, 0) << function;
    }
    RunResult r = vsltry(dir, {"LIB.VSL", "On"});
    EXPECT_EQ(r.out, "?VSK03: Function 'On' not found\n");
    EXPECT_EQ(r.status, 1);
}

TEST(VsltryFunction, LongNamesAndAHundredRecords)
{
    std::string source = ":BIG\n";
    std::vector<std::string> args = {"LIB.VSL", "big"};
    for (int i = 1; i <= 100; ++i) {
        source += "$P" + std::to_string(i) + "\n";
        args.push_back(i == 100 ? "last" : "-");
    }
    source += ":NAMES\n/ABCDEFGHIJKLMNOPQ;VALUE\n/SIXTEENCHARSXXXX\n";
    std::string dir = compiled(source);
    RunResult r = vsltry(dir, args);
    std::string out;
    for (int i = 1; i < 100; ++i)
        out += "P" + std::to_string(i) + " ST_ABSENT null\n";
    EXPECT_EQ(r.out, out + "P100 ST_GIVEN \"last\"\n");
    EXPECT_EQ(r.status, 0);

    // Names of 16 characters fill their field; a typed 17th character is too many.
    r = vsltry(dir, {"LIB.VSL", "NAMES", "/ABCDEFGHIJKLMNOP=v", "/SIXTEEN"});
    EXPECT_EQ(r.out, "ABCDEFGHIJKLMNOP ST_GIVEN_VALUE \"v\"\nSIXTEENCHARSXXXX ST_GIVEN null\n");
    EXPECT_EQ(r.status, 0);
    r = vsltry(dir, {"LIB.VSL", "NAMES", "/ABCDEFGHIJKLMNOPQ=v"});
    EXPECT_EQ(r.out, "?VSK08: Illegal switch, 'ABCDEFGHIJKLMNOPQ'\n");
    EXPECT_EQ(r.status, 1);
}

// ---- library files made by hand ----

const std::string SIGNATURE = std::string("VOSKAR file, Version 1.1, notice\n\x1A");

std::string padded(const std::string &text, size_t size)
{
    std::string field = text;
    field.resize(size, '\0');
    return field;
}

std::string record(uint16_t flags, const std::string &name, const std::string &prompt = "~",
                   const std::string &default_text = "~")
{
    std::string bytes;
    bytes += static_cast<char>(flags & 0xFF);
    bytes += static_cast<char>(flags >> 8);
    bytes += padded(name, 16) + padded(prompt, 51) + padded(default_text, 81);
    return bytes;
}

std::string count_field(uint32_t count)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((count >> (8 * i)) & 0xFF);
    return bytes;
}

std::string block(const std::string &name, const std::vector<std::string> &records)
{
    std::string bytes = padded(name, 9) + count_field(static_cast<uint32_t>(records.size()));
    for (const std::string &r : records)
        bytes += r;
    return bytes;
}

const std::string GOOD = block("GOOD", {record(0x0008, "P1", "Name"), record(0x0033, "V", "~", "~")});
const char GOOD_OUT[] = "P1 ST_GIVEN \"x\"\nV ST_DEFAULT_ON null\n";

RunResult try_file(const std::string &bytes, const std::string &function,
                   std::vector<std::string> args = {"x"}, const std::string &input = "")
{
    std::string dir = make_temp_dir();
    write_file(dir + "/LIB.VSL", bytes);
    args.insert(args.begin(), {"LIB.VSL", function});
    return run_program(VSLTRY_PATH, args, input, dir);
}

TEST(VsltryLoader, RecordsAsStored)
{
    // "~" is no text: P1 is asked for by its position. Flags are taken as
    // stored, so DEFAULT_ON with a required value starts from the default text.
    std::string bytes = SIGNATURE + block("F", {record(0x0008, "P1"),
                                                record(0x0048, "P2", "Two", "d"),
                                                record(0x0008, "P3", "Third", "~"),
                                                record(0x0035, "SIXTEENCHARSXXXX", "~", "t")});
    RunResult r = try_file(bytes, "F", {}, "y\nz\n");
    EXPECT_EQ(r.out, "_P1: _Third: P1 ST_GIVEN \"y\"\nP2 ST_DEFAULT_VALUE \"d\"\n"
                     "P3 ST_GIVEN \"z\"\nSIXTEENCHARSXXXX ST_DEFAULT_VALUE \"t\"\n");
    EXPECT_EQ(r.status, 0);
    // An empty notice is still a signature.
    r = try_file(std::string("VOSKAR file, Version 1.1, \n\x1A") + GOOD, "GOOD");
    EXPECT_EQ(r.out, GOOD_OUT);
    EXPECT_EQ(r.status, 0);
}

TEST(VsltryLoader, FileNames)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/LIB.VSL", SIGNATURE + GOOD);
    ASSERT_EQ(mkdir((dir + "/SUB").c_str(), 0755), 0);
    write_file(dir + "/SUB/INNER.VSL", SIGNATURE + GOOD);
    const std::pair<std::string, std::string> cases[] = {
        {"LIB.VSL", GOOD_OUT},
        {"lib.vsl", GOOD_OUT},                 // DOS names ignore letter case
        {"sub\\inner.vsl", GOOD_OUT},
        {"LIB", "?VSK01: Library file 'LIB' not found\n"},   // no extension is added
        {"NONE.VSL", "?VSK01: Library file 'NONE.VSL' not found\n"},
        {"SUB", "?VSK02: File 'SUB' is not a library file\n"},
    };
    for (const auto &[library, out] : cases) {
        RunResult r = run_program(VSLTRY_PATH, {library, "good", "x"}, "", dir);
        EXPECT_EQ(r.out, out) << library;
        EXPECT_EQ(r.status, out == GOOD_OUT ? 0 : 1) << library;
    }
}

TEST(VsltryLoader, NotALibraryFile)
{
    const std::string cases[] = {
        "",
        "VOSKAR",
        std::string("VOSKAR file, Version 1.0, notice\n\x1A") + GOOD,
        std::string("VOSKAR file, Version 1.1,notice\n\x1A") + GOOD,
        std::string("voskar file, Version 1.1, notice\n\x1A") + GOOD,
        std::string("VOSKAR file, Version 1.1, notice\x1A") + GOOD,     // no LF before 0x1A
        std::string("VOSKAR file, Version 1.1, notice\n\r\x1A") + GOOD,
        std::string("VOSKAR file, Version 1.1, \x1A\n") + GOOD,
        std::string("VOSKAR file, Version\n\x1A") + GOOD,
        "VOSKAR file, Version 1.1, notice\n",                           // no 0x1A at all
    };
    for (const std::string &bytes : cases) {
        RunResult r = try_file(bytes, "GOOD");
        EXPECT_EQ(r.out, "?VSK02: File 'LIB.VSL' is not a library file\n") << bytes.size();
        EXPECT_EQ(r.status, 1);
    }
}

TEST(VsltryLoader, FunctionNotFound)
{
    const std::string cases[] = {
        SIGNATURE,
        SIGNATURE + GOOD,
        SIGNATURE + block("GOO", {}) + block("GOODS", {}) + block("", {}),
    };
    for (const std::string &bytes : cases) {
        RunResult r = try_file(bytes, "Missing");
        EXPECT_EQ(r.out, "?VSK03: Function 'Missing' not found\n");
        EXPECT_EQ(r.status, 1);
    }
}

TEST(VsltryLoader, DamagedBlocks)
{
    std::string no_prompt_nul = record(0x0008, "P1");
    no_prompt_nul.replace(18, 51, std::string(51, 'p'));
    std::string no_default_nul = record(0x0040, "P1");
    no_default_nul.replace(69, 81, std::string(81, 'd'));
    std::vector<std::string> hundred_one(101, record(0, "P1"));
    std::string big_count = GOOD;
    big_count.replace(9, 4, count_field(0x01000002));
    const std::pair<const char *, std::string> cases[] = {
        {"name cut short", SIGNATURE + "GOO"},
        {"count cut short", SIGNATURE + GOOD.substr(0, 11)},
        {"record cut short", SIGNATURE + GOOD.substr(0, GOOD.size() - 1)},
        {"record missing", SIGNATURE + GOOD.substr(0, 13 + 150)},
        {"count 101", SIGNATURE + block("GOOD", hundred_one)},
        {"count with a high byte", SIGNATURE + big_count},
        {"name without NUL", SIGNATURE + block("GOODGOODG", {})},
        {"prompt without NUL", SIGNATURE + block("GOOD", {no_prompt_nul})},
        {"default without NUL", SIGNATURE + block("GOOD", {no_default_nul})},
        {"flags bit 7", SIGNATURE + block("GOOD", {record(0x0080, "P1")})},
        {"flags bit 15", SIGNATURE + block("GOOD", {record(0x8008, "P1")})},
        {"damage before the function", SIGNATURE + block("A", {record(0x0100, "P1")}) + GOOD},
        {"damage on the way to no function", SIGNATURE + block("A", {}) + "X"},
    };
    for (const auto &[what, bytes] : cases) {
        RunResult r = try_file(bytes, "GOOD");
        EXPECT_EQ(r.out, "?VSK04: Library file 'LIB.VSL' is damaged\n") << what;
        EXPECT_EQ(r.status, 1) << what;
    }
}

TEST(VsltryLoader, DamageAfterTheFunctionIsNotRead)
{
    const std::string tails[] = {
        "X",
        block("BAD", {record(0xFFFF, "P1")}),
        padded("BAD", 9) + count_field(500),
        std::string("VOSKAR file, Version 1.1, notice\n\x1A"),
    };
    for (const std::string &tail : tails) {
        RunResult r = try_file(SIGNATURE + block("A", {}) + GOOD + tail, "good");
        EXPECT_EQ(r.out, GOOD_OUT) << tail.size();
        EXPECT_EQ(r.status, 0);
    }
}

} // namespace
