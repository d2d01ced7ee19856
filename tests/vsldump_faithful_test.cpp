// vsldump_faithful_test.cpp - vsldump's promise: exit status 0 only when
// its output compiles back to the same blocks; otherwise a warning before
// each function that does not, and exit status 2. Memory stays flat.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "process.h"

namespace {

// The byte 0x1A closes the signature and the first block starts right after it, with no length or
// gap in between.
const std::string SIGNATURE = "VOSKAR file, Version 1.1, notice\n\x1A";

// Fits text into a fixed field: short text is filled up with NUL bytes, long text is cut. Text of
// exactly size bytes leaves no NUL, so a 16-character name fills its whole field.
std::string padded(const std::string &text, size_t size)
{
    std::string field = text;
    field.resize(size, '\0');
    return field;
}

// Builds one record of 150 bytes: flags at offset 0, name at 2, prompt at 18 and default text at
// 69 (2 + 16 + 51). The offsets given to with_tail() depend on these widths. A lone "~" stands for
// no text, so a record that leaves both texts out dumps without PROMPT or DEFAULT.
std::string record(uint16_t flags, const std::string &name, const std::string &prompt = "~",
                   const std::string &default_text = "~")
{
    std::string bytes;
    // The low byte goes first: flags 0x0011 become the bytes 11 00.
    bytes += static_cast<char>(flags & 0xFF);
    bytes += static_cast<char>(flags >> 8);
    return bytes + padded(name, 16) + padded(prompt, 51) + padded(default_text, 81);
}

// A block is a 9-byte name, a 4-byte record count and then the records, so it takes 13 bytes plus
// 150 for each record. The count is taken from the vector and cannot disagree with it.
std::string block(const std::string &name, const std::vector<std::string> &records)
{
    std::string bytes = padded(name, 9);
    // The count is also stored low byte first: two records give 02 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((records.size() >> (8 * i)) & 0xFF);
    for (const std::string &r : records)
        bytes += r;
    return bytes;
}

// Everything after the signature.
std::string blocks(const std::string &library)
{
    return library.substr(library.find('\x1A') + 1);
}

struct OddBlock {
    std::string name;
    std::string bytes;          // one block
    // Compared as a prefix of what follows the first good function, so a row may stop in the
    // middle of a line or run on into the ":F" line to show that the function comes directly after
    // the warning.
    std::string warning;        // the line before its function
};

// GoogleTest finds this by argument lookup and uses it to name the row in messages; without it the
// struct would be shown as raw bytes.
void PrintTo(const OddBlock &c, std::ostream *os)
{
    *os << c.name;
}

class VsldumpUnfaithful : public testing::TestWithParam<OddBlock> {};

// A good function before and after the odd one: only the odd one is
// warned about, and everything is printed.
TEST_P(VsldumpUnfaithful, WarnsBeforeTheFunctionAndExits2)
{
    const OddBlock &c = GetParam();
    std::string dir = make_temp_dir();
    // Flags 0x0008 mark a required parameter; 0x0011 is the switch bit 0x0010 with the negatable
    // bit 0x0001.
    std::string good = block("GOOD", {record(0x0008, "P1", "Name"), record(0x0011, "V")});
    write_file(dir + "/ODD.VSL", SIGNATURE + good + c.bytes + good);
    RunResult r = run_program(VSLDUMP_PATH, {"ODD.VSL"}, "", dir);
    EXPECT_EQ(r.status, 2);
    const std::string good_text = ":GOOD\n$P1;REQUIRED;PROMPT=\"Name\"\n"
                                  "/V;NEGATABLE  ! /V selects it, /NOV negates it\n:(END)\n";
    // The extra character is the empty line between two functions. This has to be an ASSERT: the
    // substr() below throws when the output is shorter than its start position.
    ASSERT_EQ(r.out.substr(0, good_text.size() + 1), good_text + "\n");
    std::string rest = r.out.substr(good_text.size() + 1);
    EXPECT_EQ(rest.substr(0, c.warning.size()), c.warning);
    // The second good function must close the output, with the empty line before it and no warning
    // in between.
    EXPECT_EQ(rest.substr(rest.size() - good_text.size() - 1), "\n" + good_text);
    // The first and last hit are the same only if there is a single warning; the prefix check
    // above already rules out that there is none.
    EXPECT_EQ(r.out.find("! warning:"), r.out.rfind("! warning:")) << r.out;
}

std::string with_tail(std::string field_text, size_t at, const std::string &tail)
{
    // Overwrites as many bytes as it inserts, so the record keeps its 150 bytes as long as the
    // tail fits behind the offset.
    field_text.replace(at, tail.size(), tail);
    return field_text;
}

// The offsets for with_tail() are the start of a field plus the text and its NUL: the prompt
// starts at 18 and "Name" takes 5 bytes, so the junk starts at 23; the default text starts at 69
// and "d" takes 2, so it starts at 71. The row with a line feed expects the name as \x0A, since a
// raw line feed would end the comment and leave the rest as source.
INSTANTIATE_TEST_SUITE_P(
    RecordsNoSourceGives, VsldumpUnfaithful,
    testing::Values(
        OddBlock{"PromptOnAnOptionalParameter", block("F", {record(0x0000, "P1", "Filename")}),
                 "! warning: record 1 (P1): its line gives "
                 "\"?PROMPT specification must follow REQUIRED keyword\"\n:F\n"},
        OddBlock{"BytesAfterAPromptsEnd",
                 block("F", {with_tail(record(0x0008, "P1", "Name"), 18 + 5, "junk")}),
                 "! warning: record 1 (P1): bytes after the end of its prompt are lost\n:F\n"},
        OddBlock{"BytesAfterADefaultsEnd",
                 block("F", {with_tail(record(0x0040, "P1", "~", "d"), 69 + 2, "x")}),
                 "! warning: record 1 (P1): bytes after the end of its default text are lost\n"},
        OddBlock{"LowerCaseSwitchName", block("F", {record(0x0010, "Abc")}),
                 "! warning: record 1 (Abc): its name compiles back as ABC\n:F\n"},
        OddBlock{"RequiredOnASwitch", block("F", {record(0x0018, "X")}),
                 "! warning: record 1 (X): its flags 0x0018, which no source line gives, "
                 "compile back as 0x0010\n"},
        OddBlock{"NegatableParameter", block("F", {record(0x0001, "P1")}),
                 "! warning: record 1 (P1): its flags 0x0001, which no source line gives, "
                 "compile back as 0x0000\n"},
        OddBlock{"ParameterOutOfPlace", block("F", {record(0x0000, "P2")}),
                 "! warning: record 1 (P2): its line gives "
                 "\"?Parameter name invalid in context\"\n"},
        OddBlock{"SwitchBeforeParameter", block("F", {record(0x0010, "X"), record(0x0000, "P1")}),
                 "! warning: record 2 (P1): its line gives "
                 "\"?Parameter name invalid in context\"\n"},
        OddBlock{"SameSwitchTwice", block("F", {record(0x0010, "X"), record(0x0010, "X")}),
                 "! warning: record 2 (X): its line gives "
                 "\"?Conflicting switch with X defined previously\"\n"},
        OddBlock{"LowerCaseFunctionName", block("fn", {}),
                 "! warning: the function's name compiles back as FN\n:fn\n"},
        OddBlock{"LineFeedInAName", block("F", {record(0x0010, "A\nB")}),
                 "! warning: record 1 (A\\x0AB): "},
        // Record 1 loses the bytes after its prompt's end and record 2
        // draws a diagnostic: the first record that does not come back is
        // named.
        OddBlock{"FirstOfTwoRecordsThatDoNotComeBack",
                 block("F", {with_tail(record(0x0008, "P1", "Name"), 18 + 5, "tail"),
                             record(0x0000, "P2", "Other")}),
                 "! warning: record 1 (P1): bytes after the end of its prompt are lost\n:F\n"}),
    [](const testing::TestParamInfo<OddBlock> &row) { return row.param.name; });

TEST(VsldumpFaithful, FlippedBitOfTheDemo)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/DEMO.VSD", read_file(std::string(VOSKAR_SOURCE_DIR) + "/examples/DEMO.VSD"));
    // vsdc is given the name without its extension; it reads DEMO.VSD and leaves DEMO.VSL beside
    // it.
    ASSERT_EQ(run_program(VSDC_PATH, {"DEMO"}, "", dir).status, 0);
    std::string library = read_file(dir + "/DEMO.VSL");
    ASSERT_GT(library.size(), 78u);
    // Offset 78 is the low flags byte of the first record, 13 bytes of block header after a
    // signature of 65 bytes. A signature of another length would move it. The XOR clears the
    // required bit only because the demo sets it.
    library[78] = static_cast<char>(library[78] ^ 0x08);   // P1 no longer required
    write_file(dir + "/FLIP.VSL", library);
    RunResult r = run_program(VSLDUMP_PATH, {"FLIP.VSL"}, "", dir);
    EXPECT_EQ(r.out, "! warning: record 1 (P1): its line gives "
                     "\"?PROMPT specification must follow REQUIRED keyword\"\n"
                     ":DEMO\n"
                     "$P1;PROMPT=\"Filename\"\n"
                     "/VERBOSE;NEGATABLE  ! /V selects it, /NOV negates it\n"
                     ":(END)\n");
    EXPECT_EQ(r.status, 2);

    // Lost output wins over the warning.
    r = run_program("/bin/sh", {"-c", std::string(VSLDUMP_PATH) + " FLIP.VSL >/dev/full"}, "", dir);
    // Writes to /dev/full fail for lack of space, so the 2 that the flipped bit gives must turn
    // into 1.
    EXPECT_EQ(r.status, 1);
}

// A long diagnostic is cut into comment lines the compiler reads whole.
TEST(VsldumpFaithful, LongWarningStaysComment)
{
    std::string dir = make_temp_dir();
    // The warning for a repeated switch holds the name both in its record label and in the quoted
    // diagnostic, so this name makes it too long for one line.
    std::string name(16, '\v');                 // shown as \x0B, 64 characters
    write_file(dir + "/ODD.VSL", SIGNATURE + block("F", {record(0x0010, name), record(0x0010, name)}));
    RunResult r = run_program(VSLDUMP_PATH, {"ODD.VSL"}, "", dir);
    EXPECT_EQ(r.status, 2);
    write_file(dir + "/BACK.VSD", r.out);
    RunResult back = run_program(VSDC_PATH, {"BACK"}, "", dir);
    size_t lines = 0;
    // Walks the leading lines that start with "!" and stops at the first other one, the ":F" line.
    // Each may have 130 characters without its line feed; the rest of a line too long for the
    // compiler would be read as source.
    for (size_t at = 0, end; r.out.compare(at, 1, "!") == 0; at = end + 1, ++lines) {
        end = r.out.find('\n', at);
        EXPECT_LE(end - at, 130u) << r.out.substr(at, end - at);
    }
    EXPECT_GT(lines, 1u) << r.out;
    // The first diagnostic must be the one for the repeated switch. Had a piece of the warning
    // been read as source, its complaint would come earlier.
    EXPECT_EQ(back.out.substr(0, 21), "?Conflicting switch w") << r.out << back.out;
}

// A library that cannot be read twice (a pipe) gives the same dump.
TEST(VsldumpFaithful, PipedLibrary)
{
    SKIP_UNDER_WINE(wine_devices);      // /dev/stdin
    std::string dir = make_temp_dir();
    write_file(dir + "/LIB.VSD", read_file(std::string(VOSKAR_SOURCE_DIR) + "/examples/TOOLBOX.VSD"));
    ASSERT_EQ(run_program(VSDC_PATH, {"LIB"}, "", dir).status, 0);
    RunResult file = run_program(VSLDUMP_PATH, {"LIB.VSL"}, "", dir);
    RunResult piped = run_program(VSLDUMP_PATH, {"/dev/stdin"}, read_file(dir + "/LIB.VSL"), dir);
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(piped.out, file.out);
    EXPECT_EQ(piped.status, 0);
    RunResult damaged = run_program(VSLDUMP_PATH, {"/dev/stdin"}, read_file(dir + "/LIB.VSL") + "X",
                                    dir);
    // The whole output is compared, so none of the functions may be printed before the stray byte
    // at the end is noticed.
    EXPECT_EQ(damaged.out, "?VSK04: Library file '/dev/stdin' is damaged\n");
    EXPECT_EQ(damaged.status, 1);
}

// A library many times larger than the address space vsldump may use is
// dumped whole from a file; held in memory from a pipe, it runs out and
// says so.
TEST(VsldumpFaithful, MemoryStaysFlat)
{
    SKIP_UNDER_WINE(wine_memory_limit);
    SKIP_UNDER_ADDRESS_SANITIZER();
    std::string dir = make_temp_dir();
    std::string source;
    // 2000 functions with 100 switches each give 200,000 records of 150 bytes, about 30 MB of
    // library.
    for (int f = 0; f < 2000; ++f) {
        source += ":F" + std::to_string(f) + "\n";
        for (int s = 0; s < 100; ++s)
            source += "/SWITCH" + std::to_string(s) + ";NEGATABLE;VALUE;DEFAULT=\"d\"\n";
    }
    write_file(dir + "/BIG.VSD", source);
    ASSERT_EQ(run_program(VSDC_PATH, {"BIG"}, "", dir).status, 0);   // 30 MB
    // The shell counts this limit in KiB, so it allows 20 MiB of address space, less than the
    // library's size. It is set in the shell that then starts vsldump, which inherits it.
    const std::string limit = "ulimit -v 20480 && ";
    RunResult r = run_program("/bin/sh", {"-c", limit + VSLDUMP_PATH + " BIG.VSL >BIG.OUT"}, "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    write_file(dir + "/AGAIN.VSD", read_file(dir + "/BIG.OUT"));
    ASSERT_EQ(run_program(VSDC_PATH, {"AGAIN"}, "", dir).status, 0);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 30 MB strings when they
    // differ.
    EXPECT_TRUE(blocks(read_file(dir + "/AGAIN.VSL")) == blocks(read_file(dir + "/BIG.VSL")));

    // The parentheses keep the limit in a subshell, so cat runs without it.
    r = run_program("/bin/sh", {"-c", "cat BIG.VSL | (" + limit + VSLDUMP_PATH + " /dev/stdin)"},
                    "", dir);
    EXPECT_EQ(r.out, "?VSK06: Insufficient memory to process command line parameters\n");
    EXPECT_EQ(r.status, 1);
}

} // namespace
