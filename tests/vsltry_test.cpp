// vsltry_test.cpp - vsltry over definitions compiled by vsdc, and the
// loader's messages over library files damaged by hand.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;

namespace {

// A temp directory holding LIB.VSL compiled by vsdc from source.
std::string compiled(const std::string &source)
{
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one. A failed compile is therefore recorded, but the directory is
    // still returned and the caller's own checks run as well.
    std::string dir = make_temp_dir();
    // The base name LIB is what makes LIB.VSL the library name in the argument lists of the tests
    // that use this directory.
    Compiled c = compile_in(dir, "LIB", source);
    EXPECT_EQ(c.run.status, 0) << c.run.out;
    // A compile without errors must also be silent, so a source that draws any message from vsdc
    // fails here even when the status is 0.
    EXPECT_EQ(c.run.out, "");
    return dir;
}

// The arguments of a row, each in brackets.
std::string shown(const std::vector<std::string> &args)
{
    // The brackets keep empty and blank-holding arguments visible: {"", "", "c"} is shown as
    // [][][c].
    std::string text;
    for (const std::string &a : args)
        text += "[" + a + "]";
    return text;
}

// A row name from arguments: "-" is written Dash and an empty one Empty.
std::string args_name(const std::vector<std::string> &args)
{
    // Only an argument that is exactly "-" becomes Dash: {"-/FLAG", "-", "c"} gives "-/FLAG Dash c
    // ", with the trailing blank. Writing Empty and Dash out keeps the rows {"-", "-", "c"} and
    // {"", "", "c"} apart, as gtest needs a different name for each row of an instantiation.
    std::string text;
    for (const std::string &a : args)
        text += (a.empty() ? "Empty" : a == "-" ? "Dash" : a) + " ";
    return text;
}

// The directory goes to run_program along with the arguments, so LIB.VSL can be given as a
// relative name. With the default input there is nothing to read, and a prompt would end the run
// instead of waiting.
RunResult vsltry(const std::string &dir, std::vector<std::string> args,
                 const std::string &input = "")
{
    return run_program(VSLTRY_PATH, args, input, dir);
}

// The output for status_source, the lines of some records replaced.
std::string status_lines(const std::map<std::string, std::string> &changed)
{
    // These are the lines for the arguments "- - c", which is why P3 is already ST_GIVEN. A vector
    // and not a map, because the order here is the order in which the records must be printed.
    static const std::vector<std::pair<std::string, std::string>> initial = {
        {"P1", "ST_ABSENT null"},         {"P2", "ST_DEFAULT_VALUE \"two\""},
        {"P3", "ST_GIVEN \"c\""},         {"FLAG", "ST_ABSENT null"},
        {"LIGHT", "ST_DEFAULT_ON null"},  {"MODE", "ST_ABSENT null"},
        {"SIZE", "ST_ABSENT null"},       {"TYPE", "ST_DEFAULT_VALUE \"txt\""},
        {"WIDTH", "ST_DEFAULT_VALUE null"}};
    std::string out;
    // The loop walks the initial lines and looks each name up in changed, so a row such as
    // {{"FLAG", "ST_GIVEN null"}} replaces the fourth line and keeps the rest. A name in changed
    // that is not in the table has no effect on the text.
    for (const auto &[name, line] : initial) {
        auto it = changed.find(name);
        out += name + " " + (it == changed.end() ? line : it->second) + "\n";
    }
    return out;
}

// One command line and its difference from the initial output. A row states only the records it
// affects, yet the test compares all nine lines, so a switch that disturbs another record also
// fails.
struct StatusCase {
    std::vector<std::string> args;              // after LIB.VSL TRY
    std::map<std::string, std::string> changed; // records that differ from the initial lines
    // The default lets a row leave the name out; named() is handed the function that makes it from
    // the arguments.
    std::string name = {};
};

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type; without it a failing row would be shown as raw bytes.
void PrintTo(const StatusCase &c, std::ostream *os)
{
    *os << shown(c.args);
}

class VsltryStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(VsltryStatus, EveryStatusAndValue)
{
    // A static local is set up by the first row that runs and shared by the later ones in the
    // process, so the source is compiled once. A failed compile is reported in that first row
    // only. Sharing works because the rows pass nothing but arguments and leave the library as it
    // is.
    static const std::string dir = compiled(status_source);
    const StatusCase &c = GetParam();
    std::vector<std::string> args = {"LIB.VSL", "TRY"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = vsltry(dir, args);
    EXPECT_EQ(r.out, status_lines(c.changed));
    EXPECT_EQ(r.status, 0);
}

// "-" and an empty argument both leave a parameter ungiven. Switches may be attached to another
// argument or to each other and may be shortened. Only the first "=" ends the name, so /MODE=a=b
// has the value a=b, and /MODE= gives empty text, not null. Repeating a switch depends on its
// definition: /MODE=1 /MODE keeps "1", /SIZE=3 /NOSIZE drops the value, and /TYPE=doc /TYPE goes
// back to the default "txt", the same line as when /TYPE is not typed.
INSTANTIATE_TEST_SUITE_P(
    Records, VsltryStatus,
    testing::ValuesIn(named(std::vector<StatusCase>{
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
    },
    [](const StatusCase &c) { return args_name(c.args); })),
    row_name);

// A command line the runtime refuses: its message and status 1.
struct MessageCase {
    std::vector<std::string> args;              // after LIB.VSL TRY
    std::string message;
    std::string name = {};
};

void PrintTo(const MessageCase &c, std::ostream *os)
{
    *os << shown(c.args);
}

class VsltryMessage : public testing::TestWithParam<MessageCase> {};

// The whole output must equal the message, so no record line may be printed before the error is
// found.
TEST_P(VsltryMessage, EndsTheRun)
{
    static const std::string dir = compiled(status_source);
    const MessageCase &c = GetParam();
    std::vector<std::string> args = {"LIB.VSL", "TRY"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = vsltry(dir, args);
    EXPECT_EQ(r.out, c.message);
    EXPECT_EQ(r.status, 1);
}

// Nearly every row fills the three parameters first, leaving the last argument as the only cause
// of the error. /P1 is illegal although P1 is a record, since parameters are not selected as
// switches. /=x has an empty name, which begins every switch and so is ambiguous. The messages for
// illegal and invalid switches repeat the typed text, while the others give the record's name: /S
// is reported as SIZE and /NOFLAG=1 as FLAG.
INSTANTIATE_TEST_SUITE_P(
    Runtime, VsltryMessage,
    testing::ValuesIn(named(std::vector<MessageCase>{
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
    },
    [](const MessageCase &c) { return args_name(c.args); })),
    row_name);

// Prompts for required parameters, answered from standard input.
struct PromptCase {
    std::vector<std::string> args;              // after LIB.VSL ASK
    // The prompts and the record lines are expected in one text. Answers come from input and are
    // not echoed, so a prompt is followed directly by whatever is printed next.
    std::string input, out;
    int status;
    std::string name;
};

void PrintTo(const PromptCase &c, std::ostream *os)
{
    *os << shown(c.args) << " input '" << c.input << "'";
}

class VsltryPrompt : public testing::TestWithParam<PromptCase> {};

TEST_P(VsltryPrompt, AnswersComeFromStandardInput)
{
    // Four required parameters, each asked for differently: P1 has no prompt text and is asked for
    // by name, P2 by its own text, P3 not at all because of its default, and P4 with an empty text
    // that leaves just "_: ".
    static const std::string dir = compiled(":ASK\n"
                                            "$P1;REQUIRED\n"
                                            "$P2;REQUIRED;PROMPT=\"Your name\"\n"
                                            "$P3;DEFAULT=\"~x\";REQUIRED;PROMPT=\"p\"\n"
                                            "$P4;REQUIRED;PROMPT=\"\"\n");
    const PromptCase &c = GetParam();
    std::vector<std::string> args = {"LIB.VSL", "ASK"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = vsltry(dir, args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
}

// In AllPrompted the empty first line makes P1 be asked for again, "first\r\n" loses its carriage
// return, P2 takes "John Q" with its blank, and "last" is accepted without a line end. That
// accounts for the two "_P1: " at the start of the output. In SwitchErrorBeforePrompt no prompt
// appears, so switches are checked before any parameter is asked for.
INSTANTIATE_TEST_SUITE_P(
    Parameters, VsltryPrompt,
    testing::Values(
        // A default of "~..." lets REQUIRED through, but it is in effect.
        PromptCase{{"one", "two"}, "", "_: ?VSK05: Input ended while prompting for ''\n", 1,
                   "EmptyPromptAtEndOfInput"},
        PromptCase{{"one", "two", "-", "four"},
                   "",
                   "P1 ST_GIVEN \"one\"\nP2 ST_GIVEN \"two\"\nP3 ST_DEFAULT_VALUE \"~x\"\n"
                   "P4 ST_GIVEN \"four\"\n",
                   0, "AllGivenNoPrompt"},
        PromptCase{{},
                   "\nfirst\r\nJohn Q\nlast",
                   "_P1: _P1: _Your name: _: P1 ST_GIVEN \"first\"\nP2 ST_GIVEN \"John Q\"\n"
                   "P3 ST_DEFAULT_VALUE \"~x\"\nP4 ST_GIVEN \"last\"\n",
                   0, "AllPrompted"},
        PromptCase{{"one"}, "",
                   "_Your name: ?VSK05: Input ended while prompting for 'Your name'\n", 1,
                   "PromptTextAtEndOfInput"},
        PromptCase{{"/x"}, "", "?VSK08: Illegal switch, 'x'\n", 1, "SwitchErrorBeforePrompt"}),
    row_name);

// The command line of vsltry itself, against a function without records.
struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    std::string out;
    int status;
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << shown(c.args);
}

class VsltryUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(VsltryUsage, Arguments)
{
    // The function exists but defines no records, so a correct command line prints nothing and
    // ends with 0. That separates it from the usage rows, which end with 1.
    static const std::string dir = compiled(":F\n");
    RunResult r = vsltry(dir, GetParam().args);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.status, GetParam().status);
}

const char USAGE[] = "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n";

INSTANTIATE_TEST_SUITE_P(
    CommandLine, VsltryUsage,
    testing::Values(UsageCase{"NoArguments", {}, USAGE, 1},
                    UsageCase{"LibraryOnly", {"LIB.VSL"}, USAGE, 1},
                    // no records, nothing to print
                    UsageCase{"FunctionWithoutRecords", {"LIB.VSL", "F"}, "", 0}),
    row_name);

// A function name as typed: what vsltry prints and its exit status.
struct FunctionCase {
    std::string function;
    std::string out;
    int status;
    std::string name;
};

void PrintTo(const FunctionCase &c, std::ostream *os)
{
    *os << c.function;
}

class VsltryFunctionName : public testing::TestWithParam<FunctionCase> {};

TEST_P(VsltryFunctionName, IgnoresCaseAndTheFirstOfTwoIsTaken)
{
    // The records tell which function was found: FIRST belongs to Twin and SECOND to TWIN, two
    // names that are equal once letter case is ignored. The quotes of "Ab" are part of the name,
    // and the rows type them too.
    static const std::string dir = compiled(":ONE\n/A\n:(END)\n"
                                            ":Twin\n/FIRST\n"
                                            ":TWIN\n/SECOND\n"
                                            ":\"Ab\"\n/Q\n");
    const FunctionCase &c = GetParam();
    RunResult r = vsltry(dir, {"LIB.VSL", c.function});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
}

// Unlike switches, function names are not abbreviated: On begins ONE but is not found. The message
// repeats the name as it was typed.
INSTANTIATE_TEST_SUITE_P(
    Lookup, VsltryFunctionName,
    testing::Values(FunctionCase{"ONE", "A ST_ABSENT null\n", 0, "ONE"},
                    FunctionCase{"one", "A ST_ABSENT null\n", 0, "one"},
                    FunctionCase{"tWiN", "FIRST ST_ABSENT null\n", 0, "tWiN_FirstOfTwo"},
                    FunctionCase{"\"AB\"", "Q ST_ABSENT null\n", 0, "QuotedAB"},
                    FunctionCase{"\"ab\"", "Q ST_ABSENT null\n", 0, "Quotedab"},
                    FunctionCase{"On", "?VSK03: Function 'On' not found\n", 1, "On_NotFound"}),
    row_name);

TEST(VsltryFunction, LongNamesAndAHundredRecords)
{
    std::string source = ":BIG\n";
    std::vector<std::string> args = {"LIB.VSL", "big"};
    // Only the hundredth argument is a value, so it must reach P100 past 99 ungiven parameters. A
    // parameter lost or counted twice on the way would move "last" to another record or make it
    // one argument too many.
    for (int i = 1; i <= 100; ++i) {
        source += "$P" + std::to_string(i) + "\n";
        args.push_back(i == 100 ? "last" : "-");
    }
    // The first name has 17 characters. It compiles without a message, but the record is printed
    // and selected by its first 16, ABCDEFGHIJKLMNOP. The second name has exactly 16 and is kept
    // whole.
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

const std::string &GOOD = good_block;
// What the block GOOD prints when its parameter P1 is given as "x", the argument try_file passes
// by default. V is left untyped and shows its default state.
const char GOOD_OUT[] = "P1 ST_GIVEN \"x\"\nV ST_DEFAULT_ON null\n";

// Writes the bytes as LIB.VSL in a new directory on each call, so no file is left over from an
// earlier case. Callers give only the function's own arguments, since the library and function
// names are put in front of them here; an empty list leaves the parameters to prompts or defaults.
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
    std::string bytes = signature() + block("F", {record(0x0008, "P1"),
                                                record(0x0048, "P2", "Two", "d"),
                                                record(0x0008, "P3", "Third", "~"),
                                                record(0x0035, "SIXTEENCHARSXXXX", "~", "t")});
    // There are two answers for two prompts. P1 and P3 have no usable default and take y and z in
    // turn, while P2 is not asked for, although it has the prompt text Two, because its default
    // "d" is in effect.
    RunResult r = try_file(bytes, "F", {}, "y\nz\n");
    EXPECT_EQ(r.out, "_P1: _Third: P1 ST_GIVEN \"y\"\nP2 ST_DEFAULT_VALUE \"d\"\n"
                     "P3 ST_GIVEN \"z\"\nSIXTEENCHARSXXXX ST_DEFAULT_VALUE \"t\"\n");
    EXPECT_EQ(r.status, 0);
    // An empty notice is still a signature.
    r = try_file(signature("") + GOOD, "GOOD");
    EXPECT_EQ(r.out, GOOD_OUT);
    EXPECT_EQ(r.status, 0);
}

// A library name as typed: it goes through the host layer as it stands.
struct LibraryNameCase {
    std::string library;
    std::string out;
    std::string name;
    const char *not_under_wine = nullptr;  // why the row cannot apply to the Windows programs
};

void PrintTo(const LibraryNameCase &c, std::ostream *os)
{
    *os << c.library;
}

class VsltryLibraryName : public testing::TestWithParam<LibraryNameCase> {};

TEST_P(VsltryLibraryName, Opens)
{
    // The lambda runs once, when the first row needs the directory. Both files have the same
    // contents, so a row that opens either one expects GOOD_OUT.
    static const std::string dir = [] {
        std::string made = make_temp_dir();
        write_file(made + "/LIB.VSL", signature() + GOOD);
        EXPECT_EQ(mkdir((made + "/SUB").c_str(), 0755), 0);
        write_file(made + "/SUB/INNER.VSL", signature() + GOOD);
        return made;
    }();
    const LibraryNameCase &c = GetParam();
    SKIP_ROW_UNDER_WINE(c.not_under_wine);
    // The function is typed in lower case and still found, as function names ignore letter case;
    // the rows vary only the library name.
    RunResult r = run_program(VSLTRY_PATH, {c.library, "good", "x"}, "", dir);
    EXPECT_EQ(r.out, c.out);
    // The status follows from the expected text: a row that does not expect GOOD_OUT expects an
    // error message, and so status 1.
    EXPECT_EQ(r.status, c.out == GOOD_OUT ? 0 : 1);
}

// The name sub\inner.vsl has to reach SUB/INNER.VSL, so both the backslash and the letter case are
// translated. LIB stays not found beside LIB.VSL because no extension is added. SUB exists but is
// a directory, so it is refused as no library file and not reported as missing.
INSTANTIATE_TEST_SUITE_P(
    HostLayer, VsltryLibraryName,
    testing::Values(
        LibraryNameCase{"LIB.VSL", GOOD_OUT, "LIB_VSL"},
        LibraryNameCase{"lib.vsl", GOOD_OUT, "lib_vsl_LetterCaseIgnored"},
        LibraryNameCase{"sub\\inner.vsl", GOOD_OUT, "sub_inner_vsl"},
        LibraryNameCase{"LIB", "?VSK01: Library file 'LIB' not found\n", "LIB_NoExtensionAdded"},
        LibraryNameCase{"NONE.VSL", "?VSK01: Library file 'NONE.VSL' not found\n", "NONE_VSL"},
        LibraryNameCase{"SUB", "?VSK02: File 'SUB' is not a library file\n", "SUB_Directory", wine_directories}),
    row_name);

// Among entries that differ only in letter case, the one of exactly the name
// given is opened, even where another comes first in byte order; a name that
// matches none exactly opens the first in byte order. DEMO.VSL holds the
// function UPPER, DEMo.vsl the function MIXED; each row asks for the
// function its file should hold.
struct EntryCase {
    std::string name;
    std::string library;
    std::string function;
    std::string out;
};

void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.library;
}

class VsltryCaseVariants : public testing::TestWithParam<EntryCase> {};

TEST_P(VsltryCaseVariants, Opens)
{
    // In byte order DEMO.VSL comes before DEMo.vsl, since a capital O sorts before a small o. The
    // two can exist side by side only where the file system tells letter case apart; elsewhere the
    // second write would replace the first file.
    static const std::string dir = [] {
        std::string made = make_temp_dir();
        write_file(made + "/DEMO.VSL", library_file({block("UPPER", {record(0x0010, "U")})}));
        write_file(made + "/DEMo.vsl", library_file({block("MIXED", {record(0x0010, "M")})}));
        return made;
    }();
    const EntryCase &c = GetParam();
    SKIP_UNDER_WINE(wine_case_pairs);
    RunResult r = run_program(VSLTRY_PATH, {c.library, c.function}, "", dir);
    EXPECT_EQ(r.out, c.out);
    // Status 0 holds for every row, because each asks for a function its file contains. Opening
    // the other file would end in a message that the function was not found.
    EXPECT_EQ(r.status, 0);
}

// The first row fails if the first match in byte order is simply taken, and the second if the last
// one is. For demo.vsl neither entry is exact, so DEMO.VSL is expected.
INSTANTIATE_TEST_SUITE_P(
    HostLayer, VsltryCaseVariants,
    testing::Values(
        EntryCase{"ExactEntryAfterAnotherInByteOrder", "DEMo.vsl", "MIXED", "M ST_ABSENT null\n"},
        EntryCase{"ExactEntryFirstInByteOrder", "DEMO.VSL", "UPPER", "U ST_ABSENT null\n"},
        EntryCase{"NoExactEntry", "demo.vsl", "UPPER", "U ST_ABSENT null\n"}),
    row_name);

// A library file made by hand, the function asked for, and what vsltry gives.
struct BytesCase {
    std::string name;
    std::string bytes;
    std::string function;
    std::string out;
    int status;
};

// Shows the size and not the bytes, which are binary and would make a failure hard to read.
void PrintTo(const BytesCase &c, std::ostream *os)
{
    *os << c.name << " (" << c.bytes.size() << " bytes)";
}

// Several instantiations below share this fixture. Each has its own prefix, so a row name has to
// be unique only within its own list.
class VsltryLibraryBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(VsltryLibraryBytes, Load)
{
    const BytesCase &c = GetParam();
    RunResult r = try_file(c.bytes, c.function);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
}

// Files that are not library files at all.
std::vector<BytesCase> not_a_library_cases()
{
    // Each row asks for GOOD and expects the same refusal, so the cases differ only in their
    // bytes. The names come from the descriptions, which must give different names within the
    // list.
    std::vector<BytesCase> cases;
    for (const HandMadeLibrary &file : not_library_files())
        cases.push_back({name_from(file.what), file.bytes, "GOOD",
                         "?VSK02: File 'LIB.VSL' is not a library file\n", 1});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(NotALibraryFile, VsltryLibraryBytes,
                         testing::ValuesIn(not_a_library_cases()), row_name);

// Whole files without the function.
std::vector<BytesCase> function_not_found_cases()
{
    // These files are searched to their end without an error, so the answer is that the function
    // is missing and not that the library is damaged. A signature with no blocks after it already
    // counts as a library.
    const std::string message = "?VSK03: Function 'Missing' not found\n";
    return {
        {"SignatureOnly", signature(), "Missing", message, 1},
        {"OtherFunction", signature() + GOOD, "Missing", message, 1},
        {"NamesNearIt", signature() + block("GOO", {}) + block("GOODS", {}) + block("", {}),
         "Missing", message, 1},
    };
}
INSTANTIATE_TEST_SUITE_P(FunctionNotFound, VsltryLibraryBytes,
                         testing::ValuesIn(function_not_found_cases()), row_name);

// Blocks that the search reaches damaged.
std::vector<BytesCase> damaged_cases()
{
    // The search has to stop at the damage and report it; going on and ending with "not found"
    // would give the wrong message, though the status would be 1 in both cases.
    std::vector<BytesCase> cases;
    for (const HandMadeLibrary &file : damaged_library_files())
        cases.push_back({name_from(file.what), file.bytes, "GOOD",
                         "?VSK04: Library file 'LIB.VSL' is damaged\n", 1});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(DamagedBlocks, VsltryLibraryBytes, testing::ValuesIn(damaged_cases()),
                         row_name);

// Whatever follows the function found is not read.
std::vector<BytesCase> damage_after_cases()
{
    // The counterpart of damaged_cases: the extra bytes stand behind GOOD, so the search ends
    // before it gets to them. The empty block A in front makes the search pass over one block
    // first, so GOOD is not found merely by being the first.
    std::vector<BytesCase> cases;
    for (const HandMadeLibrary &tail : tails_after_good())
        cases.push_back({name_from(tail.what), signature() + block("A", {}) + GOOD + tail.bytes,
                         "good", GOOD_OUT, 0});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(DamageAfterTheFunctionIsNotRead, VsltryLibraryBytes,
                         testing::ValuesIn(damage_after_cases()), row_name);

} // namespace
