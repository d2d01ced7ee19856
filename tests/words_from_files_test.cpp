// words_from_files_test.cpp - vsltry with an environment variable and
// response files: where words come from, how they are cut, the limits, and
// where a refused word is said to have been.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;

namespace {

// Runs vsltry on a small function T and checks either its records or the refusal with the place
// the word came from. Words come from the variable TOOLCMD, from the arguments and from response
// files named with "@"; the variable's switches are taken first, so a later file or argument
// overrides them. The table test compiles T, writes the row's files, sets the variable and runs,
// in that order. Three plain tests cover the options left out, their order, and prompt answers.
// The variable belongs to the whole test process, so it is set and cleared around each use.
const char source[] = ":T\n"
                      "$P1;PROMPT=\"File\"\n"
                      "$P2\n"
                      "/LOG;VALUE\n"
                      "/VERBOSE;NEGATABLE\n"
                      "/OUTPUT;VALUE;NEGATABLE\n"
                      ":(END)\n";

// The records vsltry prints, some lines changed from all absent.
std::string records(const std::map<std::string, std::string> &changed)
{
    // The order and names must match the parameters declared in source, as the output is compared
    // whole. A key in changed that is not listed here is silently ignored.
    static const char *const names[] = {"P1", "P2", "LOG", "VERBOSE", "OUTPUT"};
    std::string out;
    for (const char *name : names) {
        // With only P1 changed to ST_GIVEN "x", the result is that line followed by four lines
        // reading ST_ABSENT null.
        auto it = changed.find(name);
        out += std::string(name) + " " + (it == changed.end() ? "ST_ABSENT null" : it->second) +
               "\n";
    }
    return out;
}

// The variable TOOLCMD set for one run (unset when value is none).
class Variable {
public:
    // None and an empty string are different cases: the first removes the variable, even one
    // inherited from the caller's environment, the second sets it to nothing. Rows test both.
    explicit Variable(const std::optional<std::string> &value)
    {
        if (value)
            setenv("TOOLCMD", value->c_str(), 1);
        else
            unsetenv("TOOLCMD");
    }
    // Clears the variable so that the next test starts without it. A value it had before the test
    // is not brought back.
    ~Variable() { unsetenv("TOOLCMD"); }
    // A copy would clear the variable at its own end while the original still counted on it.
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;
};

// One run with both --env and --response-files on. Where a word from the variable or a file is
// refused, the expected output has a second line with its origin, for a file its name and line, as
// in A.RSP:2. A word typed on the command line has no such line.
struct WordsCase {
    std::string name;
    // The bytes are a std::string so that a file may hold a zero byte, for which the row must give
    // the length: std::string("a\0b", 3). The literal "c\x1A" "d" is split because d would
    // otherwise be read as a further hex digit.
    std::vector<std::pair<std::string, std::string>> files;    // name, bytes
    std::optional<std::string> variable;                       // TOOLCMD
    std::vector<std::string> args;                              // after LIB.VSL T
    std::string out;
    int status;
    // Left null by rows that run everywhere; only the row that reads a directory as a response
    // file sets it.
    const char *not_under_wine = nullptr;
};

void PrintTo(const WordsCase &c, std::ostream *os)
{
    *os << c.name;
}

class WordsFromFiles : public testing::TestWithParam<WordsCase> {};

// Gives each row its own directory, so files of one row cannot satisfy a name that another expects
// to be missing.
TEST_P(WordsFromFiles, RecordsOrMessageWithOrigin)
{
    const WordsCase &c = GetParam();
    SKIP_ROW_UNDER_WINE(c.not_under_wine);
    std::string dir = make_temp_dir();
    Compiled compiled = compile_in(dir, "LIB", source);
    ASSERT_EQ(compiled.run.status, 0) << compiled.run.out;
    for (const auto &[name, bytes] : c.files) {
        // A name may hold a directory, as in SUB/B.RSP, which must exist before the file is
        // written. For a plain name the parent is dir itself and nothing is created. DIR/X serves
        // only to make DIR a directory.
        std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
        write_file(dir + "/" + name, bytes);
    }
    std::vector<std::string> args = {"--env", "TOOLCMD", "--response-files", "LIB.VSL", "T"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Set after the compile, so that only vsltry runs with it, and kept until the end of the test.
    // It must stay a named object: a temporary would clear the variable before the run.
    Variable variable(c.variable);
    RunResult r = run_program(VSLTRY_PATH, args, "", dir);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
}

// A chain of files F1 ... Fn, each naming the next, the last holding last.
std::vector<std::pair<std::string, std::string>> chain(int n, const std::string &last)
{
    std::vector<std::pair<std::string, std::string>> files;
    // chain(3, "x\n") gives F1 holding @F2, F2 holding @F3 and F3 holding x.
    for (int i = 1; i <= n; ++i)
        files.emplace_back("F" + std::to_string(i),
                           i < n ? "@F" + std::to_string(i + 1) + "\n" : last);
    return files;
}

// Builds the files that sit at a limit: repeated("/V ", 32767) is 32767 words, and
// repeated("@B\n", 63) names B on 63 lines.
std::string repeated(const std::string &text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// The message alone, as for a switch typed on the command line. Rows whose switch came from
// elsewhere append the origin line.
const std::string illegal_zz = "?VSK08: Illegal switch, 'zz'\n";

// Limits are tested on both sides. Files: A.RSP and 63 readings of B make 64; a 64th B is refused
// at A.RSP:64, so a repeated file counts again. Depth: eight nested files are read, and F8 may not
// name F9. Words: 32767 pass and 32768 do not, and the variable's count too, 32766 + 2 being one
// too many. Bytes: 1048576 pass, one more does not. An unclosed quote is reported before a missing
// file named earlier in the same file, so a file is cut into words before those it names are
// opened.
INSTANTIATE_TEST_SUITE_P(
    Rules, WordsFromFiles,
    testing::ValuesIn(std::vector<WordsCase>{
        // The variable: its switches first, so the command line decides.
        {"VariableSwitchesKept", {}, "/LOG=env /V", {"x"},
         records({{"P1", "ST_GIVEN \"x\""}, {"LOG", "ST_GIVEN_VALUE \"env\""},
                  {"VERBOSE", "ST_GIVEN null"}}), 0},
        {"CommandLineDecidesOverVariable", {}, "/LOG=env /V", {"/LOG=cmd", "/NOV", "x"},
         records({{"P1", "ST_GIVEN \"x\""}, {"LOG", "ST_GIVEN_VALUE \"cmd\""},
                  {"VERBOSE", "ST_NEGATED null"}}), 0},
        {"VariableQuotesAndBackslashes", {}, "\t/LOG=\"my file\"  /O=C:\\DIR\\ ", {},
         records({{"LOG", "ST_GIVEN_VALUE \"my file\""}, {"OUTPUT", "ST_GIVEN_VALUE \"C:\\DIR\\\""}}), 0},
        {"VariableDoubledQuoteAndEmptyValue", {}, "/LOG=\"a\"\"b\" /O=\"\"", {},
         records({{"LOG", "ST_GIVEN_VALUE \"a\"b\""}, {"OUTPUT", "ST_GIVEN_VALUE \"\""}}), 0},
        {"VariableUnset", {}, std::nullopt, {"x"}, records({{"P1", "ST_GIVEN \"x\""}}), 0},
        {"VariableEmpty", {}, "", {"x"}, records({{"P1", "ST_GIVEN \"x\""}}), 0},
        {"VariableBlank", {}, " \t ", {"x"}, records({{"P1", "ST_GIVEN \"x\""}}), 0},
        {"VariablePositionalRefused", {}, "/V x", {},
         "?VSK19: Only switches may be set in the environment, 'x'\n"
         "(in environment variable TOOLCMD)\n", 1},
        {"VariableFileIsNoFile", {{"A.RSP", "/V\n"}}, "@A.RSP", {},
         "?VSK19: Only switches may be set in the environment, '@A.RSP'\n"
         "(in environment variable TOOLCMD)\n", 1},
        {"VariableIllegalSwitch", {}, "/V /zz", {"x"},
         illegal_zz + "(in environment variable TOOLCMD)\n", 1},
        {"VariableCheckedBeforeAnyScan", {}, "/V x", {"/zz"},
         "?VSK19: Only switches may be set in the environment, 'x'\n"
         "(in environment variable TOOLCMD)\n", 1},
        {"VariableUnclosedQuote", {}, "/LOG=\"a b", {},
         "?VSK22: Unclosed quote in 'TOOLCMD'\n(in environment variable TOOLCMD)\n", 1},
        {"CommandLineSwitchHasNoOrigin", {}, "/V", {"/zz"}, illegal_zz, 1},

        // Response files.
        {"FileCommentsAndQuotes",
         {{"A.RSP", "! the defaults\n/LOG=\"my file\" \"a\"\"b\"\n  ! indented\nlast\n"}},
         std::nullopt, {"@A.RSP"},
         records({{"P1", "ST_GIVEN \"a\"b\""}, {"P2", "ST_GIVEN \"last\""},
                  {"LOG", "ST_GIVEN_VALUE \"my file\""}}), 0},
        {"FileThenRestOfArgument", {{"A.RSP", "x\n"}}, std::nullopt, {"@A.RSP/V/LOG=1"},
         records({{"P1", "ST_GIVEN \"x\""}, {"LOG", "ST_GIVEN_VALUE \"1\""},
                  {"VERBOSE", "ST_GIVEN null"}}), 0},
        {"DoubledAtIsLiteral", {{"A.RSP", "@@y\n"}}, std::nullopt, {"@@x", "@A.RSP"},
         records({{"P1", "ST_GIVEN \"@x\""}, {"P2", "ST_GIVEN \"@y\""}}), 0},
        {"AtAloneIsPositional", {}, std::nullopt, {"@", "@/V"},
         records({{"P1", "ST_GIVEN \"@\""}, {"P2", "ST_GIVEN \"@\""}, {"VERBOSE", "ST_GIVEN null"}}),
         0},
        {"ValueHoldingAtIsNoFile", {{"A.RSP", "/O=@z\n"}}, std::nullopt, {"/LOG=@A.RSP", "@A.RSP"},
         records({{"LOG", "ST_GIVEN_VALUE \"@A.RSP\""}, {"OUTPUT", "ST_GIVEN_VALUE \"@z\""}}), 0},
        {"FileDecidesOverVariable", {{"A.RSP", "/LOG=file\n"}}, "/LOG=env", {"@A.RSP"},
         records({{"LOG", "ST_GIVEN_VALUE \"file\""}}), 0},
        {"FileLineEnds", {{"A.RSP", "a\r\nb\rc\r\n"}}, std::nullopt, {"@A.RSP"},
         records({{"P1", "ST_GIVEN \"a\""}, {"P2", "ST_GIVEN \"b\rc\""}}), 0},
        {"FileEndsAtNulAndCtrlZ", {{"A.RSP", std::string("a\0b", 3)}, {"B.RSP", "c\x1A" "d"}},
         std::nullopt, {"@A.RSP", "@B.RSP"},
         records({{"P1", "ST_GIVEN \"a\""}, {"P2", "ST_GIVEN \"c\""}}), 0},
        {"FileByteOrderMarkSkipped", {{"A.RSP", "\xEF\xBB\xBFx\n"}}, std::nullopt, {"@A.RSP"},
         records({{"P1", "ST_GIVEN \"x\""}}), 0},
        {"FileEmptyQuotedWordUsesPosition", {{"A.RSP", "\"\" b\n"}}, std::nullopt, {"@A.RSP"},
         records({{"P2", "ST_GIVEN \"b\""}}), 0},
        {"FileNamesWrittenAsUsersWriteThem", {{"SUB/B.RSP", "/V\n"}, {"A.RSP", "@sub\\b.rsp x\n"}},
         std::nullopt, {"@a.rsp"},
         records({{"P1", "ST_GIVEN \"x\""}, {"VERBOSE", "ST_GIVEN null"}}), 0},
        {"MissingFileOnCommandLine", {}, std::nullopt, {"/zz", "@MISSING"},
         "?VSK21: Response file 'MISSING' cannot be read\n", 1},
        {"MissingFileNamedInFile", {{"A.RSP", "x\n @MISSING\n"}}, std::nullopt, {"@A.RSP"},
         "?VSK21: Response file 'MISSING' cannot be read\n(in A.RSP:2)\n", 1},
        {"DirectoryCannotBeRead", {{"DIR/X", ""}}, std::nullopt, {"@DIR"},
         "?VSK21: Response file 'DIR' cannot be read\n", 1, wine_directories},
        {"FileNamingItself", {{"SELF.RSP", "/V @SELF.RSP\n"}}, std::nullopt, {"@SELF.RSP"},
         "?VSK20: Response files nested too deeply, 'SELF.RSP'\n(in SELF.RSP:1)\n", 1},
        {"EightNestedFilesRead", chain(8, "x\n"), std::nullopt, {"@F1"},
         records({{"P1", "ST_GIVEN \"x\""}}), 0},
        {"NameInEighthNestedFileRefused", chain(9, "x\n"), std::nullopt, {"@F1"},
         "?VSK20: Response files nested too deeply, 'F9'\n(in F8:1)\n", 1},
        {"UnclosedQuoteInFile", {{"Q.RSP", "x\n/LOG=\"a\nb\"\n"}}, std::nullopt, {"@Q.RSP"},
         "?VSK22: Unclosed quote in 'Q.RSP'\n(in Q.RSP:2)\n", 1},
        {"UnclosedQuoteBeforeFilesItNames", {{"Q.RSP", "@MISSING\n\"open"}}, std::nullopt,
         {"@Q.RSP"}, "?VSK22: Unclosed quote in 'Q.RSP'\n(in Q.RSP:2)\n", 1},
        {"IllegalSwitchOnThirdLine", {{"A.RSP", "a\n\n  /V /zz\n"}}, std::nullopt, {"@A.RSP"},
         illegal_zz + "(in A.RSP:3)\n", 1},
        {"SurplusPositionalInFile", {{"A.RSP", "a b\nc\n"}}, std::nullopt, {"@A.RSP"},
         "?VSK14: Invalid parameter, 'c'\n(in A.RSP:2)\n", 1},
        {"SixtyFourFilesRead", {{"A.RSP", repeated("@B\n", 63)}, {"B", "/V\n"}}, std::nullopt,
         {"@A.RSP"}, records({{"VERBOSE", "ST_GIVEN null"}}), 0},
        {"SixtyFifthFileRefused", {{"A.RSP", repeated("@B\n", 64)}, {"B", "/V\n"}}, std::nullopt,
         {"@A.RSP"}, "?VSK23: Response files too large, 'B'\n(in A.RSP:64)\n", 1},
        {"WordsWithinLimit", {{"W.RSP", repeated("/V ", 32767)}}, std::nullopt, {"@W.RSP"},
         records({{"VERBOSE", "ST_GIVEN null"}}), 0},
        {"WordsBeyondLimit", {{"W.RSP", repeated("/V ", 32768)}}, std::nullopt, {"@W.RSP"},
         "?VSK23: Response files too large, 'W.RSP'\n", 1},
        {"WordsOfVariableCounted", {{"W.RSP", repeated("/V ", 32766)}}, "/V /V", {"@W.RSP"},
         "?VSK23: Response files too large, 'TOOLCMD'\n(in environment variable TOOLCMD)\n", 1},
        {"BytesBeyondLimit", {{"B.RSP", std::string(1048577, ' ')}}, std::nullopt, {"@B.RSP"},
         "?VSK23: Response files too large, 'B.RSP'\n", 1},
        {"BytesWithinLimit", {{"B.RSP", std::string(1048575, ' ') + "x"}}, std::nullopt,
         {"@B.RSP"}, records({{"P1", "ST_GIVEN \"x\""}}), 0},
    }),
    row_name);

// Without --response-files an argument beginning with "@" is a positional
// text, and without --env no variable is read.
TEST(WordsFromFiles, OffUnlessAskedFor)
{
    // Three runs share one directory and one variable, and only the options differ, so each result
    // shows what its option turns on.
    std::string dir = make_temp_dir();
    ASSERT_EQ(compile_in(dir, "LIB", source).run.status, 0);
    write_file(dir + "/A.RSP", "/V\n");
    // A switch T does not have: if the variable were read without --env, the run would be refused
    // instead of printing records.
    Variable variable(std::string("/zz"));
    RunResult r = run_program(VSLTRY_PATH, {"LIB.VSL", "T", "@A.RSP"}, "", dir);
    EXPECT_EQ(r.out, records({{"P1", "ST_GIVEN \"@A.RSP\""}}));
    EXPECT_EQ(r.status, 0);
    // Only the variable is read now, and its bad switch ends the run with the origin line.
    r = run_program(VSLTRY_PATH, {"--env", "TOOLCMD", "LIB.VSL", "T", "@A.RSP"}, "", dir);
    EXPECT_EQ(r.out, illegal_zz + "(in environment variable TOOLCMD)\n");
    // Only the file is read now: its /V is taken, P1 stays absent because @A.RSP is no longer a
    // positional, and /zz goes unnoticed.
    r = run_program(VSLTRY_PATH, {"--response-files", "LIB.VSL", "T", "@A.RSP"}, "", dir);
    EXPECT_EQ(r.out, records({{"VERBOSE", "ST_GIVEN null"}}));
}

// The options in either order, each once, before LIBRARY; too few
// arguments after them is the plain form's usage line.
TEST(WordsFromFiles, OptionsInEitherOrder)
{
    std::string dir = make_temp_dir();
    ASSERT_EQ(compile_in(dir, "LIB", source).run.status, 0);
    write_file(dir + "/A.RSP", "x\n");
    Variable variable(std::string("/V"));
    const std::string both = records({{"P1", "ST_GIVEN \"x\""}, {"VERBOSE", "ST_GIVEN null"}});
    // P1 can come only from the file and VERBOSE only from the variable, so this output proves
    // that both options took effect. The table test passes them in the other order.
    RunResult r = run_program(
        VSLTRY_PATH, {"--response-files", "--env", "TOOLCMD", "LIB.VSL", "T", "@A.RSP"}, "", dir);
    EXPECT_EQ(r.out, both);
    // The library is there but FUNCTION is missing. The usage line does not mention the options.
    r = run_program(VSLTRY_PATH, {"--env", "TOOLCMD", "--response-files", "LIB.VSL"}, "", dir);
    EXPECT_EQ(r.out, "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n");
    EXPECT_EQ(r.status, 1);
    // Here --env lacks even the name of its variable, and the answer is the same usage line and
    // status.
    r = run_program(VSLTRY_PATH, {"--env"}, "", dir);
    EXPECT_EQ(r.out, "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n");
    EXPECT_EQ(r.status, 1);
}

// A prompt answer is never a file, even where files are read.
TEST(WordsFromFiles, PromptAnswerIsTakenAsTyped)
{
    std::string dir = make_temp_dir();
    // Uses a library of its own because P1 must be REQUIRED to be asked for; in source it has a
    // prompt text but is optional, and its absence is simply recorded.
    ASSERT_EQ(compile_in(dir, "LIB", ":T\n$P1;REQUIRED;PROMPT=\"File\"\n:(END)\n").run.status, 0);
    // No file MISSING exists, so an answer treated as a response file would end in ?VSK21 instead
    // of a record.
    RunResult r = run_program(VSLTRY_PATH, {"--response-files", "LIB.VSL", "T"}, "@MISSING\n", dir);
    // The "@" stays in the value, and the record follows the prompt directly, as the prompt ends
    // without a line break.
    EXPECT_EQ(r.out, "_File: P1 ST_GIVEN \"@MISSING\"\n");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
