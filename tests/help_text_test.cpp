// help_text_test.cpp - help texts from the definition to the user: vsdc's
// HELP keyword and description lines with their messages and the help
// block they give, the records a load gives with and without them, vsltry
// --help-text, vsldump printing them back and --compare listing changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "compiler_cases.h"

using namespace voskar_test;

namespace {

// A help block's record: the text of record name ("" for a description line).
std::string help(const std::string &name, const std::string &text)
{
    // The text takes the place where other records hold a DEFAULT, and "~" stands where a prompt
    // would. 0x18 joins the bits the rows below show for a switch (0x10) and for REQUIRED (0x08);
    // without_help_blocks knows a help record by that same value in its first two bytes.
    return record(0x0018, name, "~", text);
}

// Lengths on both sides of the limit of 80. A HELP text's closing quote counts towards it, so 79
// letters and a quote pass while 80 and a quote do not; a description may hold 80 letters between
// its quotes.
const std::string t79(79, 't'), t80(80, 't'), t81(81, 't');

// Every row compiles ":DEMO" and the lines after it with /VERBOSE.
SourceCase row(const std::string &what, const std::vector<std::string> &after, int records,
               const std::string &messages, long errors, const std::string &blocks)
{
    std::vector<std::string> all = {":DEMO"};
    all.insert(all.end(), after.begin(), after.end());
    // records counts parameters and switches alone: 100 descriptions still give a summary of 0.
    return {what, lines(all), messages + summary("DEMO", records, errors), 0, blocks};
}

// The long rows are built first and the table follows. In an expected help block the descriptions
// come first, even one written after a switch, and then the texts in the order of their parameters
// and switches. A function with no accepted text has no second block.
std::vector<SourceCase> help_cases()
{
    // The full first row: P1 has 0x08 from REQUIRED, and V has 0x11, a switch (0x10) that is
    // NEGATABLE (0x01).
    const std::string p1 = record(0x08, "P1", "File"), v = record(0x11, "V");
    const std::string p1_line = "$P1;REQUIRED;PROMPT=\"File\"";
    std::vector<std::string> hundred_descriptions;
    for (int i = 0; i < 100; ++i)
        hundred_descriptions.push_back("\"d" + std::to_string(i) + "\"");
    std::vector<std::string> hundred_helps;
    // One fewer than the limit, because a description is put before them below: descriptions and
    // HELP texts share one count of 100.
    for (int i = 0; i < 99; ++i)
        hundred_helps.push_back("/S" + std::to_string(i) + ";HELP=\"h\"");
    std::vector<std::string> description_records;
    for (int i = 0; i < 100; ++i)
        description_records.push_back(help("", "d" + std::to_string(i)));
    // The same 99 switches twice: as the records of the function's own block and as the records of
    // its help block.
    std::vector<std::string> switch_records, switch_helps;
    for (int i = 0; i < 99; ++i) {
        switch_records.push_back(record(0x10, "S" + std::to_string(i)));
        switch_helps.push_back(help("S" + std::to_string(i), "h"));
    }
    std::vector<std::string> hundred_first = hundred_helps;
    hundred_first.insert(hundred_first.begin(), "\"one\"");
    hundred_first.push_back("/LAST;HELP=\"no room\"");
    std::vector<std::string> with_last = switch_records;
    // LAST loses its text but not its place among the switches, hence 100 records in that row's
    // summary.
    with_last.push_back(record(0x10, "LAST"));
    std::vector<std::string> help_records = switch_helps;
    help_records.insert(help_records.begin(), help("", "one"));
    std::vector<std::string> over = hundred_descriptions;
    over.push_back("\"d100\"");

    // A faulty HELP ends the reading of its line: in "HELP;REQUIRED" and "HELP=x;NEGATABLE" the
    // later keyword leaves no bit in the record. An unknown keyword does not, so NEGATABLE after
    // HELPFUL and HELPS still gives 0x11. The record itself stays in both cases. Without a closing
    // quote the text runs to the next semicolon, so "a b;NEGATABLE" gives the text "a b" and the
    // bit as well.
    return source_cases({
        row("texts and descriptions compile silently",
            {"\"Copies a file; says so!\"", p1_line + ";HELP=\"The file to copy\"",
             "/V;NEGATABLE;HELP=\"Says more\"", "\"A second line\""},
            2, "", 0,
            block("DEMO", {p1, v}) +
                block("DEMO", {help("", "Copies a file; says so!"), help("", "A second line"),
                               help("P1", "The file to copy"), help("V", "Says more")})),
        row("a line without HELP has no help record", {p1_line, "/V;HELP=\"Says more\""}, 2, "",
            0, block("DEMO", {p1, record(0x10, "V")}) + block("DEMO", {help("V", "Says more")})),
        row("HELP without equals", {"$P1;HELP;REQUIRED"}, 1,
            "?HELP keyword must supply help string, line 2\n", 1, block("DEMO", {record(0, "P1")})),
        row("HELP without quote", {"/V;HELP=x;NEGATABLE"}, 1,
            "?HELP keyword introduces invalid help string, line 2\n", 1,
            block("DEMO", {record(0x10, "V")})),
        row("HELP with an empty text", {"/V;HELP=\"\""}, 1,
            "?Help string of invalid length, line 2\n", 1, block("DEMO", {record(0x10, "V")})),
        row("HELP ending at its quote", {"/V;HELP=\""}, 1,
            "?Help string of invalid length, line 2\n", 1, block("DEMO", {record(0x10, "V")})),
        row("HELP of 80 and its quote", {"/V;HELP=\"" + t80 + "\""}, 1,
            "?Help string of invalid length, line 2\n", 1, block("DEMO", {record(0x10, "V")})),
        row("HELP of 79 with its quote, 80 without",
            {"/V;HELP=\"" + t79 + "\"", "/W;HELP=\"" + t80}, 2, "", 0,
            block("DEMO", {record(0x10, "V"), record(0x10, "W")}) +
                block("DEMO", {help("V", t79), help("W", t80)})),
        row("HELP without a closing quote runs to the field's end", {"/V;HELP=\"a b;NEGATABLE"},
            1, "", 0, block("DEMO", {record(0x11, "V")}) + block("DEMO", {help("V", "a b")})),
        row("HELPFUL and HELPS are no keywords", {"/V;HELPFUL;HELPS=\"x\";NEGATABLE"}, 1,
            "?Syntax error at [HELPFUL], line 2\n?Syntax error at [HELPS=\"x\"], line 2\n", 2,
            block("DEMO", {record(0x11, "V")})),
        row("a later HELP replaces an earlier one", {"/V;HELP=\"first\";HELP=\"second\""}, 1, "",
            0, block("DEMO", {record(0x10, "V")}) + block("DEMO", {help("V", "second")})),
        row("HELP keeps blanks and letter case", {"$p1 ; help = \"  Says  So \""}, 1, "", 0,
            block("DEMO", {record(0, "P1")}) + block("DEMO", {help("P1", "  Says  So ")})),
        row("a full switch name is the help record's name",
            {"/ABCDEFGHIJKLMNOPQ;HELP=\"long\""}, 1, "", 0,
            block("DEMO", {record(0x10, "ABCDEFGHIJKLMNOP")}) +
                block("DEMO", {help("ABCDEFGHIJKLMNOP", "long")})),
        row("description not closed", {"\"abc"}, 0, "?Description line not closed, line 2\n", 1,
            block("DEMO", {})),
        row("description empty", {"\"\""}, 0, "?Description string of invalid length, line 2\n",
            1, block("DEMO", {})),
        row("description of 81", {"\"" + t81 + "\""}, 0,
            "?Description string of invalid length, line 2\n", 1, block("DEMO", {})),
        row("description of 80", {"\"" + t80 + "\""}, 0, "", 0,
            block("DEMO", {}) + block("DEMO", {help("", t80)})),
        row("text after a description is a syntax error", {"\"Kept\" more text"}, 0,
            "?Syntax error at [MORETEXT], line 2\n", 1,
            block("DEMO", {}) + block("DEMO", {help("", "Kept")})),
        row("100 help texts", hundred_descriptions, 0, "", 0,
            block("DEMO", {}) + block("DEMO", description_records)),
        row("101 descriptions", over, 0, "?Too many help texts in function, line 102\n", 1,
            block("DEMO", {}) + block("DEMO", description_records)),
        row("a 101st HELP", hundred_first, 100, "?Too many help texts in function, line 102\n", 1,
            block("DEMO", with_last) + block("DEMO", help_records)),
        {"description outside a function",
         lines({"\"before\"", ":DEMO", ":(END)", "\"after\""}),
         "?Description line outside function body at line 1\n" + summary("DEMO", 0, 0) +
             "?Description line outside function body at line 4\n",
         0, block("DEMO", {})},
        {"a header ends a function's help texts",
         lines({":A", "\"for A\"", "/V;HELP=\"v\"", ":B", "/V"}),
         summary("A", 1, 0) + summary("B", 1, 0), 0,
         block("A", {record(0x10, "V")}) + block("A", {help("", "for A"), help("V", "v")}) +
             block("B", {record(0x10, "V")})},
    });
}

// Empty on purpose: it gives the suite its name and the type of its parameter.
class CompilerHelpTexts : public testing::TestWithParam<SourceCase> {};

// One test per row, so a failing row is reported under its own name and does not stop the others.
TEST_P(CompilerHelpTexts, Compile)
{
    expect_case(GetParam());
}

// gtest wants the names that row_name returns to be unique in the suite, so a new row needs a
// description of its own.
INSTANTIATE_TEST_SUITE_P(Lines, CompilerHelpTexts, testing::ValuesIn(help_cases()),
                         row_name);

// A definition with help texts and the same without them.
const std::string with_help = lines({
    ":COPY",
    "\"Copies a file to another.\"",
    "\"Both names may hold directories.\"",
    "$P1;REQUIRED;PROMPT=\"From file\";HELP=\"The file to copy\"",
    "$P2;DEFAULT=\"PRN\";HELP=\"Where the copy goes: the printer unless another is named\"",
    "/CONFIRM;NEGATABLE;DEFAULT;HELP=\"Asks before an existing file is replaced\"",
    "/LOG;VALUE;HELP=\"Appends a line per copy to the file named, or copy.log\"",
    "/MODE;VALUE;REQUIRED;PROMPT=\"Mode\"",
    "/?;HELP=\"Shows this help\"",
    ":(END)",
    ":DIR",
    "$P1;DEFAULT=\"*.*\"",
    "/FULL;HELP=\"Every detail of each file, abcdefghijklmnopq\"",
    ":EMPTY",
    "\"Does nothing\"",
});
// Keep this in step with with_help: same functions, same order, same keywords apart from HELP and
// the description lines. The tests below compare blocks byte for byte and count the differences,
// so any other change here shows up as a failure there.
const std::string without_help = lines({
    ":COPY",
    "$P1;REQUIRED;PROMPT=\"From file\"",
    "$P2;DEFAULT=\"PRN\"",
    "/CONFIRM;NEGATABLE;DEFAULT",
    "/LOG;VALUE",
    "/MODE;VALUE;REQUIRED;PROMPT=\"Mode\"",
    "/?",
    ":(END)",
    ":DIR",
    "$P1;DEFAULT=\"*.*\"",
    "/FULL",
    ":EMPTY",
});

// The blocks of a library other than its help blocks.
std::string without_help_blocks(const std::string &blocks)
{
    // before holds the nine name bytes of the last block kept as a function's own, the block a
    // help block has to follow directly.
    std::string kept, before;
    // A block is a head of 13 bytes and then 150 bytes per record. at moves on by at least the
    // head each time, so the walk ends even over blocks without records.
    for (size_t at = 0; at + 13 <= blocks.size();) {
        // The count is two bytes, low byte first. Going through unsigned char keeps a byte from
        // 0x80 up from turning negative before it is widened.
        uint32_t count = static_cast<uint32_t>(static_cast<unsigned char>(blocks[at + 9])) |
                         static_cast<uint32_t>(static_cast<unsigned char>(blocks[at + 10])) << 8;
        // A block of two records takes 13 + 2 * 150 = 313 bytes.
        std::string whole = blocks.substr(at, 13 + count * 150);
        // A block without records is never a help block, and neither is the first block, since the
        // empty before equals no nine bytes.
        bool is_help = count > 0 && whole.compare(0, 9, before) == 0;
        // One record of another kind makes the whole block a function's. The length 2 is needed
        // because the literal holds a NUL, where a plain conversion would stop.
        for (uint32_t i = 0; is_help && i < count; ++i)
            is_help = whole.compare(13 + i * 150, 2, std::string("\x18\0", 2)) == 0;
        if (!is_help)
            kept += whole;
        // Clearing the name after a help block means a second one of the same name right behind it
        // is kept as a function block, which is how vsltry lists TWICE.VSL further down.
        before = is_help ? std::string() : whole.substr(0, 9);
        at += whole.size();
    }
    return kept;
}

// The help texts change nothing an older runtime reads: every function
// block is byte for byte the one the source without them gives, and a
// load of the first block of each name (which is all an older loader
// reads) finds exactly those blocks; today's loader gives the same records.
TEST(HelpTextLibrary, FunctionBlocksAsWithoutTexts)
{
    // Two directories let both libraries be called LIB.VSL, so a file name in a message or in the
    // library cannot make the two sides differ.
    Scratch with, without;
    Compiled a = compile_in(with.dir, "LIB", with_help);
    Compiled b = compile_in(without.dir, "LIB", without_help);
    // vsdc without /VERBOSE prints nothing for a source without faults; any message here would
    // make the comparisons below meaningless.
    ASSERT_EQ(a.run.out, "");
    ASSERT_EQ(b.run.out, "");
    // The signature runs up to and including the byte 0x1A, and help texts must not alter it.
    EXPECT_EQ(a.library.substr(0, a.library.find('\x1A') + 1),
              b.library.substr(0, b.library.find('\x1A') + 1));
    EXPECT_EQ(without_help_blocks(a.blocks), b.blocks);
    // Guards the line above: if vsdc wrote no help blocks at all, the filtered comparison would
    // pass without testing anything.
    EXPECT_NE(a.blocks, b.blocks);
    // The calls cover abbreviated and negated switches, values, a lower-case function name and a
    // function without records.
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"COPY", "a", "/LOG=x", "/NOC"},
                                               {"copy", "a", "b", "/?", "/MODE=t"},
                                               {"DIR", "/F"},
                                               {"EMPTY"}}) {
        std::vector<std::string> full = {"LIB.VSL"};
        full.insert(full.end(), args.begin(), args.end());
        RunResult x = run_program(VSLTRY_PATH, full, "", with.dir);
        RunResult y = run_program(VSLTRY_PATH, full, "", without.dir);
        EXPECT_EQ(x.out, y.out) << args[0];
        EXPECT_EQ(x.status, 0) << x.out;
    }
}

// The runtime as it was released before help texts, built from the
// repository's history: it loads a library with help texts exactly as the
// same library without them (skipped where the history is not at hand).
TEST(HelpTextLibrary, OlderRuntimeReadsTheSameRecords)
{
    SKIP_UNDER_WINE("the older vsltry is built for this host");
    const std::string release = "170d71b";     // the last commit before help texts
    Scratch scratch;
    std::string source = std::string(VOSKAR_SOURCE_DIR);
    // cat-file -e answers by its exit status alone whether the commit is there, so a source tree
    // without git or with a shallow history skips the test instead of failing it.
    if (std::system(("git -C '" + source + "' cat-file -e " + release +
                     "^{commit} >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "the repository's history is not at hand";
    std::string old = scratch.path("old");
    // The commit is unpacked inside the scratch directory, which leaves the working tree as it is.
    // The steps are joined by && so that the first failure ends the build, and grep drops the
    // sources meant for Windows.
    std::string build = "mkdir '" + old + "' && git -C '" + source + "' archive " + release +
                        " | tar -x -C '" + old + "' && cd '" + old +
                        "' && cc -w -Iruntime/include -Iruntime -Itools -o vsltry "
                        "$(ls runtime/*.c | grep -v windows) tools/vsltry.c tools/tool_options.c "
                        "tools/completion.c tools/completion_scripts.c -lpthread";
    ASSERT_EQ(std::system(build.c_str()), 0);
    // Both libraries share one directory here and need different names, so the calls below must
    // not lead to a message that names the library file.
    compile_in(scratch.dir, "WITH", with_help);
    compile_in(scratch.dir, "WITHOUT", without_help);
    // The last two calls go beyond the test above: a parameter EMPTY does not take, and a function
    // that does not exist. This is why the statuses are compared with each other and not with 0.
    for (const std::vector<std::string> &args :
         std::vector<std::vector<std::string>>{{"COPY", "a", "/LOG=x", "/NOC"},
                                               {"copy", "a", "b", "/?", "/MODE=t"},
                                               {"DIR", "/F"},
                                               {"EMPTY"},
                                               {"EMPTY", "x"},
                                               {"NONE"}}) {
        std::vector<std::string> with = {"WITH.VSL"}, without = {"WITHOUT.VSL"};
        with.insert(with.end(), args.begin(), args.end());
        without.insert(without.end(), args.begin(), args.end());
        RunResult a = run_program(old + "/vsltry", with, "", scratch.dir);
        RunResult b = run_program(old + "/vsltry", without, "", scratch.dir);
        // Today's vsltry reads the library with texts too; its output must equal what the older
        // one printed.
        RunResult c = run_program(VSLTRY_PATH, with, "", scratch.dir);
        EXPECT_EQ(a.out, b.out) << args[0];
        EXPECT_EQ(a.status, b.status) << args[0];
        EXPECT_EQ(c.out, a.out) << args[0];
    }
    // The usage line is built from the same records, so the older program must print it alike for
    // both libraries.
    RunResult usage = run_program(old + "/vsltry", {"--usage", "WITH.VSL", "COPY"}, "", scratch.dir);
    EXPECT_EQ(usage.out,
              run_program(old + "/vsltry", {"--usage", "WITHOUT.VSL", "COPY"}, "", scratch.dir).out);
}

// The help text of COPY at width 40 and 80, and a function without texts.
struct HelpTextCase {
    // The words after --help-text; the last one labels a failure.
    std::vector<std::string> args;
    std::string out;
    int status;
};

// One table for two tests, the plain run and the one under valgrind, so a new row is checked for
// memory errors as well.
std::vector<HelpTextCase> help_text_cases()
{
    // The usage line is not wrapped: it is the same at width 40, though it is longer than that.
    const std::string usage =
        "Usage: COPY From file [P2] /[NO]C[ONFIRM] /L[OG][=value] /M[ODE]=value /?\n";
    const std::string descriptions =
        "\nCopies a file to another.\nBoth names may hold directories.\n\n";
    // Texts are indented by six columns, which count towards the width. At 40 that leaves 34:
    // "Where the copy goes: the printer" has 32 letters, and "unless" would make it 39. At the
    // least width of 20, 14 are left, too few for the 17 letters of abcdefghijklmnopq. A record
    // without a text, such as MODE, has its heading line alone.
    return {
        {{"LIB.VSL", "COPY", "40"},
         usage + descriptions +
             "  From file\n"
             "      The file to copy\n"
             "  [P2]  default \"PRN\"\n"
             "      Where the copy goes: the printer\n"
             "      unless another is named\n"
             "  /[NO]C[ONFIRM]  default on\n"
             "      Asks before an existing file is\n"
             "      replaced\n"
             "  /L[OG][=value]\n"
             "      Appends a line per copy to the\n"
             "      file named, or copy.log\n"
             "  /M[ODE]=value  prompt \"Mode\"\n"
             "  /?\n"
             "      Shows this help\n",
         0},
        {{"LIB.VSL", "COPY"},
         usage + descriptions +
             "  From file\n"
             "      The file to copy\n"
             "  [P2]  default \"PRN\"\n"
             "      Where the copy goes: the printer unless another is named\n"
             "  /[NO]C[ONFIRM]  default on\n"
             "      Asks before an existing file is replaced\n"
             "  /L[OG][=value]\n"
             "      Appends a line per copy to the file named, or copy.log\n"
             "  /M[ODE]=value  prompt \"Mode\"\n"
             "  /?\n"
             "      Shows this help\n",
         0},
        // Below 20 columns is 20: a word too long for the room stands alone.
        {{"LIB.VSL", "DIR", "5"},
         "Usage: DIR [P1] /F[ULL]\n  [P1]  default \"*.*\"\n  /F[ULL]\n      Every detail\n"
         "      of each file,\n      abcdefghijklmnopq\n",
         0},
        // A function without records keeps no texts.
        {{"LIB.VSL", "EMPTY", "0"}, "Usage: EMPTY\n", 0},
        {{"LIB.VSL", "COPY", "wide"}, "usage: vsltry --help-text LIBRARY FUNCTION [WIDTH]\n", 1},
        {{"LIB.VSL"}, "usage: vsltry --help-text LIBRARY FUNCTION [WIDTH]\n", 1},
        {{"LIB.VSL", "NONE"}, "?VSK03: Function 'NONE' not found\n", 1},
    };
}

TEST(HelpTextLibrary, VsltryHelpText)
{
    Scratch scratch;
    compile_in(scratch.dir, "LIB", with_help);
    for (const HelpTextCase &c : help_text_cases()) {
        std::vector<std::string> args = {"--help-text"};
        // The library is named without a directory, so the program has to run in scratch.dir,
        // where compile_in left it.
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = run_program(VSLTRY_PATH, args, "", scratch.dir);
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.status, c.status) << c.args.back();
    }
}

// The same under valgrind: no memory error, nothing left in use.
TEST(HelpTextLibrary, VsltryHelpTextUnderValgrind)
{
    SKIP_UNDER_WINE("valgrind runs Linux programs");
    // Valgrind cannot run a program built with AddressSanitizer, as both take over the memory of
    // the process.
    SKIP_UNDER_ADDRESS_SANITIZER();
    if (std::system("test -x /usr/bin/valgrind") != 0)
        GTEST_SKIP() << "valgrind is not installed";
    Scratch scratch;
    compile_in(scratch.dir, "LIB", with_help);
    for (const HelpTextCase &c : help_text_cases()) {
        // -q keeps valgrind silent unless it finds something, so an empty standard error is part
        // of the proof. 99 is a status no row expects, so a memory error cannot pass for a usage
        // error's 1.
        std::vector<std::string> args = {"-q", "--leak-check=full", "--error-exitcode=99",
                                         VSLTRY_PATH, "--help-text"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = run_program("/usr/bin/valgrind", args, "", scratch.dir);
        EXPECT_EQ(r.out, c.out) << c.args.back();
        EXPECT_EQ(r.status, c.status) << c.args.back() << r.err;
        EXPECT_EQ(r.err, "") << c.args.back();
    }
}

// The verb list shows each command's first description line, the notations
// padded to the longest of the list and two blanks; a command without one
// ends at its notation.
TEST(HelpTextLibrary, VerbListWithDescriptions)
{
    Scratch scratch;
    // SHOW's first block has a HELP text on its switch but no description, so it gets no text in
    // the list, and the second SHOW's line is not lent to it. SET begins SETUP, which makes SETU
    // the shortest form of the latter.
    compile_in(scratch.dir, "LIB",
               lines({":SHOW", "/ALL;HELP=\"Everything\"", ":SET", "\"Sets a value\"",
                      "\"A second line\"", ":SETUP", "/X;HELP=\"x\"", ":COPY", "\"Copies a file\"",
                      ":SHOW", "\"Never chosen\""}));
    RunResult r = run_program(VSLTRY_PATH, {"--verbs", "LIB.VSL"}, "", scratch.dir);
    // "SHOW (never selected)" has 21 characters and is the longest notation, so the descriptions
    // start after 23.
    EXPECT_EQ(r.out, "SH[OW]\n"
                     "SET                    Sets a value\n"
                     "SETU[P]\n"
                     "C[OPY]                 Copies a file\n"
                     "SHOW (never selected)  Never chosen\n");
    EXPECT_EQ(r.status, 0);
    // Help blocks must not be taken for verbs: "sh" still finds the first SHOW, and "/a" its
    // switch ALL.
    RunResult chosen = run_program(VSLTRY_PATH, {"--verb", "LIB.VSL", "sh", "/a"}, "", scratch.dir);
    EXPECT_EQ(chosen.out, "VERB SHOW\nALL ST_GIVEN null\n");

    // A block of help records right after a help block is no help block:
    // a later block of an earlier name.
    scratch.write("TWICE.VSL",
                  library_file({block("SHOW", {}), block("SHOW", {help("", "Shows")}),
                                block("SHOW", {help("", "Twice")})}));
    RunResult twice = run_program(VSLTRY_PATH, {"--verbs", "TWICE.VSL"}, "", scratch.dir);
    EXPECT_EQ(twice.out, "S[HOW]                 Shows\nSHOW (never selected)\n");
}

// vsldump prints the texts back so that the dump compiles to the same
// bytes, also where a line is full.
TEST(HelpTextLibrary, DumpCompilesBack)
{
    // The lengths fill a source line to the 131 characters vsdc reads as one. /W has 18 characters
    // up to its default, 59 of default, 8 up to the help text, 45 of text and the closing quote:
    // 131. /X comes to 131 without a closing quote, so a dump that added one would run over.
    const std::string p49(49, 'p'), d59(59, 'd');
    for (const std::string &source :
         {with_help,
          lines({":FULL", "\"" + t80 + "\"", "/V;NEGATABLE;VALUE;REQUIRED;HELP=\"" + t80,
                 "/W;VALUE;DEFAULT=\"" + d59 + "\";HELP=\"" + std::string(45, 'h') + "\"",
                 "/X;VALUE;REQUIRED;PROMPT=\"" + p49 + "\";HELP=\"" + std::string(48, 'h'),
                 "/ABCDEFGHIJKLMNOPQ;HELP=\"A b C\""})}) {
        Scratch scratch;
        Compiled original = compile_in(scratch.dir, "ORIG", source);
        // A message here would mean the source is at fault, not the dump.
        ASSERT_EQ(original.run.out, "") << source;
        RunResult dumped = run_program(VSLDUMP_PATH, {"ORIG.VSL"}, "", scratch.dir);
        EXPECT_EQ(dumped.status, 0) << dumped.out;
        EXPECT_EQ(dumped.out.find("! warning"), std::string::npos) << dumped.out;
        // The dump is used as a source just as it was printed, so whatever vsldump writes must be
        // something vsdc accepts without a message.
        Compiled back = compile_in(scratch.dir, "BACK", dumped.out);
        EXPECT_EQ(back.run.out, "") << dumped.out;
        EXPECT_EQ(back.blocks, original.blocks) << dumped.out;
    }
}

// A help block that no source gives back is named in the dump's warning.
TEST(HelpTextLibrary, DumpWarnsOfAHelpTextItCannotGive)
{
    Scratch scratch;
    // The library is put together by hand because vsdc cannot make it: a text from a source ends
    // at its second quote, so 'say "so"' would be stored as 'say '.
    scratch.write("ODD.VSL", library_file({block("F", {record(0x10, "V")}),
                                           block("F", {help("V", "say \"so\"")})}));
    RunResult r = run_program(VSLDUMP_PATH, {"ODD.VSL"}, "", scratch.dir);
    // Status 2 tells a dump with warnings from a clean one (0) and from a failure (1).
    EXPECT_EQ(r.status, 2);
    // Just the first line is compared, as the warning comes ahead of the dumped source.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
              "! warning: help record 1 (V): its help text \"say \"so\"\" compiles back as "
              "\"say \"\n");
}

// --compare lists what the help texts change, never as breaking.
TEST(HelpTextLibrary, CompareListsHelpChanges)
{
    Scratch scratch;
    compile_in(scratch.dir, "WITH", with_help);
    compile_in(scratch.dir, "WITHOUT", without_help);
    // The list is the same whether the texts are added or removed, so it serves both runs. MODE is
    // missing from it because it has no HELP in either source.
    const std::string changes = "  COPY: P1 help changed\n"
                                "  COPY: P2 help changed\n"
                                "  COPY: CONFIRM help changed\n"
                                "  COPY: LOG help changed\n"
                                "  COPY: ? help changed\n"
                                "  COPY: description changed\n"
                                "  DIR: FULL help changed\n"
                                "  EMPTY: description changed\n"
                                "0 breaking, 8 other changes\n";
    RunResult added = run_program(VSLDUMP_PATH, {"--compare", "WITHOUT.VSL", "WITH.VSL"}, "",
                                  scratch.dir);
    EXPECT_EQ(added.out, changes);
    EXPECT_EQ(added.status, 0);
    // Taking texts away is no breaking change either, so the status stays 0.
    RunResult removed = run_program(VSLDUMP_PATH, {"--compare", "WITH.VSL", "WITHOUT.VSL"}, "",
                                    scratch.dir);
    EXPECT_EQ(removed.out, changes);
    EXPECT_EQ(removed.status, 0);

    // Help lines come after the record's other changes, the description last.
    compile_in(scratch.dir, "NEW", lines({":DIR", "\"Lists\"", "$P1;DEFAULT=\"*\"",
                                          "/FULL;NEGATABLE;HELP=\"All\"", "/PAGE"}));
    // Against this, NEW changes a default, makes FULL negatable and gives it a text, adds PAGE and
    // adds a description.
    compile_in(scratch.dir, "OLD", lines({":DIR", "$P1;DEFAULT=\"*.*\"", "/FULL"}));
    RunResult mixed =
        run_program(VSLDUMP_PATH, {"--compare", "OLD.VSL", "NEW.VSL"}, "", scratch.dir);
    // The newly accepted spellings come first, for the whole function, and the changes of the
    // single records after them. FULL shows the order within a record: NEGATABLE, then its help.
    EXPECT_EQ(mixed.out, "  DIR: /NOF /NOFU /NOFUL /NOFULL (negation of FULL) now accepted\n"
                         "  DIR: /P /PA /PAG /PAGE (PAGE) now accepted\n"
                         "  DIR: P1 default changed\n"
                         "  DIR: switch FULL now NEGATABLE\n"
                         "  DIR: FULL help changed\n"
                         "  DIR: /PAGE added\n"
                         "  DIR: description changed\n"
                         "0 breaking, 7 other changes\n");
    EXPECT_EQ(mixed.status, 0);
}

} // namespace
