// compiler_files_test.cpp - the files of a vsdc run: the names it derives,
// how they are found on the host, what it refuses to open or overwrite, and
// how a failed write ends the run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "compiler_cases.h"

using namespace voskar_test;

namespace {

// The names one run derives from its command line or prompt answers.
struct NameCase {
    std::vector<std::string> args;
    std::string input;      // prompt answers
    std::string source;     // host file read, below the directory
    std::string library;    // host file written
    std::string out;
    std::string name = {};
    const char *not_under_wine = nullptr;  // why the row cannot apply to the Windows programs
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    for (const std::string &a : c.args)
        *os << "[" << a << "]";
    *os << " input '" << c.input << "'";
}

class CompilerFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(CompilerFileNames, SourceReadLibraryWritten)
{
    const NameCase &c = GetParam();
    SKIP_ROW_UNDER_WINE(c.not_under_wine);
    Scratch scratch;
    scratch.put(c.source, lines({":A"}));
    std::filesystem::create_directories(
        std::filesystem::path(scratch.path(c.library)).parent_path());
    RunResult r = vsdc(scratch, c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> expected = {c.source, c.library};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(scratch.files(), expected);
    EXPECT_EQ(after_signature(read_file(scratch.path(c.library))), block("A", {}));
}

INSTANTIATE_TEST_SUITE_P(
    Derived, CompilerFileNames,
    testing::ValuesIn(named(std::vector<NameCase>{
        {{"DEMO"}, "", "DEMO.VSD", "DEMO.VSL", ""},
        {{"demo.txt"}, "", "DEMO.TXT", "DEMO.VSL", ""},
        {{"demo."}, "", "DEMO", "DEMO.VSL", "", "demo_FinalDot"},
        {{"defs\\"}, "", "DEFS/NONAME.VSD", "NONAME.VSL", "", "defs_DirectoryOnly"},
        {{"verylongname.abcdef"}, "", "VERYLONG.ABC", "VERYLONG.VSL", ""},
        {{"x.y.z"}, "", "X.Y.Z", "X.Y.VSL", ""},
        {{"c:defs\\demo"}, "", "DEFS/DEMO.VSD", "DEMO.VSL", "", "", wine_drives},
        {{"DEMO", "/OUTPUT=lib\\x"}, "", "DEMO.VSD", "LIB/X.VSL", ""},
        {{"DEMO", "/O=x.lib"}, "", "DEMO.VSD", "X.LIB", ""},
        {{"DEMO", "/OUTPUT=lib\\"}, "", "DEMO.VSD", "LIB/.VSL", "",
         "DEMO_OUTPUT_lib_DirectoryOnly"},
        {{"DEMO", "/OUTPUT="}, "", "DEMO.VSD", ".VSL", "", "DEMO_OUTPUT_Empty"},
        {{"DEMO", "/OUTPUT=x."}, "", "DEMO.VSD", "X", "", "DEMO_OUTPUT_x_FinalDot"},
        {{"DEMO", "/OUTPUT=c:x"}, "", "DEMO.VSD", "X.VSL", "", "", wine_drives},
        {{"defs\\demo", "/OUTPUT=out"}, "", "DEFS/DEMO.VSD", "OUT.VSL", ""},
        {{"DEMO", "/OUTPUT=A", "/OUTPUT=b"}, "", "DEMO.VSD", "B.VSL", ""},
        {{}, "demo\n", "DEMO.VSD", "DEMO.VSL", "_Filename: "},
        {{"-"}, "demo\n", "DEMO.VSD", "DEMO.VSL", "_Filename: ", "Dash_Answer_demo"},
        {{}, "\n\ndemo\n", "DEMO.VSD", "DEMO.VSL", "_Filename: _Filename: _Filename: ",
         "EmptyAnswers_Answer_demo"},
        {{}, "   \n", "NONAME.VSD", "NONAME.VSL", "_Filename: ", "Answer_Blanks"},
        {{}, "   demo\n", "DEMO.VSD", "DEMO.VSL", "_Filename: ", "Answer_LeadingBlanks_demo"},
        {{}, "defs/demo\n", "DEFS/DEMO.VSD", "DEMO.VSL", "_Filename: ",
         "Answer_defs_demo_NotSplitAtSlash"},
    },
    [](const NameCase &c) {
        std::string text;
        for (const std::string &a : c.args)
            text += a + " ";
        return c.input.empty() ? text : text + "Answer " + c.input;
    })),
    row_name);

}  // namespace

TEST(CompilerFiles, AbsoluteNameWithDrive)
{
    // c:\<directory>\defs\demo: the drive names the host's one file system,
    // the letter case of the directories does not matter, and the library
    // still goes to the current directory.
    Scratch scratch;
    scratch.put("defs/demo.vsd", demo_source);
    SKIP_UNDER_WINE(wine_drives);
    std::string dos = "c:" + scratch.dir + "/defs/demo";
    for (char &c : dos)
        if (c == '/')
            c = '\\';
    std::string upper = dos;
    for (char &c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    Scratch cwd;
    RunResult r = vsdc(cwd, {dos});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(cwd.files(), std::vector<std::string>{"DEMO.VSL"});
    EXPECT_EQ(after_signature(read_file(cwd.path("DEMO.VSL"))), demo_block);

    std::string nothing = upper.substr(0, upper.size() - 4) + "NOTHING.VSD";
    RunResult missing = vsdc(cwd, {dos.substr(0, dos.size() - 4) + "nothing"});
    EXPECT_EQ(missing.out, "?File '" + nothing + "' not found\n");
    EXPECT_EQ(missing.status, 1);
}

TEST(CompilerFiles, FilesThatCannotBeOpened)
{
    Scratch scratch;
    RunResult missing = vsdc(scratch, {"demo"});
    EXPECT_EQ(missing.out, "?File 'DEMO.VSD' not found\n");
    EXPECT_EQ(missing.status, 1);
    RunResult dotted = vsdc(scratch, {"demo."});
    EXPECT_EQ(dotted.out, "?File 'DEMO.' not found\n");
    EXPECT_TRUE(scratch.files().empty());

    scratch.put("DEMO.VSD", demo_source);
    RunResult no_directory = vsdc(scratch, {"DEMO", "/OUTPUT=nodir\\x"});
    EXPECT_EQ(no_directory.out, "?File 'NODIR\\X.VSL' could not be created\n");
    EXPECT_EQ(no_directory.status, 1);
    std::filesystem::create_directory(scratch.path("LIB.VSL"));
    RunResult a_directory = vsdc(scratch, {"DEMO", "/OUTPUT=lib", "/VERBOSE"});
    EXPECT_EQ(a_directory.out, "?File 'LIB.VSL' could not be created\n");
    EXPECT_EQ(a_directory.status, 1);
    EXPECT_EQ(scratch.files(), std::vector<std::string>{"DEMO.VSD"});

    SKIP_UNDER_WINE(wine_directories);
    // A source that opens but cannot be read: a directory. It is found out
    // before the library is created, so an existing library stays as it was.
    Scratch other;
    std::filesystem::create_directory(other.path("DEMO.VSD"));
    other.put("DEMO.VSL", "kept");
    RunResult unreadable = vsdc(other, {"demo"});
    EXPECT_EQ(unreadable.out, "?Error reading file 'DEMO.VSD'\n");
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(read_file(other.path("DEMO.VSL")), "kept");
}

TEST(CompilerFiles, HostFileNames)
{
    // A lower-case source is found; a new library gets the upper-case name.
    {
        Scratch scratch;
        scratch.put("demo.vsd", demo_source);
        RunResult r = vsdc(scratch, {"demo"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(scratch.files(), (std::vector<std::string>{"DEMO.VSL", "demo.vsd"}));
        EXPECT_EQ(after_signature(read_file(scratch.path("DEMO.VSL"))), demo_block);
    }
    // An existing library of any letter case is replaced, not doubled.
    {
        Scratch scratch;
        scratch.put("defs/Demo.Vsd", demo_source);
        scratch.put("demo.vsl", std::string(1000, 'x'));
        RunResult r = vsdc(scratch, {"DEFS\\DEMO"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(scratch.files(), (std::vector<std::string>{"defs/Demo.Vsd", "demo.vsl"}));
        EXPECT_EQ(after_signature(read_file(scratch.path("demo.vsl"))), demo_block);
    }
    // An entry of exactly the name wins; otherwise the first in byte order.
    SKIP_UNDER_WINE(wine_case_pairs);
    {
        Scratch scratch;
        scratch.put("DEMO.VSD", lines({":EXACT"}));
        scratch.put("Demo.vsd", lines({":FIRST"}));
        scratch.put("demo.vsd", lines({":LAST"}));
        vsdc(scratch, {"DEMO"});
        EXPECT_EQ(after_signature(read_file(scratch.path("DEMO.VSL"))), block("EXACT", {}));
        std::filesystem::remove(scratch.path("DEMO.VSD"));
        vsdc(scratch, {"DEMO"});
        EXPECT_EQ(after_signature(read_file(scratch.path("DEMO.VSL"))), block("FIRST", {}));
    }
}

namespace {

// A library name that denotes the source file.
struct Replace {
    std::string source;                 // host file
    std::vector<std::string> args;
    std::string library;                // as the message names it
    std::string name = {};
    const char *not_under_wine = nullptr;  // why the row cannot apply to the Windows programs
};

void PrintTo(const Replace &c, std::ostream *os)
{
    for (const std::string &a : c.args)
        *os << "[" << a << "]";
}

class CompilerLibraryIsSource : public testing::TestWithParam<Replace> {};

TEST_P(CompilerLibraryIsSource, SourceUntouched)
{
    const Replace &c = GetParam();
    SKIP_ROW_UNDER_WINE(c.not_under_wine);
    Scratch scratch;
    scratch.put(c.source, demo_source);
    RunResult r = vsdc(scratch, c.args);
    EXPECT_EQ(r.out, "?Library file '" + c.library + "' would replace the source\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(scratch.files(), std::vector<std::string>{c.source});
    EXPECT_EQ(read_file(scratch.path(c.source)), demo_source);
}

INSTANTIATE_TEST_SUITE_P(
    LibraryWouldReplaceTheSource, CompilerLibraryIsSource,
    testing::ValuesIn(named(std::vector<Replace>{
        {"DEMO.VSD", {"DEMO", "/OUTPUT=DEMO.VSD"}, "DEMO.VSD"},
        {"DEMO.VSD", {"DEMO", "/OUTPUT=.\\demo.vsd"}, ".\\DEMO.VSD"},
        {"demo.vsd", {"demo", "/OUTPUT=Demo.Vsd"}, "DEMO.VSD"},
        {"DEMO.VSL", {"demo.vsl"}, "DEMO.VSL"},
        {"DEFS/DEMO.VSD", {"defs\\demo", "/OUTPUT=c:defs\\..\\defs\\demo.vsd"},
         "C:DEFS\\..\\DEFS\\DEMO.VSD", "", wine_drives},
    },
    [](const Replace &c) {
        std::string text;
        for (const std::string &a : c.args)
            text += a + " ";
        return text;
    })),
    row_name);

}  // namespace

TEST(CompilerFiles, LinkToTheSourceWouldReplaceIt)
{
    // Other names of the same file: a symbolic and a hard link.
    Scratch scratch;
    scratch.put("DEMO.VSD", demo_source);
    ASSERT_EQ(symlink("DEMO.VSD", scratch.path("LINK.VSL").c_str()), 0);
    ASSERT_EQ(link(scratch.path("DEMO.VSD").c_str(), scratch.path("HARD.VSL").c_str()), 0);
    for (const char *name : {"link", "hard"}) {
        RunResult r = vsdc(scratch, {"DEMO", std::string("/OUTPUT=") + name});
        std::string upper = name[0] == 'l' ? "LINK.VSL" : "HARD.VSL";
        EXPECT_EQ(r.out, "?Library file '" + upper + "' would replace the source\n");
        EXPECT_EQ(r.status, 1);
    }
    EXPECT_EQ(read_file(scratch.path("DEMO.VSD")), demo_source);
    EXPECT_EQ(scratch.files(), (std::vector<std::string>{"DEMO.VSD", "HARD.VSL", "LINK.VSL"}));
}

TEST(CompilerFiles, NoOutputChecksOnly)
{
    const std::string source = lines({":A", "$P1;FOO", "/S;VALUE;VALUE", ":B", "$P1"});
    Compiled written = compile(source, {"/VERBOSE"});
    ASSERT_EQ(written.run.status, 0);

    Scratch scratch;
    scratch.put("DEMO.VSD", source);
    scratch.put("DEMO.VSL", "older library");
    RunResult checked = vsdc(scratch, {"DEMO", "/VERBOSE", "/NOOUTPUT"});
    EXPECT_EQ(checked.out, written.run.out);
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(read_file(scratch.path("DEMO.VSL")), "older library");

    // Fatal errors end it as usual; no file appears.
    Scratch fatal;
    fatal.put("DEMO.VSD", lines({":A", "$P2"}));
    RunResult stopped = vsdc(fatal, {"DEMO", "/NOO"});
    EXPECT_EQ(stopped.out, "?Parameter name invalid in context, line 2\n");
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(fatal.files(), std::vector<std::string>{"DEMO.VSD"});

    // Nothing is written, so a source named like a library may be checked.
    Scratch library_named;
    library_named.put("DEMO.VSL", demo_source);
    RunResult r = vsdc(library_named, {"demo.vsl", "/NOOUTPUT"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(library_named.path("DEMO.VSL")), demo_source);
}

namespace {

// A library that cannot be written, /dev/full: a small one fails at the final
// close, a large one while it is written; neither ends with 0, both say so.
struct FullCase {
    std::string name;
    std::string source;
};

void PrintTo(const FullCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string large_source()
{
    std::string large;
    for (int i = 0; i < 400; ++i)
        large += lines({":F" + std::to_string(i), "$P1;REQUIRED;PROMPT=\"Name\"", "/S;VALUE"});
    return large;
}

class CompilerFailedWrite : public testing::TestWithParam<FullCase> {};

TEST_P(CompilerFailedWrite, GivesStatus255)
{
    SKIP_UNDER_WINE(wine_devices);
    Scratch scratch;
    scratch.put("DEMO.VSD", GetParam().source);
    RunResult r = vsdc(scratch, {"DEMO", "/OUTPUT=\\dev\\full."});
    EXPECT_EQ(r.out, "?Error writing library file '\\DEV\\FULL.'\n");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(scratch.files(), std::vector<std::string>{"DEMO.VSD"});
}

INSTANTIATE_TEST_SUITE_P(DevFull, CompilerFailedWrite,
                         testing::Values(FullCase{"AtTheFinalClose", demo_source},
                                         FullCase{"WhileWriting", large_source()}),
                         row_name);

}  // namespace
