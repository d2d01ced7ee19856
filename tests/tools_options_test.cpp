// tools_options_test.cpp - the options of vsltry and vsldump (-h, --help,
// --version, vsltry --usage) and their memory message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"

namespace {

// A temp directory holding LIB.VSL compiled from source.
std::string compiled(const std::string &source)
{
    // The directory is left in place when the test ends: nothing here removes it, and the caller
    // only gets its path.
    std::string dir = make_temp_dir();
    write_file(dir + "/LIB.VSD", source);
    RunResult r = run_program(VSDC_PATH, {"LIB"}, "", dir);
    // EXPECT rather than ASSERT, because an ASSERT can only return from a void function. After a
    // failed compile the caller therefore goes on, and its own checks fail too.
    EXPECT_EQ(r.status, 0) << r.out;
    return dir;
}

// One run of a tool: out is compared with the whole output, not searched for in it, so a changed
// line end or an extra line fails the case.
struct OptionCase {
    std::string program;
    std::vector<std::string> args;
    std::string out;
    int status;
};

TEST(ToolOptions, HelpAndVersion)
{
    // A wrong call is answered with this single line and status 1, while a request for help gets
    // every form and status 0.
    const std::string try_usage = "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n";
    const std::string try_help =
        "usage: vsltry LIBRARY FUNCTION [ARGUMENT ...]\n"
        "       vsltry [--env NAME] [--response-files] LIBRARY FUNCTION [ARGUMENT ...]\n"
        "       vsltry --verb [--env NAME] [--response-files] LIBRARY [ARGUMENT ...]\n"
        "       vsltry --verbs LIBRARY\n"
        "       vsltry --help-text LIBRARY FUNCTION [WIDTH]\n"
        "       vsltry --usage LIBRARY FUNCTION\n"
        "       vsltry --completion bash|zsh|fish LIBRARY FUNCTION [PROGRAM]\n"
        "       vsltry --help | --version\n";
    const std::string dump_usage = "usage: vsldump LIBRARY\n";
    const std::string dump_help = "usage: vsldump LIBRARY\n"
                                  "       vsldump --compare OLD NEW\n"
                                  "       vsldump --check [--strict] SOURCE...\n"
                                  "       vsldump --help | --version\n";
    // These runs get no directory with a library in it: the row naming LIB.VSL expects the usage
    // line, not a message about the file.
    const OptionCase cases[] = {
        {VSLTRY_PATH, {"-h"}, try_help, 0},
        {VSLTRY_PATH, {"--help"}, try_help, 0},
        {VSLTRY_PATH, {"--version"}, "vsltry 1.1.0\n", 0},
        {VSLDUMP_PATH, {"-h"}, dump_help, 0},
        {VSLDUMP_PATH, {"--help"}, dump_help, 0},
        {VSLDUMP_PATH, {"--version"}, "vsldump 1.1.0\n", 0},
        // Options are options only as the first argument.
        {VSLDUMP_PATH, {"LIB.VSL", "-h"}, dump_usage, 1},
        {VSLTRY_PATH, {"-H"}, try_usage, 1},
    };
    for (const OptionCase &c : cases) {
        RunResult r = run_program(c.program, c.args);
        // Each row needs at least one argument, since args[0] is read for the failure message.
        EXPECT_EQ(r.out, c.out) << c.program << " " << c.args[0];
        EXPECT_EQ(r.status, c.status) << c.program << " " << c.args[0];
    }
}

TEST(ToolOptions, VsltryUsageText)
{
    // The two functions differ in what an abbreviation needs. VERBOSE is the only switch of DEMO,
    // so one letter is enough: V[ERBOSE]. LOG and LIST share their L, so COPY shows LO[G] and
    // LI[ST]. P1 has a prompt and is shown by it; P2 has none and is not required, so it appears
    // as [P2].
    std::string dir = compiled(":DEMO\n$P1;REQUIRED;PROMPT=\"Filename\"\n/VERBOSE;NEGATABLE\n"
                               ":COPY\n$P1;REQUIRED;PROMPT=\"From file\"\n$P2;DEFAULT=\"PRN\"\n"
                               "/LOG;VALUE;DEFAULT=\"copy.log\"\n/LIST\n");
    const std::string try_usage = "usage: vsltry --usage LIBRARY FUNCTION\n";
    // The function is found whatever its letter case, and the usage line repeats it as typed:
    // "demo" finds DEMO and prints "Usage: demo".
    const OptionCase cases[] = {
        {VSLTRY_PATH, {"--usage", "LIB.VSL", "demo"},
         "Usage: demo Filename /[NO]V[ERBOSE]\n  Filename\n  /[NO]V[ERBOSE]\n", 0},
        {VSLTRY_PATH, {"--usage", "LIB.VSL", "COPY"},
         "Usage: COPY From file [P2] /LO[G][=value] /LI[ST]\n"
         "  From file\n"
         "  [P2]  default \"PRN\"\n"
         "  /LO[G][=value]  default \"copy.log\"\n"
         "  /LI[ST]\n",
         0},
        {VSLTRY_PATH, {"--usage", "LIB.VSL"}, try_usage, 1},
        {VSLTRY_PATH, {"--usage"}, try_usage, 1},
        {VSLTRY_PATH, {"--usage", "LIB.VSL", "DEMO", "x"}, try_usage, 1},
        {VSLTRY_PATH, {"--usage", "NONE.VSL", "DEMO"},
         "?VSK01: Library file 'NONE.VSL' not found\n", 1},
        {VSLTRY_PATH, {"--usage", "LIB.VSL", "Missing"}, "?VSK03: Function 'Missing' not found\n",
         1},
    };
    for (const OptionCase &c : cases) {
        RunResult r = run_program(c.program, c.args, "", dir);
        EXPECT_EQ(r.out, c.out) << c.args.size();
        EXPECT_EQ(r.status, c.status) << c.args.size();
    }
}

// Under any limit of address space a tool either does its work or prints
// the memory message and exits 1: it never dies of it.
TEST(ToolOptions, OutOfMemoryIsTheMemoryMessage)
{
    SKIP_UNDER_WINE(wine_memory_limit);
    // AddressSanitizer reserves far more address space for its shadow memory than the 16 MB this
    // test allows at most.
    SKIP_UNDER_ADDRESS_SANITIZER();
    std::string dir = compiled(":T\n$P1\n/V\n");
    // prlimit limits the tool alone; the window where a lean C tool has
    // started but cannot hold its arguments lies a few hundred KB wide.
    std::vector<std::string> args = {"", VSLTRY_PATH, "LIB.VSL", "T"};
    // The arguments are many so that holding them takes noticeable memory: 40,000 strings of 3
    // bytes are 120,000 bytes, and their 8-byte pointers on a 64-bit host another 320,000.
    // Repeating one switch keeps the expected output at two lines.
    args.insert(args.end(), 40000, "/V");
    const std::string done = "P1 ST_ABSENT null\nV ST_GIVEN null\n";
    const std::string memory = "?VSK06: Insufficient memory to process command line parameters\n";
    int messages = 0;
    // 225 runs, 64 KB apart: a step well below the width of the window, so that some runs fall
    // inside it.
    for (int kb = 2048; kb <= 16384; kb += 64) {
        // Replaces the empty first element on each round; prlimit takes bytes, so 2048 KB becomes
        // --as=2097152.
        args[0] = "--as=" + std::to_string(kb * 1024);
        RunResult r = run_program("/usr/bin/prlimit", args, "", dir);
        if (r.status == 127)                    // too little to start at all
            continue;
        // Output and status must belong together: a partial listing, or the message with another
        // status, lands in the else branch and fails.
        if (r.out == memory && r.status == 1)
            ++messages;
        else
            EXPECT_TRUE(r.out == done && r.status == 0) << kb << " KB: " << r.status << " " << r.out << r.err;
    }
    // Without this the test would also pass if every run were skipped or had enough memory, and
    // the message never seen.
    EXPECT_GT(messages, 0);
}

// The script's first and last lines name the program (by default the
// function in lower case); arguments that name no shell or are too few or
// too many get the form's usage line.
TEST(ToolOptions, VsltryCompletionArguments)
{
    std::string dir = compiled(":DEMO\n$P1\n/VERBOSE;NEGATABLE\n");
    const std::string usage =
        "usage: vsltry --completion bash|zsh|fish LIBRARY FUNCTION [PROGRAM]\n";
    // With status 0, first and last are single lines without their line end; otherwise first is
    // the whole output, line end included, and last is not looked at.
    struct Case {
        std::vector<std::string> args;
        std::string first, last;    // lines of the script; or its whole output
        int status;
    };
    // Characters unfit for a shell function name become underscores, while the completed name
    // stays intact in quotes: my-prog gives _voskar_my_prog and 'my-prog'. The quoted name also
    // keeps its line end, so the script for "two\nlines" ends with the line lines'. With --verbs
    // there is no function to take a default name from, so PROGRAM is required.
    const Case cases[] = {
        {{"--completion", "bash", "LIB.VSL", "Demo"},
         "# bash completion for demo, generated by vsltry --completion from the",
         "complete -F _voskar_demo 'demo'", 0},
        {{"--completion", "bash", "LIB.VSL", "DEMO", "my-prog"},
         "# bash completion for my-prog, generated by vsltry --completion from the",
         "complete -F _voskar_my_prog 'my-prog'", 0},
        {{"--completion", "zsh", "LIB.VSL", "DEMO"}, "#compdef demo", "fi", 0},
        {{"--completion", "fish", "LIB.VSL", "DEMO", "it's"},
         "# fish completion for it's, generated by vsltry --completion from the",
         "complete -c 'it\\'s' -f -a '(__voskar_it_s_complete)'", 0},
        // A line end in the name does not end the comment it is named in.
        {{"--completion", "bash", "LIB.VSL", "DEMO", "two\nlines"},
         "# bash completion for two?lines, generated by vsltry --completion from the",
         "lines'", 0},
        {{"--completion"}, usage, "", 1},
        {{"--completion", "bash"}, usage, "", 1},
        {{"--completion", "bash", "LIB.VSL"}, usage, "", 1},
        {{"--completion", "ksh", "LIB.VSL", "DEMO"}, usage, "", 1},
        {{"--completion", "BASH", "LIB.VSL", "DEMO"}, usage, "", 1},
        {{"--completion", "fish", "LIB.VSL", "DEMO", "demo", "x"}, usage, "", 1},
        {{"--completion", "bash", "NONE.VSL", "DEMO"},
         "?VSK01: Library file 'NONE.VSL' not found\n", "", 1},
        {{"--completion", "zsh", "LIB.VSL", "Missing"}, "?VSK03: Function 'Missing' not found\n",
         "", 1},
        // The script of the library's commands names its program.
        {{"--completion", "bash", "--verbs", "LIB.VSL", "tool"},
         "# bash completion for tool, generated by vsltry --completion from the",
         "complete -F _voskar_tool 'tool'", 0},
        {{"--completion", "fish", "--verbs", "LIB.VSL", "tool"},
         "# fish completion for tool, generated by vsltry --completion from the",
         "complete -c 'tool' -f -a '(__voskar_tool_complete)'", 0},
        {{"--completion", "bash", "--verbs", "LIB.VSL"}, usage, "", 1},
        {{"--completion", "bash", "--verbs", "LIB.VSL", "tool", "x"}, usage, "", 1},
        {{"--completion", "zsh", "--verbs", "NONE.VSL", "tool"},
         "?VSK01: Library file 'NONE.VSL' not found\n", "", 1},
        {{"--completion", "zsh", "--verbs", "LIB.VSD", "tool"},
         "?VSK02: File 'LIB.VSD' is not a library file\n", "", 1},
    };
    for (const Case &c : cases) {
        RunResult r = run_program(VSLTRY_PATH, c.args, "", dir);
        EXPECT_EQ(r.status, c.status) << c.args.size() << " " << c.args.back();
        if (c.status != 0) {
            EXPECT_EQ(r.out, c.first) << c.args.size() << " " << c.args.back();
            continue;
        }
        // back() on an empty string is undefined, so this check must come first; a failure here
        // ends the test, leaving the later cases unrun.
        ASSERT_FALSE(r.out.empty());
        ASSERT_EQ(r.out.back(), '\n');
        // Without the final line end, rfind below finds the one before the last line: "a\nb" gives
        // "b", where "a\nb\n" would give an empty text.
        std::string body = r.out.substr(0, r.out.size() - 1);
        EXPECT_EQ(body.substr(0, body.find('\n')), c.first) << c.args.back();
        // If the body is a single line, rfind returns npos, and npos + 1 wraps to 0, which selects
        // the whole body.
        EXPECT_EQ(body.substr(body.rfind('\n') + 1), c.last) << c.args.back();
    }
}

} // namespace
