// compiler_driver_test.cpp - vsdc as a user runs it: the typical run, its
// command line and sign-on, the signature, the listing and summaries, and the
// read loop over sources of every shape.
#include <gtest/gtest.h>

#include "compiler_cases.h"

using namespace voskar_test;
using namespace std::string_literals;

// The expected listing and summary are spelled out as literals instead of coming from summary(),
// so this test also pins the text that helper builds for the other tests. The summary counts one
// parameter and one switch together as 2.
TEST(CompilerRun, TypicalRun)
{
    Compiled result = compile(demo_source, {"/VERBOSE"});
    EXPECT_EQ(result.run.out,
              "00001: :DEMO\n"
              "00002: $P1;REQUIRED;PROMPT=\"Filename\"\n"
              "00003: /VERBOSE;NEGATABLE\n"
              "00004: :(END)\n"
              "\nCompiled DEMO with 2 parameters/switches\n"
              "0 errors detected.\n\n");
    EXPECT_EQ(result.run.status, 0);
    EXPECT_EQ(result.blocks, demo_block);

    // The sign-on is one line on standard error and nothing else goes there.
    std::string err = without_checker_notes(result.run.err);
    // Needed before the next check: on an empty string find gives npos and size() - 1 wraps to the
    // same value, so the comparison would pass with no sign-on at all.
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), err.size() - 1);
    EXPECT_NE(err.find("vsdc"), std::string::npos);
}

// Builds the block by hand, without block() and record(), so the layout is checked apart from the
// helpers the other tests compare with.
TEST(CompilerRun, DemoBlockByteForByte)
{
    Compiled result = compile(demo_source);
    // A std::string of one NUL, because the plain literal "\0" would be appended as an empty C
    // string and the byte would vanish.
    const std::string z(1, '\0');
    auto zeros = [](size_t n) { return std::string(n, '\0'); };
    // A header of 13 bytes holds the name in 9 and the count in 4, lowest byte first. Each record
    // then takes 1 byte of flags, 1 zero byte, 16 of name, 51 of prompt and 81 of default,
    // together 150. An absent text is a lone "~" padded with zeros.
    std::string expected = "DEMO" + zeros(5) + "\x02" + zeros(3) +
                           "\x08" + z + "P1" + zeros(14) + "Filename" + zeros(43) + "~" +
                           zeros(80) +
                           "\x11" + z + "VERBOSE" + zeros(9) + "~" + zeros(50) + "~" + zeros(80);
    // 13 + 2 * 150 = 313. This checks the hand-made string itself, so a miscounted run of zeros
    // stops the test before the compiler is blamed.
    ASSERT_EQ(expected.size(), 313u);
    EXPECT_EQ(result.blocks, expected);
    EXPECT_EQ(result.run.out, "");
    EXPECT_EQ(result.run.status, 0);
}

// An empty source gives a library that is the signature alone: the known prefix, a notice of
// printable characters, then a line feed and 0x1A.
TEST(CompilerRun, Signature)
{
    Compiled result = compile("");
    EXPECT_EQ(result.run.status, 0);
    ASSERT_TRUE(result.library_written);
    const std::string &library = result.library;
    ASSERT_EQ(library.compare(0, signature_prefix.size(), signature_prefix), 0) << library;
    // Keeps the length computed for the notice from wrapping below zero, since size_t has no
    // negative values.
    ASSERT_GE(library.size(), signature_prefix.size() + 2);
    EXPECT_EQ(library.substr(library.size() - 2), "\n\x1A");
    std::string notice =
        library.substr(signature_prefix.size(), library.size() - signature_prefix.size() - 2);
    EXPECT_FALSE(notice.empty());
    for (char c : notice)
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "notice byte " << int(c);

    // Every library starts with the same signature, whatever follows.
    EXPECT_EQ(compile(demo_source).library, library + demo_block);
}

TEST(CompilerRun, SummariesAndListing)
{
    // The summary follows the listing line of the ":" line that closes the
    // function; at the end of input it follows the last listing line.
    Compiled closed = compile(lines({":A", ":(END)", "! after"}), {"/VERBOSE"});
    EXPECT_EQ(closed.run.out, "00001: :A\n00002: :(END)\n" + summary("A", 0, 0) +
                                  "00003: ! after\n");
    // "/V" stands for /VERBOSE here. The error message comes right after the listing line it
    // belongs to, and the line with the unknown word still counts as one parameter.
    Compiled at_end = compile(lines({":A", "$P1;FOO", "! last"}), {"/V"});
    EXPECT_EQ(at_end.run.out, "00001: :A\n00002: $P1;FOO\n?Syntax error at [FOO], line 2\n"
                              "00003: ! last\n" +
                                  summary("A", 1, 1));
    EXPECT_NE(at_end.run.out.find("\n1 error detected.\n\n"), std::string::npos);
    Compiled two = compile(lines({":A", "x", "y"}), {"/VERBOSE"});
    EXPECT_NE(two.run.out.find("\n2 errors detected.\n\n"), std::string::npos);

    // The raw line is listed: blanks, letter case, comment and a carriage
    // return, cut after 72 characters.
    const std::string raw = "  :demo ! the demo function";
    const std::string wide(100, 'w');
    // The third line has 101 characters, "!" and 100 times "w"; the listing keeps 72 of them,
    // which is "!" and 71 times "w". The carriage return of the first line and the tab of the
    // second are listed as they stand.
    Compiled listed = compile(raw + "\r\n\t\n!" + wide + "\n", {"/VERBOSE"});
    EXPECT_EQ(listed.run.out, "00001: " + raw + "\r\n00002: \t\n00003: !" + wide.substr(0, 71) +
                                  "\n" + summary("DEMO", 0, 0));
    EXPECT_EQ(listed.blocks, block("DEMO", {}));
}

// Without the listing, or with it negated, nothing but messages.
struct QuietCase {
    // May be empty, for a run with no switch; such a row needs a name of its own, as there is no
    // text to make one from.
    std::vector<std::string> args;
    std::string name = {};
};

// Found by GoogleTest through the argument's type, so a failing row is reported by its name
// instead of a dump of its bytes.
void PrintTo(const QuietCase &c, std::ostream *os)
{
    *os << c.name;
}

class CompilerQuiet : public testing::TestWithParam<QuietCase> {};

// The unknown line inside the function still prints its message, with the text in upper case, and
// the function is written without it. Neither a listing line nor a summary may appear.
TEST_P(CompilerQuiet, OnlyMessages)
{
    Compiled quiet = compile(lines({":A", "hello", ":(END)"}), GetParam().args);
    EXPECT_EQ(quiet.run.out, "?Syntax error at [HELLO], line 2\n");
    EXPECT_EQ(quiet.blocks, block("A", {}));
}

INSTANTIATE_TEST_SUITE_P(
    Listing, CompilerQuiet,
    testing::ValuesIn(named(std::vector<QuietCase>{{{}, "NoSwitch"},
                                                   {{"/NOVERBOSE"}},
                                                   {{"/NOV"}},
                                                   {{"/VERBOSE", "/noverbose"}}},
                            [](const QuietCase &c) {
                                // The switches are joined in order, and name_from() then turns
                                // "/VERBOSE/noverbose" into "VERBOSE_noverbose". In that row the
                                // later switch wins.
                                std::string all;
                                for (const std::string &a : c.args)
                                    all += a;
                                return all;
                            })),
    row_name);

// Whole sources compiled with /VERBOSE, one row each.
class CompilerSources : public testing::TestWithParam<SourceCase> {};

TEST_P(CompilerSources, Compile)
{
    expect_case(GetParam());
}

// Syntax errors leave the status at 0 and the function is still written. Blanks are dropped and
// letters raised before the text is shown, so the second row's line loses "456789" after its first
// 30 characters. An error outside any function gives a message but no summary and no block.
INSTANTIATE_TEST_SUITE_P(LinesOfNoKnownKind, CompilerSources, testing::ValuesIn(source_cases({
        {"hello", lines({"hello"}), "?Syntax error at [HELLO], line 1\n", 0, ""},
        {"30 characters shown",
         lines({":A", "abcdefghij klmnopqrst uvwxyz0123 456789"}),
         "?Syntax error at [ABCDEFGHIJKLMNOPQRSTUVWXYZ0123], line 2\n" + summary("A", 0, 1), 0,
         block("A", {})},
        {"blank and comment lines are numbered", lines({"", "   \t", "! note", "hello"}),
         "?Syntax error at [HELLO], line 4\n", 0, ""},
        {"the run goes on", lines({":A", "#", "$P1", "x y", "/S"}),
         "?Syntax error at [#], line 2\n?Syntax error at [XY], line 4\n" + summary("A", 2, 2), 0,
         block("A", {record(0x00, "P1"), record(0x10, "S")})},
})), row_name);

// A command line that the runtime refuses: the message, status 1, the
// sign-on alone on standard error, and no file made.
struct Refusal {
    std::vector<std::string> args;
    std::string out;
    std::string name = {};
};

void PrintTo(const Refusal &c, std::ostream *os)
{
    for (const std::string &a : c.args)
        *os << "[" << a << "]";
}

class CompilerRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(CompilerRefusal, NothingCompiled)
{
    const Refusal &c = GetParam();
    Scratch scratch;
    scratch.put("DEMO.VSD", demo_source);
    // A source that would compile and an answer to the prompt are both at hand, so a run that went
    // on after the refusal would show up as a prompt in the output or a library in the directory.
    RunResult r = vsdc(scratch, c.args, "DEMO\n");
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 1);
    // Static, so the extra run that fetches the sign-on happens once for all rows executed in this
    // process.
    static const std::string signed_on = sign_on();
    EXPECT_EQ(without_checker_notes(r.err), signed_on);
    EXPECT_EQ(scratch.files(), std::vector<std::string>{"DEMO.VSD"});
}

// A "/" begins a switch even inside a word, so "defs/demo" is refused for its switch 'demo'. Rows
// without a name take it from their last argument, so each such row must have at least one.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CompilerRefusal,
    testing::ValuesIn(named(
        std::vector<Refusal>{
            {{"DEMO", "other"}, "?VSK14: Invalid parameter, 'other'\n"},
            {{"DEMO", "/OUTPUT"}, "?VSK12: Value is required for switch 'OUTPUT'\n"},
            {{"DEMO", "/VERBOSE=x"}, "?VSK10: Value not allowed for switch 'VERBOSE'\n"},
            {{"DEMO", "/NOOUTPUT=x"}, "?VSK09: Switch 'OUTPUT' is negated and has value\n"},
            {{"DEMO/xyz"}, "?VSK08: Illegal switch, 'xyz'\n"},
            {{"DEMO", "/=x"}, "?VSK07: Ambiguous switch, ''\n"},
            {{"DEMO", "/no"}, "?VSK15: Invalid switch, 'NO'\n"},
            {{"/P1"}, "?VSK08: Illegal switch, 'P1'\n", "P1_BeforeAnyPrompt"},
            {{"defs/demo"}, "?VSK08: Illegal switch, 'demo'\n"},
        },
        [](const Refusal &c) { return c.args.back(); })),
    row_name);

// --help, -h and --version alone are answered, after the sign-on as always;
// no source of that name is looked for, and no library made. Anything else
// is the system's command line.
TEST(CompilerRun, HelpAndVersionAlone)
{
    const std::string help = "Usage: vsdc /[NO]O[UTPUT]=value Filename /[NO]V[ERBOSE]\n"
                             "  /[NO]O[UTPUT]=value\n"
                             "  Filename\n"
                             "  /[NO]V[ERBOSE]\n"
                             "File names use \"\\\" for directories, as in DEFS\\DEMO "
                             "(\"/\" begins a switch).\n";
    // Only the exact spelling, standing alone, is an option: with a second word the command line
    // is refused, and "--Help" is taken as a file name and looked up in upper case.
    const struct {
        std::vector<std::string> args;
        std::string out;
        int status;
    } cases[] = {
        {{"--help"}, help, 0},
        {{"-h"}, help, 0},
        {{"--version"}, "vsdc 1.1.0\n", 0},
        {{"--help", "x"}, "?VSK14: Invalid parameter, 'x'\n", 1},
        {{"--Help"}, "?File '--HELP.VSD' not found\n", 1},
    };
    const std::string signed_on = sign_on();
    for (const auto &c : cases) {
        Scratch scratch;
        // These are the sources that "-h" and "--version" would name if taken as file names, the
        // second cut to 8 characters: "--VERSION" becomes "--VERSIO". The unchanged file list at
        // the end shows that neither was compiled.
        scratch.put("-H.VSD", demo_source);
        scratch.put("--VERSIO.VSD", demo_source);
        RunResult r = vsdc(scratch, c.args);
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(without_checker_notes(r.err), signed_on) << c.args[0];
        EXPECT_EQ(scratch.files(), (std::vector<std::string>{"--VERSIO.VSD", "-H.VSD"}));
    }
}

// An answer that standard output lost is no success.
TEST(CompilerRun, HelpAndVersionLostAreNoSuccess)
{
    SKIP_UNDER_WINE(wine_devices);
    const std::string signed_on = sign_on();
    for (const char *option : {"--help", "--version"}) {
        // The shell is needed to send standard output to /dev/full, where writes fail; exec
        // replaces the shell, so the status is that of vsdc.
        RunResult lost = run_program(
            "/bin/sh", {"-c", std::string("exec '") + VSDC_PATH + "' " + option + " >/dev/full"});
        EXPECT_EQ(lost.status, 1) << option;
        EXPECT_EQ(without_checker_notes(lost.err), signed_on + "vsdc: cannot write standard output\n");
    }
}

TEST(CompilerRun, SignOnComesFirst)
{
    // Both streams into one pipe: the sign-on precedes the prompt and the
    // message about a refused command line.
    const std::string signed_on = sign_on();
    Scratch scratch;
    scratch.put("DEMO.VSD", demo_source);
    // The word after the script in each call becomes $0, and only the words after that reach vsdc
    // through "$@". The first run therefore has no arguments and prompts, while the second gets
    // "a" and "b".
    const std::string merged = std::string("exec '") + VSDC_PATH + "' \"$@\" 2>&1";
    RunResult prompted = run_program("/bin/sh", {"-c", merged, "vsdc"}, "demo\n", scratch.dir);
    EXPECT_EQ(without_checker_notes(prompted.out), signed_on + "_Filename: ");
    RunResult refused =
        run_program("/bin/sh", {"-c", merged, "vsdc", "a", "b"}, "", scratch.dir);
    EXPECT_EQ(without_checker_notes(refused.out), signed_on + "?VSK14: Invalid parameter, 'b'\n");
}

// With a "!" in front this makes 131 characters, exactly what one read takes.
const std::string c130(130, 'c');

INSTANTIATE_TEST_SUITE_P(ReadLoop, CompilerSources, testing::ValuesIn(source_cases({
        {"empty source", "", "", 0, ""},
        {"a last line without a line feed is compiled", ":DEMO\n$P1", summary("DEMO", 1, 0), 0,
         block("DEMO", {record(0x00, "P1")})},
        {"a last line of no known kind", "hello", "?Syntax error at [HELLO], line 1\n", 0, ""},
        {"a last read of exactly 131 characters", ":DEMO" + std::string(126, ' '),
         summary("DEMO", 0, 0), 0, block("DEMO", {})},
        {"130 characters and a line feed are one line", "!" + std::string(129, 'c') + "\nhello\n",
         "?Syntax error at [HELLO], line 2\n", 0, ""},
        {"131 characters leave the line feed for another line", "!" + c130 + "\nhello\n",
         "?Syntax error at [HELLO], line 3\n", 0, ""},
        {"200 characters are two lines", "!" + c130 + ":DEMO" + std::string(64, ' ') + "\nx\n",
         "?Syntax error at [X], line 3\n" + summary("DEMO", 0, 1), 0, block("DEMO", {})},
        {"carriage returns", ":DEMO\r\n$P1;REQUIRED\r\n/S\r\n", summary("DEMO", 2, 0), 0,
         block("DEMO", {record(0x08, "P1"), record(0x10, "S")})},
        {"an unclosed quote keeps its carriage return", ":DEMO\r\n$P1;DEFAULT=\"a b\r\n",
         summary("DEMO", 1, 0), 0, block("DEMO", {record(0x40, "P1", "~", "a b\r")})},
        {"a text ends at a NUL", ":DEMO\0junk\n$P1\0;FOO\n\0hello\n"s,
         summary("DEMO", 1, 0), 0, block("DEMO", {record(0x00, "P1")})},
        {"0x1A is no end of file", lines({"\x1A", ":A\x1A", "$P1"}),
         "?Syntax error at [\x1A], line 1\n" + summary("A\x1A", 1, 0), 0,
         block("A\x1A", {record(0x00, "P1")})},
        {"bytes above 0x7F, vertical tab and form feed are ordinary",
         lines({":\xe9t\xe9\v\f", "$P1;REQUIRED;PROMPT=\"\xe9t\xe9\"", "\xff"}),
         "?Syntax error at [\xff], line 3\n" + summary("\xe9T\xe9\v\f", 1, 1), 0,
         block("\xe9T\xe9\v\f", {record(0x08, "P1", "\xe9t\xe9")})},
})), row_name);

TEST(CompilerRun, LastLineWithoutLineFeedIsListed)
{
    // The listing ends the last line with a line feed although the source has none.
    Compiled listed = compile(":A\n$P1", {"/VERBOSE"});
    EXPECT_EQ(listed.run.out, "00001: :A\n00002: $P1\n" + summary("A", 1, 0));
}

TEST(CompilerRun, VeryLongLineIsReadInPieces)
{
    // 5247 characters: 40 full reads and a rest of 7 that ends with the line feed, hence 41
    // errors. ":A" is then read as a line of its own.
    const size_t length = 131 * 40 + 7;
    Compiled result = compile(std::string(length, 'x') + "\n:A\n");
    std::string expected;
    for (int line = 1; line <= 41; ++line)
        expected += "?Syntax error at [" + std::string(30, 'X') + "], line " +
                    std::to_string(line) + "\n";
    // All 41 messages were built with 30 characters; the last piece has only 7, so the last run of
    // "X" is shortened to match.
    expected.replace(expected.rfind(std::string(30, 'X')), 30, "XXXXXXX");
    EXPECT_EQ(result.run.out, expected);
    EXPECT_EQ(result.run.status, 0);
    EXPECT_EQ(result.blocks, block("A", {}));
}

TEST(CompilerRun, LineNumbersAndCountsDoNotWrap)
{
    std::string source = ":A\n" + std::string(32766, '\n') + "hello\n" +
                         std::string(100000 - 32768 - 1, '\n') + "$P1;REQUIRED;FOO\n";
    Compiled result = compile(source, {"/VERBOSE"});
    EXPECT_EQ(messages_of(result.run.out), "?Syntax error at [HELLO], line 32768\n"
                                           "?Syntax error at [FOO], line 100000\n" +
                                               summary("A", 1, 2));
    EXPECT_NE(result.run.out.find("\n32768: hello\n"), std::string::npos);
    EXPECT_NE(result.run.out.find("\n99999: \n100000: $P1;REQUIRED;FOO\n"), std::string::npos);
    EXPECT_EQ(result.blocks, block("A", {record(0x08, "P1")}));

    std::string many_errors = ":A\n";
    for (int i = 0; i < 33000; ++i)
        many_errors += "x\n";
    Compiled counted = compile(many_errors, {"/VERBOSE"});
    EXPECT_NE(counted.run.out.find(summary("A", 0, 33000)), std::string::npos);
    EXPECT_NE(counted.run.out.find("?Syntax error at [X], line 33001\n"), std::string::npos);
}

TEST(CompilerRun, ThousandsOfFunctions)
{
    std::string source, expected;
    for (int i = 0; i < 3000; ++i) {
        std::string name = "F" + std::to_string(i);
        // No function is closed by ":(END)"; the ":" line of the next one, or the end of input,
        // closes it. Flags 0x30 are the 0x10 of a switch with 0x20 for DEFAULT.
        source += lines({":" + name, "$P1;REQUIRED;PROMPT=\"" + name + "\"", "/S;DEFAULT"});
        expected += block(name, {record(0x08, "P1", name), record(0x30, "S")});
    }
    Compiled result = compile(source);
    EXPECT_EQ(result.run.status, 0);
    EXPECT_EQ(result.run.out, "");
    // Compared as a truth value, so that a mismatch reports the library's size and not two strings
    // of 3000 * 313 = 939000 bytes.
    EXPECT_TRUE(result.blocks == expected) << "library of " << result.library.size() << " bytes";
}

TEST(CompilerRun, ArbitraryBytesNeverCrash)
{
    // Sources of random bytes, and random lines built from the language's
    // own pieces: every run ends with 0 or 1 and leaves a library that is
    // the signature followed by whole, well-formed blocks.
    const std::vector<std::string> words = {":", "$", "/", ";", "\"", "=", "!", " ", "\t", "\r",
                                            "P1", "P2", "P3", "(END)", "REQUIRED", "NEGATABLE",
                                            "VALUE", "PROMPT", "DEFAULT", "A", "ab", "OUT",
                                            "OUTPUT", std::string(20, 'n'), std::string(60, 'q')};
    // A fixed seed gives the same sources each time, so a failure can be repeated from the run
    // number in the trace.
    unsigned long seed = 12345;
    // The state is captured by reference so that it advances from call to call. The shift drops
    // the low bits, which repeat with short periods in such a generator. bound must not be 0.
    auto next = [&seed](unsigned long bound) {
        seed = seed * 6364136223846793005UL + 1442695040888963407UL;
        return (seed >> 33) % bound;
    };
    for (int run = 0; run < 60; ++run) {
        std::string source;
        // Every third run is 3000 raw bytes; the others have 60 lines of up to 7 words each. About
        // one line in four starts with a function or parameter, so that many sources get past the
        // first checks and produce blocks.
        if (run % 3 == 0) {
            for (int i = 0; i < 3000; ++i)
                source += static_cast<char>(next(256));
        } else {
            for (int line = 0; line < 60; ++line) {
                if (next(4) == 0)
                    source += next(2) ? ":" + std::string(1, static_cast<char>('A' + next(3)))
                                      : "$P" + std::to_string(next(3) + 1);
                for (unsigned long n = next(8); n > 0; --n)
                    source += words[next(words.size())];
                source += "\n";
            }
        }
        SCOPED_TRACE(testing::Message() << "run " << run);
        Compiled result = compile(source, {"/VERBOSE"});
        // Status 1 is allowed because a random source may hold a fatal error, such as $P2 as the
        // first parameter of a function.
        ASSERT_TRUE(result.run.status == 0 || result.run.status == 1) << result.run.status;
        // Walks the blocks from the front. Each turn removes at least the 13 bytes of a header, so
        // the loop ends, and bytes left over from a partial block fail the size checks.
        std::string rest = result.blocks;
        while (!rest.empty()) {
            ASSERT_GE(rest.size(), 13u);
            ASSERT_NE(rest.find('\0'), std::string::npos);
            // The name must end within its 9 bytes, so it has at most 8 characters.
            ASSERT_LT(rest.find('\0'), 9u);
            uint32_t count = 0;
            // Puts the count together from its highest byte, at offset 12, down to offset 9: bytes
            // 02 00 00 00 give 2. The cast keeps a byte above 0x7F from being extended as a
            // negative number.
            for (int i = 3; i >= 0; --i)
                count = count << 8 | static_cast<unsigned char>(rest[static_cast<size_t>(9 + i)]);
            // Checked before the count is multiplied, so that a wild value cannot wrap the size
            // computed next and slip past it.
            ASSERT_LE(count, 100u);
            ASSERT_GE(rest.size(), 13u + 150u * count);
            for (uint32_t i = 0; i < count; ++i) {
                // Within a record the prompt starts at 18 and the default at 69; each must hold a
                // NUL before its field ends, at 69 and 150.
                std::string r = rest.substr(13 + 150 * i, 150);
                EXPECT_EQ(static_cast<unsigned char>(r[1]), 0u);
                EXPECT_EQ(static_cast<unsigned char>(r[0]) & 0x80, 0);
                EXPECT_NE(r.find('\0', 18), std::string::npos);
                EXPECT_LT(r.find('\0', 18), 69u);
                EXPECT_NE(r.find('\0', 69), std::string::npos);
            }
            rest = rest.substr(13 + 150 * count);
        }
    }
}
