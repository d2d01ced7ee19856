// runtime_test.cpp - the command-line parser, seen from a client program.
//
// Every case runs runtime_client with a definition and one or more command
// lines, feeds it standard input and compares its whole standard output byte
// for byte: the prompts, the message of a failure or the records' statuses
// and values, so that a prompt written before an error shows as a failure.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "process.h"

namespace {

// One row of a table: the client's arguments, its input and what it must print. Rows use
// designated initializers, which C++ accepts only in declaration order, so a new field placed
// between others must keep the existing rows in step. The "= {}" defaults let a row leave out what
// it does not need.
struct Case {
    // Becomes the last part of the GoogleTest name, so it may hold only ASCII letters, digits and
    // underscores and must be unique within its table. That is why "/o=Lib.x" is tested under
    // "o_Lib_x".
    std::string name = {};                             // test name
    // Passed on unchanged ahead of the first "--", so a row can also put the client's own options
    // here, as "--count=9" and "--none" do.
    std::vector<std::string> def = {};                 // records as runtime_client.c reads them
    // Left out, it still means one parse with no arguments; an empty inner list is likewise a
    // parse without arguments, as in the second half of {{"/S=1", "/T=2"}, {}}. An argument "--"
    // cannot be expressed, because the client would start another parse there.
    std::vector<std::vector<std::string>> parses = {}; // one command line per parse
    // One stream for the whole process: in PromptedAgain the first parse reads nothing and the
    // second takes "b" from it. Empty means that the first prompt meets the end of input.
    std::string input = {};                            // standard input
    // Prompts and listing share this text. A prompt ends in a blank and not in a line end, so the
    // first record follows it on the same line: "_P1: P1 ST_GIVEN ...".
    std::string out = {};                              // standard output, whole
    // 0 when the client reaches the end of main, 1 in the rows that expect a "?VSK" message. The
    // client's own usage() exits with 2, which no row expects.
    int status = 0;
    // Null in every row except Position65537.
    const char *not_under_wine = nullptr;              // why the row cannot apply under Wine
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of Case. Without it a failing row would be shown as a dump of the object's
// bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// Lines of the client's record listing.
std::string rows(std::initializer_list<std::string> lines)
{
    // Each line gets its own line end, the last one included, as print_records writes them. The
    // "--" that the client prints between two parses is passed as a line like the others.
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

// The compiler's own definition: a switch first, then the one parameter.
const std::vector<std::string> kCompiler = {"SWITCH|NEGATABLE|VALUE_REQUIRED:OUTPUT",
                                            "REQUIRED:P1:Filename", "SWITCH|NEGATABLE:VERBOSE"};

// Listing for kCompiler parsed with the positional argument "f".
std::string compiler_rows(const std::string &output, const std::string &verbose)
{
    // The order is that of the records in kCompiler, whatever the order of the arguments:
    // {"/VERBOSE", "f"} is listed the same way as {"f", "/VERBOSE"}. Each parameter carries status
    // and value together, such as "ST_ABSENT null". P1 is fixed, so this fits only rows whose
    // positional argument is "f".
    return "OUTPUT " + output + "\nP1 ST_GIVEN \"f\"\nVERBOSE " + verbose + "\n";
}

// One fixture serves all the tables. The instantiation prefix keeps their rows apart, so
// ValueThenNegated can stand both under CompilerDefinition and under SwitchResult.
class RuntimeCase : public testing::TestWithParam<Case> {};

// Flattens the row into one argument list, runs the client once and compares both output streams
// and the exit status. A row with several parses is still a single process, which is what lets a
// later parse see the records as an earlier one left them.
TEST_P(RuntimeCase, Run)
{
    const Case &c = GetParam();
    SKIP_ROW_UNDER_WINE(c.not_under_wine);
    // The definition goes first because the client reads records and options only up to the first
    // "--". SecondParseFails, for example, becomes: SWITCH:S -- /S -- /T.
    std::vector<std::string> args = c.def;
    // The client ends in usage() when it finds no "--" at all, so a row without command lines gets
    // one here and runs a single parse with no arguments.
    if (c.parses.empty()) {
        args.push_back("--");
    }
    // The "--" is added even for an empty line, since it is the separator and not the arguments
    // that makes the client call the parser.
    for (const std::vector<std::string> &line : c.parses) {
        args.push_back("--");
        args.insert(args.end(), line.begin(), line.end());
    }
    // The list starts with the first record or option, not with a program name; main in the client
    // reads its own arguments from argv[1] on.
    RunResult r = run_program(RUNTIME_CLIENT_PATH, args, c.input);
    // EXPECT rather than ASSERT, so one run reports a wrong output, a wrong status and unexpected
    // error text together.
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
    // The parser's messages are expected on standard output, so this stays empty even in failing
    // rows. A record the client cannot read shows up here, with the reason that usage() prints.
    EXPECT_EQ(r.err, "");
}

// Passed to each INSTANTIATE_TEST_SUITE_P below; without it GoogleTest would number the rows, and
// inserting one would rename those after it.
std::string case_name(const testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// Initial statuses: every record is set from its default mode before the
// arguments are looked at. Nothing is given in these command lines.
const std::vector<Case> kInitialStatus = {
    {.name = "SwitchNoDefault", .def = {"SWITCH:S", "SWITCH|VALUE_REQUIRED:R:~:d"},
     .out = rows({"S ST_ABSENT null", "R ST_ABSENT null"})},
    {.name = "SwitchDefaultOn",
     .def = {"SWITCH|DEFAULT_ON:S", "SWITCH|VALUE_OPTIONAL|DEFAULT_ON:O:~:d",
             "SWITCH|VALUE_3|DEFAULT_ON:M:~:d"},
     .out = rows({"S ST_DEFAULT_ON null", "O ST_DEFAULT_ON null", "M ST_DEFAULT_ON null"})},
    {.name = "SwitchDefaultOnValueRequired",
     .def = {"SWITCH|VALUE_REQUIRED|DEFAULT_ON:S:~:dflt",
             "SWITCH|NEGATABLE|VALUE_REQUIRED|DEFAULT_ON:N"},
     .out = rows({"S ST_DEFAULT_VALUE \"dflt\" (default_text)", "N ST_DEFAULT_VALUE null"})},
    {.name = "SwitchDefaultString",
     .def = {"SWITCH|VALUE_OPTIONAL|DEFAULT_STRING:S:~:Text", "SWITCH|DEFAULT_STRING:E",
             "SWITCH|VALUE_REQUIRED|DEFAULT_STRING:R:~:"},
     .out = rows({"S ST_DEFAULT_VALUE \"Text\" (default_text)", "E ST_DEFAULT_VALUE null",
                  "R ST_DEFAULT_VALUE \"\" (default_text)"})},
    {.name = "SwitchDefaultMode3Untouched",
     .def = {"SWITCH|DEFAULT_3:S:~:d", "SWITCH|VALUE_3|DEFAULT_3:T:~:d"},
     .out = rows({"S ST_ABSENT null", "T ST_ABSENT null"})},
    {.name = "ParameterNoDefault", .def = {"PARAM:P1:prompt"}, .out = rows({"P1 ST_ABSENT null"})},
    {.name = "ParameterAnyDefaultMode",
     .def = {"DEFAULT_STRING:P1:~:two", "DEFAULT_ON:P2:~:one", "DEFAULT_3:P3:~:three",
             "DEFAULT_STRING:P4"},
     .out = rows({"P1 ST_DEFAULT_VALUE \"two\" (default_text)",
                  "P2 ST_DEFAULT_VALUE \"one\" (default_text)",
                  "P3 ST_DEFAULT_VALUE \"three\" (default_text)", "P4 ST_DEFAULT_VALUE null"})},
    {.name = "RequiredWithDefaultNotPrompted",
     .def = {"REQUIRED|DEFAULT_STRING:P1:Ask:d", "REQUIRED|DEFAULT_ON:P2"},
     .input = "never\n",
     .out = rows({"P1 ST_DEFAULT_VALUE \"d\" (default_text)", "P2 ST_DEFAULT_VALUE null"})},
    {.name = "CountIgnored", .def = {"--count=9", "PARAM:P1", "SWITCH:S"}, .parses = {{"a", "/S"}},
     .out = rows({"P1 ST_GIVEN \"a\"", "S ST_GIVEN null"})},
    {.name = "EmptyDefinition", .def = {"--count=3"}, .parses = {{"/", "//"}}, .out = ""},
};
// A default text alone does nothing: R, with text "d" but no default mode, stays absent.
// DEFAULT_ON on a switch that requires a value is expected to act like DEFAULT_STRING, giving
// ST_DEFAULT_VALUE with the default text or null. Positional parameters take their default under
// each nonzero mode, whereas mode 3 on a switch leaves the ST_ABSENT that make_record stored. The
// "never" line offered to RequiredWithDefaultNotPrompted must cause no prompt. The two "--count"
// rows show that the list is followed to its null link, whatever count says.
INSTANTIATE_TEST_SUITE_P(InitialStatus, RuntimeCase, testing::ValuesIn(kInitialStatus), case_name);

// The argument walk and the positional parameters.
const std::vector<Case> kPositional = {
    {.name = "TextsKeepCase", .def = {"PARAM:P1", "PARAM:P2"}, .parses = {{"MiXeD Case ", "two"}},
     .out = rows({"P1 ST_GIVEN \"MiXeD Case \"", "P2 ST_GIVEN \"two\""})},
    {.name = "FoundByNameNotListPlace", .def = {"PARAM:P2", "PARAM:P1"}, .parses = {{"a", "b"}},
     .out = rows({"P2 ST_GIVEN \"b\"", "P1 ST_GIVEN \"a\""})},
    {.name = "NameComparedExactly", .def = {"PARAM:p1"}, .parses = {{"a"}},
     .out = "?VSK14: Invalid parameter, 'a'\n", .status = 1},
    {.name = "DashUsesPosition", .def = {"PARAM:P1", "DEFAULT_STRING:P2:~:d", "PARAM:P3"},
     .parses = {{"-", "-", "c"}},
     .out = rows({"P1 ST_ABSENT null", "P2 ST_DEFAULT_VALUE \"d\" (default_text)",
                  "P3 ST_GIVEN \"c\""})},
    {.name = "DashBeyondLastParameter", .def = {"PARAM:P1", "SWITCH:S"},
     .parses = {{"a", "-", "-/S"}},
     .out = rows({"P1 ST_GIVEN \"a\"", "S ST_GIVEN null"})},
    {.name = "DashWithoutParameterRecord", .def = {"SWITCH:S"}, .parses = {{"-"}},
     .out = "?VSK14: Invalid parameter, '-'\n", .status = 1},
    {.name = "DashWithEmptyDefinition", .def = {}, .parses = {{"-"}},
     .out = "?VSK14: Invalid parameter, '-'\n", .status = 1},
    {.name = "EmptyArgumentUsesPosition", .def = {"PARAM:P1", "PARAM:P2"},
     .parses = {{"", "b", ""}},
     .out = rows({"P1 ST_ABSENT null", "P2 ST_GIVEN \"b\""})},
    {.name = "EmptyArgumentWithoutParameterRecord", .def = {"SWITCH:S"}, .parses = {{""}},
     .out = "?VSK14: Invalid parameter, ''\n", .status = 1},
    {.name = "SurplusArgument", .def = {"PARAM:P1", "SWITCH:S"}, .parses = {{"a", "b/S", "/XYZ"}},
     .out = "?VSK14: Invalid parameter, 'b'\n", .status = 1},
    {.name = "SlashesAloneCountNoPosition", .def = {"PARAM:P1"}, .parses = {{"/", "///", "a"}},
     .out = rows({"P1 ST_GIVEN \"a\""})},
    {.name = "DoubledAndTrailingSlashes", .def = {"PARAM:P1", "SWITCH:V"}, .parses = {{"a//V/"}},
     .out = rows({"P1 ST_GIVEN \"a\"", "V ST_GIVEN null"})},
    {.name = "SwitchArgumentMovesNoPosition", .def = {"SWITCH:V", "PARAM:P1", "PARAM:P2"},
     .parses = {{"/V", "a", "//v//", "b"}},
     .out = rows({"V ST_GIVEN null", "P1 ST_GIVEN \"a\"", "P2 ST_GIVEN \"b\""})},
    {.name = "ValueEndsAtSlash", .def = {"SWITCH|VALUE_OPTIONAL:O", "SWITCH:V"},
     .parses = {{"/O=x/V"}},
     .out = rows({"O ST_GIVEN_VALUE \"x\"", "V ST_GIVEN null"})},
    {.name = "ValueSlashStartsSwitch", .def = {"SWITCH|VALUE_OPTIONAL:O", "SWITCH:V"},
     .parses = {{"/O=a/b"}},
     .out = "?VSK08: Illegal switch, 'b'\n", .status = 1},
    {.name = "PositionalBeforeItsSwitches", .def = {"SWITCH:S"}, .parses = {{"b/XYZ"}},
     .out = "?VSK14: Invalid parameter, 'b'\n", .status = 1},
    {.name = "LaterArgumentsNotExamined", .def = {"PARAM:P1"}, .parses = {{"/X", "a", "b", "/NO"}},
     .out = "?VSK08: Illegal switch, 'X'\n", .status = 1},
};
// "-" and an empty argument use up a position without giving a value; an argument of slashes or
// switches alone uses none. With P1 and P2, the arguments "", "b", "" leave P1 absent, give P2 "b"
// and place the third on position 3, which is accepted because it carries no text. The same "-" is
// an error when the definition has no parameter record at all. Text beyond the last parameter
// fails, and "b/S" is reported as 'b', without its switch part.
INSTANTIATE_TEST_SUITE_P(Positional, RuntimeCase, testing::ValuesIn(kPositional), case_name);

// Switch tokens against the compiler's own definition.
const std::vector<Case> kCompilerSwitches = {
    {.name = "V", .def = kCompiler, .parses = {{"f", "/V"}},
     .out = compiler_rows("ST_ABSENT null", "ST_GIVEN null")},
    {.name = "verb", .def = kCompiler, .parses = {{"f/verb"}},
     .out = compiler_rows("ST_ABSENT null", "ST_GIVEN null")},
    {.name = "VERBOSE", .def = kCompiler, .parses = {{"/VERBOSE", "f"}},
     .out = compiler_rows("ST_ABSENT null", "ST_GIVEN null")},
    {.name = "VERBOSEX", .def = kCompiler, .parses = {{"f", "/VERBOSEX"}},
     .out = "?VSK08: Illegal switch, 'VERBOSEX'\n", .status = 1},
    {.name = "xyz", .def = kCompiler, .parses = {{"f", "/xyz"}},
     .out = "?VSK08: Illegal switch, 'xyz'\n", .status = 1},
    {.name = "NOV", .def = kCompiler, .parses = {{"f", "/NOV"}},
     .out = compiler_rows("ST_ABSENT null", "ST_NEGATED null")},
    {.name = "noverbose", .def = kCompiler, .parses = {{"f", "/noverbose"}},
     .out = compiler_rows("ST_ABSENT null", "ST_NEGATED null")},
    {.name = "NO", .def = kCompiler, .parses = {{"f", "/NO"}},
     .out = "?VSK15: Invalid switch, 'NO'\n", .status = 1},
    {.name = "no", .def = kCompiler, .parses = {{"f", "/no"}},
     .out = "?VSK15: Invalid switch, 'NO'\n", .status = 1},
    {.name = "nO", .def = kCompiler, .parses = {{"f", "/nO"}},
     .out = "?VSK15: Invalid switch, 'NO'\n", .status = 1},
    {.name = "N", .def = kCompiler, .parses = {{"f", "/N"}},
     .out = "?VSK08: Illegal switch, 'N'\n", .status = 1},
    {.name = "O", .def = kCompiler, .parses = {{"f", "/O"}},
     .out = "?VSK12: Value is required for switch 'OUTPUT'\n", .status = 1},
    {.name = "o_Lib_x", .def = kCompiler, .parses = {{"f", "/o=Lib.x"}},
     .out = compiler_rows("ST_GIVEN_VALUE \"Lib.x\"", "ST_ABSENT null")},
    {.name = "OUTPUT_empty", .def = kCompiler, .parses = {{"f", "/OUTPUT="}},
     .out = compiler_rows("ST_GIVEN_VALUE \"\"", "ST_ABSENT null")},
    {.name = "OUTPUT_a_b", .def = kCompiler, .parses = {{"f", "/OUTPUT=a=b"}},
     .out = compiler_rows("ST_GIVEN_VALUE \"a=b\"", "ST_ABSENT null")},
    {.name = "NOOUTPUT", .def = kCompiler, .parses = {{"f", "/NOOUTPUT"}},
     .out = compiler_rows("ST_NEGATED null", "ST_ABSENT null")},
    {.name = "NOOUTPUT_x", .def = kCompiler, .parses = {{"f", "/NOOUTPUT=x"}},
     .out = "?VSK09: Switch 'OUTPUT' is negated and has value\n", .status = 1},
    {.name = "NOVERBOSE_1", .def = kCompiler, .parses = {{"f", "/NOVERBOSE=1"}},
     .out = "?VSK09: Switch 'VERBOSE' is negated and has value\n", .status = 1},
    {.name = "VERBOSE_1", .def = kCompiler, .parses = {{"f", "/VERBOSE=1"}},
     .out = "?VSK10: Value not allowed for switch 'VERBOSE'\n", .status = 1},
    {.name = "EmptyNameWithValue", .def = kCompiler, .parses = {{"f", "/=x"}},
     .out = "?VSK07: Ambiguous switch, ''\n", .status = 1},
    {.name = "NOEmptyNameWithValue", .def = kCompiler, .parses = {{"f", "/NO=x"}},
     .out = "?VSK07: Ambiguous switch, ''\n", .status = 1},
    {.name = "P1", .def = kCompiler, .parses = {{"f", "/P1"}},
     .out = "?VSK08: Illegal switch, 'P1'\n", .status = 1},
    {.name = "OutputTwice", .def = kCompiler, .parses = {{"f", "/OUTPUT=A", "/OUTPUT=B"}},
     .out = compiler_rows("ST_GIVEN_VALUE \"B\"", "ST_ABSENT null")},
    {.name = "VerboseThenNoverbose", .def = kCompiler, .parses = {{"f/VERBOSE/NOVERBOSE"}},
     .out = compiler_rows("ST_ABSENT null", "ST_NEGATED null")},
    {.name = "NoverboseThenVerbose", .def = kCompiler, .parses = {{"f", "/NOVERBOSE", "/V"}},
     .out = compiler_rows("ST_ABSENT null", "ST_GIVEN null")},
    {.name = "ValueThenNegated", .def = kCompiler, .parses = {{"f", "/O=x", "/NOO"}},
     .out = compiler_rows("ST_NEGATED null", "ST_ABSENT null")},
};
// These rows expect a leading NO, in any case, to be taken off before the name is looked up: /NOV
// becomes V, negated. With nothing left, /NO is an error of its own, but /NO=x goes on with an
// empty name, which fits both OUTPUT and VERBOSE and is therefore ambiguous. VSK08 repeats the
// name as typed ('xyz'), while VSK15 shows capitals even for "/no". kCompiler has to be defined
// above this table, since the rows copy it during initialization.
INSTANTIATE_TEST_SUITE_P(CompilerDefinition, RuntimeCase, testing::ValuesIn(kCompilerSwitches),
                         case_name);

// Matching a typed name to one switch record.
const std::vector<Case> kMatching = {
    {.name = "ExactNamePrefixOfAnother", .def = {"SWITCH:LIST", "SWITCH:LISTALL"},
     .parses = {{"/LIST"}},
     .out = "?VSK07: Ambiguous switch, 'LIST'\n", .status = 1},
    {.name = "ExactNameLowerCase", .def = {"SWITCH:LIST", "SWITCH:LISTALL"}, .parses = {{"/list"}},
     .out = "?VSK07: Ambiguous switch, 'LIST'\n", .status = 1},
    {.name = "AmbiguousShowsNameOnly",
     .def = {"SWITCH|VALUE_OPTIONAL:LIST", "SWITCH|VALUE_OPTIONAL:LISTALL"},
     .parses = {{"/NoLi=3"}},
     .out = "?VSK07: Ambiguous switch, 'LI'\n", .status = 1},
    {.name = "LongerAbbreviation", .def = {"SWITCH:LIST", "SWITCH:LISTALL"}, .parses = {{"/LISTA"}},
     .out = rows({"LIST ST_ABSENT null", "LISTALL ST_GIVEN null"})},
    {.name = "LongerThanName", .def = {"SWITCH:LIST", "SWITCH:LISTALL"}, .parses = {{"/listallx"}},
     .out = "?VSK08: Illegal switch, 'listallx'\n", .status = 1},
    {.name = "NoPrefixedNameNotReachedPlain", .def = {"SWITCH|NEGATABLE:NOTIFY"},
     .parses = {{"/NOTIFY"}},
     .out = "?VSK08: Illegal switch, 'TIFY'\n", .status = 1},
    {.name = "NoPrefixedNameReachesOther", .def = {"SWITCH|NEGATABLE:NOTIFY", "SWITCH:TIFY"},
     .parses = {{"/NOTIFY"}},
     .out = "?VSK11: Switch 'TIFY' may not be negated\n", .status = 1},
    {.name = "NoPrefixedNameNegatable", .def = {"SWITCH|NEGATABLE:NOTIFY"}, .parses = {{"/nonot"}},
     .out = rows({"NOTIFY ST_NEGATED null"})},
    {.name = "NoPrefixedNameNotNegatable", .def = {"SWITCH:NOTIFY"}, .parses = {{"/NONOTIFY"}},
     .out = "?VSK11: Switch 'NOTIFY' may not be negated\n", .status = 1},
    {.name = "IllegalKeepsCaseDropsNoAndValue", .def = {"SWITCH|VALUE_OPTIONAL:S"},
     .parses = {{"/NoXyZ=1"}},
     .out = "?VSK08: Illegal switch, 'XyZ'\n", .status = 1},
    {.name = "EmptyNameOneSwitch", .def = {"PARAM:P1", "SWITCH|VALUE_OPTIONAL:S"},
     .parses = {{"/=x"}},
     .out = rows({"P1 ST_ABSENT null", "S ST_GIVEN_VALUE \"x\""})},
    {.name = "EmptyNameOneSwitchEmptyValue", .def = {"SWITCH|VALUE_3:S"}, .parses = {{"/="}},
     .out = rows({"S ST_GIVEN_VALUE \"\""})},
    {.name = "EmptyNameOneSwitchNoValueAllowed", .def = {"SWITCH|NEGATABLE:S"}, .parses = {{"/=x"}},
     .out = "?VSK10: Value not allowed for switch 'S'\n", .status = 1},
    {.name = "NoEmptyNameOneSwitch", .def = {"SWITCH|NEGATABLE|VALUE_OPTIONAL:S"},
     .parses = {{"/NO=x"}},
     .out = "?VSK09: Switch 'S' is negated and has value\n", .status = 1},
    {.name = "EmptyNameTwoSwitches", .def = {"SWITCH|VALUE_OPTIONAL:A", "SWITCH|VALUE_OPTIONAL:B"},
     .parses = {{"/=x"}},
     .out = "?VSK07: Ambiguous switch, ''\n", .status = 1},
    {.name = "ParameterRecordsNeverMatch", .def = {"PARAM:P1", "SWITCH:PX"}, .parses = {{"/p"}},
     .out = rows({"P1 ST_ABSENT null", "PX ST_GIVEN null"})},
    {.name = "NoSwitchRecords", .def = {"PARAM:P1"}, .parses = {{"/P"}},
     .out = "?VSK08: Illegal switch, 'P'\n", .status = 1},
    {.name = "EmptyDefinitionSwitch", .def = {}, .parses = {{"/X"}},
     .out = "?VSK08: Illegal switch, 'X'\n", .status = 1},
    {.name = "EmptyDefinitionNO", .def = {}, .parses = {{"/no"}},
     .out = "?VSK15: Invalid switch, 'NO'\n", .status = 1},
    // Only a-z fold: "{" is not "[", "`" is not "@".
    {.name = "FoldsLettersOnly", .def = {"SWITCH:A[", "SWITCH:@B"}, .parses = {{"/a{"}},
     .out = "?VSK08: Illegal switch, 'a{'\n", .status = 1},
    {.name = "FoldsLettersOnlyBacktick", .def = {"SWITCH:A[", "SWITCH:@B"}, .parses = {{"/`b"}},
     .out = "?VSK08: Illegal switch, '`b'\n", .status = 1},
    {.name = "FoldedMatch", .def = {"SWITCH:A[", "SWITCH:@B"}, .parses = {{"/a[", "/@b"}},
     .out = rows({"A[ ST_GIVEN null", "@B ST_GIVEN null"})},
    {.name = "AmbiguousCapitalsLettersOnly", .def = {"SWITCH:A{1", "SWITCH:A{2"},
     .parses = {{"/a{"}},
     .out = "?VSK07: Ambiguous switch, 'A{'\n", .status = 1},
};
// An exact name gets no preference: /LIST fits LIST and LISTALL and is refused, while /LISTA
// leaves only LISTALL. NO is taken off once and without looking at the records first, so /NOTIFY
// searches for TIFY, and /nonot searches for "not" and reaches NOTIFY, negated. An empty name is a
// prefix of every switch, so "/=x" succeeds when there is exactly one. VSK07 shows the typed part
// in capitals without NO or value: "/NoLi=3" gives 'LI'.
INSTANTIATE_TEST_SUITE_P(Matching, RuntimeCase, testing::ValuesIn(kMatching), case_name);

// The checks on the matched record, in their order, and the result it gets.
const std::vector<Case> kSwitchResult = {
    {.name = "NegatedWithValueBeforeValueNone", .def = {"SWITCH:S"}, .parses = {{"/NOS=1"}},
     .out = "?VSK09: Switch 'S' is negated and has value\n", .status = 1},
    {.name = "NegatedWithValueBeforeNotNegatable", .def = {"SWITCH|VALUE_OPTIONAL:S"},
     .parses = {{"/nos="}},
     .out = "?VSK09: Switch 'S' is negated and has value\n", .status = 1},
    {.name = "ValueNotAllowed", .def = {"SWITCH|NEGATABLE|DEFAULT_ON:S"}, .parses = {{"/S=1"}},
     .out = "?VSK10: Value not allowed for switch 'S'\n", .status = 1},
    {.name = "NotNegatable", .def = {"SWITCH|VALUE_REQUIRED:S"}, .parses = {{"/NOS"}},
     .out = "?VSK11: Switch 'S' may not be negated\n", .status = 1},
    {.name = "NegatedNeedsNoValue", .def = {"SWITCH|NEGATABLE|VALUE_REQUIRED:S:~:d"},
     .parses = {{"/NOS"}},
     .out = rows({"S ST_NEGATED null"})},
    {.name = "ValueRequired", .def = {"SWITCH|VALUE_REQUIRED:S"}, .parses = {{"/s"}},
     .out = "?VSK12: Value is required for switch 'S'\n", .status = 1},
    {.name = "DefaultOnValueRequiredGiven", .def = {"SWITCH|VALUE_REQUIRED|DEFAULT_ON:S:~:d"},
     .parses = {{"/S=v"}},
     .out = rows({"S ST_GIVEN_VALUE \"v\""})},
    {.name = "DefaultOnValueRequiredWithoutValue",
     .def = {"SWITCH|VALUE_REQUIRED|DEFAULT_ON:S:~:d"}, .parses = {{"/S"}},
     .out = "?VSK12: Value is required for switch 'S'\n", .status = 1},
    {.name = "DefaultOnValueRequiredNegated",
     .def = {"SWITCH|NEGATABLE|VALUE_REQUIRED|DEFAULT_ON:S:~:d"}, .parses = {{"/NOS"}},
     .out = rows({"S ST_NEGATED null"})},
    {.name = "DefaultStringWithoutValue", .def = {"SWITCH|VALUE_OPTIONAL|DEFAULT_STRING:S:~:dflt"},
     .parses = {{"/S"}},
     .out = rows({"S ST_DEFAULT_VALUE \"dflt\" (default_text)"})},
    {.name = "DefaultStringWithValue", .def = {"SWITCH|VALUE_OPTIONAL|DEFAULT_STRING:S:~:dflt"},
     .parses = {{"/S=v"}},
     .out = rows({"S ST_GIVEN_VALUE \"v\""})},
    {.name = "DefaultStringNegated",
     .def = {"SWITCH|NEGATABLE|VALUE_OPTIONAL|DEFAULT_STRING:S:~:dflt"}, .parses = {{"/NOS"}},
     .out = rows({"S ST_NEGATED null"})},
    {.name = "DefaultOnGivenIsGiven",
     .def = {"SWITCH|DEFAULT_ON:S", "SWITCH|VALUE_OPTIONAL|DEFAULT_ON:T"},
     .parses = {{"/S", "/T=v"}},
     .out = rows({"S ST_GIVEN null", "T ST_GIVEN_VALUE \"v\""})},
    {.name = "ValueMode3WithAndWithoutValue", .def = {"SWITCH|VALUE_3:S", "SWITCH|VALUE_3:T"},
     .parses = {{"/S", "/T=v"}},
     .out = rows({"S ST_GIVEN null", "T ST_GIVEN_VALUE \"v\""})},
    {.name = "DefaultMode3Given",
     .def = {"SWITCH|DEFAULT_3:S:~:d", "SWITCH|VALUE_OPTIONAL|DEFAULT_3:T:~:d"},
     .parses = {{"/S", "/T=v"}},
     .out = rows({"S ST_GIVEN null", "T ST_GIVEN_VALUE \"v\""})},
    // A later occurrence decides; what it does not write stays.
    {.name = "OptionalValueThenWithout", .def = {"SWITCH|VALUE_OPTIONAL:S"},
     .parses = {{"/S=1", "/S"}},
     .out = rows({"S ST_GIVEN \"1\""})},
    {.name = "OptionalValueThenWithoutSameArgument", .def = {"SWITCH|VALUE_3|DEFAULT_ON:S"},
     .parses = {{"/S=1/S"}},
     .out = rows({"S ST_GIVEN \"1\""})},
    {.name = "ValueThenDefaultString", .def = {"SWITCH|VALUE_OPTIONAL|DEFAULT_STRING:S:~:d"},
     .parses = {{"/S=1", "/S"}},
     .out = rows({"S ST_DEFAULT_VALUE \"d\" (default_text)"})},
    {.name = "ValueThenNegated", .def = {"SWITCH|NEGATABLE|VALUE_OPTIONAL:S"},
     .parses = {{"/S=1", "/NOS"}},
     .out = rows({"S ST_NEGATED null"})},
    {.name = "ValueThenValue", .def = {"SWITCH|VALUE_OPTIONAL:S"}, .parses = {{"/S=1/S=2"}},
     .out = rows({"S ST_GIVEN_VALUE \"2\""})},
    {.name = "LaterOccurrenceFails", .def = {"SWITCH|VALUE_OPTIONAL:S"},
     .parses = {{"/S=1", "/S=2/NOS"}},
     .out = "?VSK11: Switch 'S' may not be negated\n", .status = 1},
};
// VSK09 has to win over the other checks: /NOS=1 on a plain switch is at once negated with a
// value, given a value it may not have and not negatable, and only the first is reported. "/nos="
// counts as having a value although the text is empty. On repetition, a switch given without a
// value changes just the status, so "/S=1", "/S" ends as ST_GIVEN with "1" still in place, whereas
// negation and DEFAULT_STRING overwrite the value. A failing later occurrence prints no listing,
// since the process ends inside the parse.
INSTANTIATE_TEST_SUITE_P(SwitchResult, RuntimeCase, testing::ValuesIn(kSwitchResult), case_name);

// Two parses on the same definition: values that the second one does not
// write keep what the first left.
const std::vector<Case> kTwoParses = {
    {.name = "ParameterValueStays", .def = {"PARAM:P1", "PARAM:P2"}, .parses = {{"a", "b"}, {"-"}},
     .out = rows({"P1 ST_GIVEN \"a\"", "P2 ST_GIVEN \"b\"", "--", "P1 ST_ABSENT \"a\"",
                  "P2 ST_ABSENT \"b\""})},
    {.name = "SwitchValueStays",
     .def = {"SWITCH|VALUE_OPTIONAL:S", "SWITCH|VALUE_OPTIONAL|DEFAULT_ON:T"},
     .parses = {{"/S=1", "/T=2"}, {}},
     .out = rows({"S ST_GIVEN_VALUE \"1\"", "T ST_GIVEN_VALUE \"2\"", "--", "S ST_ABSENT \"1\"",
                  "T ST_DEFAULT_ON \"2\""})},
    {.name = "SwitchGivenWithoutValueKeepsOld", .def = {"SWITCH|VALUE_OPTIONAL:S"},
     .parses = {{"/S=1"}, {"/S"}},
     .out = rows({"S ST_GIVEN_VALUE \"1\"", "--", "S ST_GIVEN \"1\""})},
    {.name = "DefaultsWrittenAgain",
     .def = {"DEFAULT_STRING:P1:~:p", "SWITCH|VALUE_OPTIONAL|DEFAULT_STRING:S:~:s",
             "SWITCH|VALUE_REQUIRED|DEFAULT_ON:R"},
     .parses = {{"a", "/S=1", "/R=2"}, {}},
     .out = rows({"P1 ST_GIVEN \"a\"", "S ST_GIVEN_VALUE \"1\"", "R ST_GIVEN_VALUE \"2\"", "--",
                  "P1 ST_DEFAULT_VALUE \"p\" (default_text)",
                  "S ST_DEFAULT_VALUE \"s\" (default_text)", "R ST_DEFAULT_VALUE null"})},
    {.name = "DefaultMode3SwitchKeepsStatus",
     .def = {"SWITCH|VALUE_OPTIONAL|DEFAULT_3:S:~:d", "SWITCH|NEGATABLE|DEFAULT_3:N"},
     .parses = {{"/S=1", "/NON"}, {}},
     .out = rows({"S ST_GIVEN_VALUE \"1\"", "N ST_NEGATED null", "--", "S ST_GIVEN_VALUE \"1\"",
                  "N ST_NEGATED null"})},
    {.name = "PromptedAgain", .def = {"REQUIRED:P1"}, .parses = {{"a"}, {}}, .input = "b\n",
     .out = "P1 ST_GIVEN \"a\"\n--\n_P1: P1 ST_GIVEN \"b\"\n"},
    {.name = "SecondParseFails", .def = {"SWITCH:S"}, .parses = {{"/S"}, {"/T"}},
     .out = "S ST_GIVEN null\n--\n?VSK08: Illegal switch, 'T'\n", .status = 1},
};
// The client keeps one set of records and lists them after every parse, so the text after "--"
// shows what the second parse left alone. An absent parameter can therefore still show a value:
// after "a", "b" and then "-", P1 is ST_ABSENT with "a". A switch of default mode 3 keeps even its
// old status. The client prints "--" before it calls the parser, so a prompt or message of the
// second parse comes after that line, and the first listing remains in the output when the second
// parse fails.
INSTANTIATE_TEST_SUITE_P(TwoParses, RuntimeCase, testing::ValuesIn(kTwoParses), case_name);

// Prompting for required parameters that are still absent.
const std::vector<Case> kPrompt = {
    {.name = "LfAnswer", .def = {"REQUIRED:P1"}, .input = "abc\n",
     .out = "_P1: P1 ST_GIVEN \"abc\"\n"},
    {.name = "CrLfAnswer", .def = {"REQUIRED:P1"}, .input = "abc\r\n",
     .out = "_P1: P1 ST_GIVEN \"abc\"\n"},
    {.name = "LoneCrKept", .def = {"REQUIRED:P1"}, .input = "a\rb\n",
     .out = "_P1: P1 ST_GIVEN \"a\rb\"\n"},
    {.name = "LastLineWithoutLineEnd", .def = {"REQUIRED:P1"}, .input = "abc",
     .out = "_P1: P1 ST_GIVEN \"abc\"\n"},
    {.name = "PromptText", .def = {"REQUIRED:P1:Filename"}, .input = "x\n",
     .out = "_Filename: P1 ST_GIVEN \"x\"\n"},
    {.name = "EmptyPromptText", .def = {"REQUIRED:P1:"}, .input = "x\n",
     .out = "_: P1 ST_GIVEN \"x\"\n"},
    {.name = "P2Label", .def = {"SWITCH:S", "PARAM:P1", "REQUIRED:P2"}, .input = "x\n",
     .out = "_P2: " + rows({"S ST_ABSENT null", "P1 ST_ABSENT null", "P2 ST_GIVEN \"x\""})},
    {.name = "LabelIsPositionNotName", .def = {"SWITCH:S", "REQUIRED:FILE"}, .input = "x\n",
     .out = "_P1: " + rows({"S ST_ABSENT null", "FILE ST_GIVEN \"x\""})},
    {.name = "EmptyAnswersRepeat", .def = {"REQUIRED:P1"}, .input = "\n\r\n\nx\n",
     .out = "_P1: _P1: _P1: _P1: P1 ST_GIVEN \"x\"\n"},
    {.name = "BlanksAccepted", .def = {"REQUIRED:P1"}, .input = "  \n",
     .out = "_P1: P1 ST_GIVEN \"  \"\n"},
    {.name = "AnswerTakenAsTyped", .def = {"REQUIRED:P1", "REQUIRED:P2", "SWITCH:X"},
     .input = "-\nA/X b\n",
     .out = "_P1: _P2: " +
            rows({"P1 ST_GIVEN \"-\"", "P2 ST_GIVEN \"A/X b\"", "X ST_ABSENT null"})},
    {.name = "AnswerEndsAtNul", .def = {"REQUIRED:P1"}, .input = std::string("\0z\nab\0cd\n", 9),
     .out = "_P1: _P1: P1 ST_GIVEN \"ab\"\n"},
    {.name = "InListOrder", .def = {"REQUIRED:P1:First", "PARAM:P2", "REQUIRED:P3"},
     .input = "one\r\ntwo",
     .out = "_First: _P3: " +
            rows({"P1 ST_GIVEN \"one\"", "P2 ST_ABSENT null", "P3 ST_GIVEN \"two\""})},
    {.name = "GivenNotPrompted", .def = {"REQUIRED:P1", "REQUIRED:P2"}, .parses = {{"a", "-"}},
     .input = "b\n",
     .out = "_P2: " + rows({"P1 ST_GIVEN \"a\"", "P2 ST_GIVEN \"b\""})},
    {.name = "EmptyArgumentPrompted", .def = {"REQUIRED:P1"}, .parses = {{""}}, .input = "b\n",
     .out = "_P1: P1 ST_GIVEN \"b\"\n"},
    {.name = "EndOfInput", .def = {"REQUIRED:P1"},
     .out = "_P1: ?VSK05: Input ended while prompting for 'P1'\n", .status = 1},
    {.name = "EndOfInputAfterEmptyLines", .def = {"REQUIRED:P1:Name"}, .input = "\n\r\n",
     .out = "_Name: _Name: _Name: ?VSK05: Input ended while prompting for 'Name'\n", .status = 1},
    {.name = "EndOfInputAtSecondPrompt", .def = {"REQUIRED:P1", "REQUIRED:P2:Lib"}, .input = "a",
     .out = "_P1: _Lib: ?VSK05: Input ended while prompting for 'Lib'\n", .status = 1},
    {.name = "SwitchErrorBeforePrompt", .def = {"REQUIRED:P1", "SWITCH:V"}, .parses = {{"/X"}},
     .input = "a\n", .out = "?VSK08: Illegal switch, 'X'\n", .status = 1},
    {.name = "SurplusErrorBeforePrompt", .def = {"REQUIRED:P1"}, .parses = {{"-", "b"}},
     .input = "a\n", .out = "?VSK14: Invalid parameter, 'b'\n", .status = 1},
    {.name = "NoDefinition", .def = {"--none", "REQUIRED:P1"}, .parses = {{"a", "/X"}},
     .input = "a\n",
     .out = "?VSK16: No command definition to parse\n", .status = 1},
};
// The label is the prompt text, or P and the position when that is null; switches do not count, so
// FILE behind one switch is asked for as P1. An empty prompt text is not null and gives "_: ".
// Answers are not parsed: "-" and "A/X b" are stored as they are. AnswerEndsAtNul passes the
// length 9 because a string built from the literal alone would stop at its leading NUL; its first
// line counts as empty and is asked again, the second yields "ab". Errors in the arguments must
// appear before any prompt.
INSTANTIATE_TEST_SUITE_P(Prompt, RuntimeCase, testing::ValuesIn(kPrompt), case_name);

// Sizes beyond the old fixed buffers, positions of 100 and more, and a
// record name that fills its 16 bytes.
std::vector<Case> limit_cases()
{
    // Built in a function because these rows are computed from lengths and loops instead of being
    // written out.
    std::vector<Case> cases;
    // 300 x, a slash and 700 y, 1,001 characters in all; the y part starts at index 301.
    const std::string long_text = std::string(300, 'x') + "/" + std::string(700, 'y');
    const std::string long_name(400, 'q');

    // The slash is replaced by "/O=", which makes one argument of 1,003 characters. Both the
    // positional text and the switch value have to come out whole.
    cases.push_back({.name = "LongArgument", .def = {"PARAM:P1", "SWITCH|VALUE_OPTIONAL:O"},
                     .parses = {{long_text.substr(0, 300) + "/O=" + long_text.substr(301)}},
                     .out = rows({"P1 ST_GIVEN \"" + long_text.substr(0, 300) + "\"",
                                  "O ST_GIVEN_VALUE \"" + long_text.substr(301) + "\""})});
    // The message must repeat all 400 letters, without the NO in front and without "=1".
    cases.push_back({.name = "LongTypedName", .def = {"SWITCH|VALUE_OPTIONAL:O"},
                     .parses = {{"/NO" + long_name + "=1"}},
                     .out = "?VSK08: Illegal switch, '" + long_name + "'\n", .status = 1});
    // The empty definition makes even the first positional argument surplus, so the whole long
    // text has to appear in the message.
    cases.push_back({.name = "LongSurplusArgument", .def = {}, .parses = {{long_name}},
                     .out = "?VSK14: Invalid parameter, '" + long_name + "'\n", .status = 1});
    // The slash inside the answer stays part of the value, since an answer is not split into
    // switches, and only the CR LF at the end is dropped.
    cases.push_back({.name = "LongAnswer", .def = {"REQUIRED:P1"}, .input = long_text + "\r\n",
                     .out = "_P1: P1 ST_GIVEN \"" + long_text + "\"\n"});
    const std::string long_label(200, 'L');
    // No input is given, so the label is needed twice at full length: once in the prompt and once
    // in the message.
    cases.push_back({.name = "LongLabelAtEndOfInput", .def = {"REQUIRED:P1:" + long_label},
                     .out = "_" + long_label + ": ?VSK05: Input ended while prompting for '" +
                            long_label + "'\n",
                     .status = 1});

    // 100 and more positions, from arguments and from the definition.
    Case hundred{.name = "Position100", .parses = {{}}, .input = "last\n"};
    // Expected listing, filled in the same loop as the definition so that the two cannot drift
    // apart.
    std::string listing;
    for (int k = 1; k <= 101; ++k) {
        std::string name = "P" + std::to_string(k);
        // Only P101 is required. It gets no argument in this row, which makes its three-digit
        // position show in the prompt.
        hundred.def.push_back((k == 101 ? "REQUIRED:" : "PARAM:") + name);
        // Gives 99 dashes, for P1 to P99. They rely on the one empty command line set by ".parses
        // = {{}}" above; without it parses[0] would not exist.
        if (k < 100)
            hundred.parses[0].push_back("-");
        listing += name + (k < 100    ? " ST_ABSENT null\n"
                           : k == 100 ? " ST_GIVEN \"hundred\"\n"
                                      : " ST_GIVEN \"last\"\n");
    }
    // The 100th argument, added after the 99 dashes so that it lands on P100.
    hundred.parses[0].push_back("hundred");
    // P101 has no prompt text, so the label is made from its position, and the listing starts on
    // the same line.
    hundred.out = "_P101: " + listing;
    cases.push_back(hundred);

    // Copied after the row is complete, so it already holds the 99 dashes, "hundred" and the input
    // line.
    Case surplus = hundred;
    surplus.name = "Position102Surplus";
    // Fills P101, so nothing is left to prompt for and "two" on position 102 is the first argument
    // without a parameter.
    surplus.parses[0].push_back("one");
    surplus.parses[0].push_back("two");
    // Replaces the copied expectation altogether: the error comes before the listing, and the
    // "last" line in the input goes unused.
    surplus.out = "?VSK14: Invalid parameter, 'two'\n";
    surplus.status = 1;
    cases.push_back(surplus);

    // A position counter of 16 bits would bring argument 65537 back to P1.
    Case many{.name = "Position65537", .def = {"PARAM:P1", "PARAM:P65537"}, .parses = {{}},
              .out = rows({"P1 ST_ABSENT null", "P65537 ST_GIVEN \"x\""}),
              .not_under_wine = wine_command_line};
    // Positions 2 to 65,536 have no record, and the dashes only move the position past them. A
    // Windows command line holds at most 32,767 characters, while these arguments with a blank
    // between them take about 131,000, which is why this row names a reason for Wine.
    many.parses[0].assign(65536, "-");
    // Argument 65,537. Cut to 16 bits that is 65,537 - 65,536 = 1, and the listing would show "x"
    // at P1.
    many.parses[0].push_back("x");
    cases.push_back(many);

    // A 16-byte name without NUL, with texts right behind it in the record.
    const std::string full = "ABCDEFGHIJKLMNOP";
    // All 16 letters are typed, in lower case, so the comparison has to run to the very end of the
    // name field and stop there without a NUL.
    cases.push_back({.name = "FullNameMatched", .def = {"SWITCH:" + full + ":pr:df", "PARAM:P1"},
                     .parses = {{"/abcdefghijklmnop"}},
                     .out = rows({full + " ST_GIVEN null", "P1 ST_ABSENT null"})});
    // A 17th letter must not match. make_record fills the record with 'Z' before it sets the
    // fields, so a comparison that ran on into such filler could take this Z for part of the name.
    cases.push_back({.name = "FullNameLongerTyped", .def = {"SWITCH:" + full + ":pr:df"},
                     .parses = {{"/" + full + "Z"}},
                     .out = "?VSK08: Illegal switch, '" + full + "Z'\n", .status = 1});
    // One row for each message that names the matched switch. The token is only the abbreviation
    // "abc", so the text expected at '%' can come from nowhere but the record's name field, and it
    // must end after 16 characters. Each flags text ends in a colon, ready for the name to be
    // appended.
    const struct {
        const char *name, *flags, *token, *message;
    } full_messages[] = {
        {"FullNameNegatedWithValue", "SWITCH|NEGATABLE|VALUE_OPTIONAL:", "/noabc=1",
         "?VSK09: Switch '%' is negated and has value\n"},
        {"FullNameValueNotAllowed", "SWITCH:", "/ABC=1",
         "?VSK10: Value not allowed for switch '%'\n"},
        {"FullNameNotNegatable", "SWITCH|VALUE_OPTIONAL:", "/NOABC",
         "?VSK11: Switch '%' may not be negated\n"},
        {"FullNameValueRequired", "SWITCH|VALUE_REQUIRED:", "/ABC",
         "?VSK12: Value is required for switch '%'\n"},
    };
    for (const auto &m : full_messages) {
        std::string message = m.message;
        // Each message must contain a '%': without one, find returns npos and replace throws
        // std::out_of_range while the rows are being built.
        message.replace(message.find('%'), 1, full);
        // Gives, for example, "SWITCH:ABCDEFGHIJKLMNOP:pr:df". The prompt and default texts are
        // there to be seen if a message ran on past the name.
        cases.push_back({.name = m.name, .def = {m.flags + full + ":pr:df"},
                         .parses = {{m.token}}, .out = message, .status = 1});
    }
    return cases;
}
// ValuesIn copies the rows, so the vector returned by limit_cases() need not outlive the call.
INSTANTIATE_TEST_SUITE_P(Limits, RuntimeCase, testing::ValuesIn(limit_cases()), case_name);

} // namespace
