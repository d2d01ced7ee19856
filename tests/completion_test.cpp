// completion_test.cpp - the scripts of vsltry --completion in the real
// shells: each shell's own completion entry point over a table of command
// lines, and Tab pressed in an interactive shell under tmux.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <ostream>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;

namespace {

const std::string drivers = VOSKAR_SOURCE_DIR "/tests/completion/";

// The functions the scripts are generated from: OUTPUT and OUTLINE begin
// alike, LIST can never be selected (every beginning of it begins LISTALL),
// NOISE is reached as /N and negated as /NONOISE; in NONAMED, NOISE is
// reached only in its NO form and NOTIFY never; BARE has no parameters;
// LONE and ODD are made by hand (below); HELPED's switches have HELP texts.
const char *const definitions = ":APP\n"
                                "$P1;REQUIRED;PROMPT=\"File\"\n"
                                "$P2\n"
                                "/OUTPUT;NEGATABLE;VALUE;REQUIRED\n"
                                "/OUTLINE;VALUE\n"
                                "/VERBOSE;NEGATABLE\n"
                                "/QUIET\n"
                                "/LIST\n"
                                "/LISTALL\n"
                                "/NOISE;NEGATABLE\n"
                                ":(END)\n"
                                ":NONAMED\n"
                                "/NOISE;NEGATABLE\n"
                                "/NOTIFY\n"
                                "/NAME;NEGATABLE;VALUE\n"
                                ":(END)\n"
                                ":BARE\n"
                                "/ZED\n"
                                ":(END)\n"
                                ":HELPED\n"
                                "/OUTPUT;NEGATABLE;VALUE;REQUIRED;HELP=\"Where it's written\"\n"
                                "/QUIET;HELP=\"Says\tnothing\"\n"
                                "/VERBOSE\n"
                                ":(END)\n";

// A program of several commands (vsltry --completion SHELL --verbs):
// SHOW and SHIFT begin alike, SET is chosen whole beside SETUP, A/B is
// reached by its first letter, and the later block of SHOW is never chosen.
const char *const commands = ":SHOW\n$P1\n/ALL\n/BRIEF;NEGATABLE\n:(END)\n"
                             ":SHIFT\n/LEFT\n:(END)\n"
                             ":SET\n/VALUE;VALUE;REQUIRED\n:(END)\n"
                             ":SETUP\n/FORCE\n:(END)\n"
                             ":SHOW\n/OLD\n:(END)\n";

// The full path of program on PATH, or empty.
std::string on_path(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return dir + "/" + program;
    return "";
}

const char *const bash_completion = "/usr/share/bash-completion/bash_completion";

// Why the tests of shell cannot run here, or null when they can.
const char *missing(const std::string &shell)
{
    if (on_path(shell).empty())
        return "the shell is not installed (.ci/shells installs it)";
    if (shell == "bash" && !file_exists(bash_completion))
        return "bash-completion is not installed (.ci/shells installs it)";
    return nullptr;
}

std::vector<std::string> sorted_lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The directories of a run: the compiled functions and their scripts in
// one, the files that positional words and values name in the other.
struct Fixture {
    std::string defs;
    std::string files;
};

const Fixture &fixture()
{
    static Fixture f = [] {
        Fixture made{make_temp_dir(), make_temp_dir()};
        Compiled c = compile_in(made.defs, "LIB", definitions);
        EXPECT_EQ(c.run.status, 0) << c.run.out;
        // No source gives these: LONE's one switch, named "=X" and taking a
        // value, is reached only by "/=value"; in ODD the names hold "=" and
        // "/", which end a typed name.
        write_file(made.defs + "/ODD.VSL",
                   library_file({block("LONE", {record(0x12, "=X")}),
                                 block("ODD", {record(0x12, "A=B"), record(0x10, "OUT/DIR"),
                                               record(0x11, "NOTE")})}));
        for (const char *function : {"APP", "NONAMED", "BARE", "LONE", "ODD", "HELPED"}) {
            std::string program = function;
            for (char &ch : program)
                ch = static_cast<char>(ch - 'A' + 'a');
            for (const char *shell : {"bash", "zsh", "fish"}) {
                std::string library =
                    program == "lone" || program == "odd" ? "/ODD.VSL" : "/LIB.VSL";
                RunResult r = run_program(VSLTRY_PATH,
                                          {"--completion", shell, made.defs + library, function});
                EXPECT_EQ(r.status, 0) << r.out;
                std::string dir = made.defs + "/" + shell;
                mkdir(dir.c_str(), 0777);
                write_file(dir + "/" + (std::string(shell) == "zsh" ? "_" + program : program),
                           r.out);
            }
        }
        Compiled tool = compile_in(made.defs, "TOOL", commands);
        EXPECT_EQ(tool.run.status, 0) << tool.run.out;
        for (const char *shell : {"bash", "zsh", "fish"}) {
            RunResult r = run_program(VSLTRY_PATH, {"--completion", shell, "--verbs",
                                                    made.defs + "/TOOL.VSL", "tool"});
            EXPECT_EQ(r.status, 0) << r.out;
            write_file(made.defs + "/" + shell + "/" + (std::string(shell) == "zsh" ? "_tool" : "tool"),
                       r.out);
        }
        for (const char *dir : {"/sub", "/sub/dir", "/sp ace"})
            mkdir((made.files + dir).c_str(), 0777);
        for (const char *file : {"/sub/file.txt", "/sub/fun.c", "/sp ace/x.txt", "/top.txt"})
            write_file(made.files + file, "");
        return made;
    }();
    return f;
}

// What shell's completion offers for line, the cursor at its end, in the
// files' directory: one candidate a line (see the drivers), sorted.
std::vector<std::string> offered(const std::string &shell, const std::string &line)
{
    const Fixture &f = fixture();
    std::string program = line.substr(0, line.find(' '));
    std::string dir = f.defs + "/" + shell;
    // A shell that waits for ever fails the case instead of the run.
    std::vector<std::string> command = {"120", "env", "HOME=" + f.defs};
    if (shell == "bash")
        command.insert(command.end(), {on_path("bash"), "--norc", "--noprofile",
                                       drivers + "complete.bash", dir + "/" + program, line});
    else if (shell == "zsh")
        command.insert(command.end(), {on_path("zsh"), "-f", drivers + "complete.zsh", dir, line});
    else
        command.insert(command.end(), {on_path("fish"), "--no-config", drivers + "complete.fish",
                                       dir + "/" + program, line});
    RunResult r = run_program(on_path("timeout"), command, "", f.files);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    return sorted_lines(r.out);
}

// ---- switches: the same candidates in every shell ----

struct SwitchCase {
    std::string name;
    std::string line;
    std::vector<std::string> candidates;
};

// How shell shows candidates: bash says "(no blank)" after a single one
// that ends in "=", zsh puts a blank after each that does not, fish lists
// them as they are.
std::vector<std::string> as_shown(const std::string &shell, std::vector<std::string> candidates)
{
    auto valued = [](const std::string &c) { return !c.empty() && c.back() == '='; };
    if (shell == "bash" && candidates.size() == 1 && valued(candidates[0]))
        candidates.push_back("(no blank)");
    if (shell == "zsh")
        for (std::string &c : candidates)
            if (!valued(c))
                c += " ";
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

struct ShellSwitchCase {
    std::string name;
    std::string shell;
    SwitchCase row;
};

std::vector<ShellSwitchCase> switch_cases()
{
    const std::vector<SwitchCase> rows = {
        {"lower case abbreviation of a value switch", "app /outp", {"/output="}},
        {"capitals abbreviation", "app /OUTP", {"/OUTPUT="}},
        {"ambiguous prefix lists every switch it begins", "app /ou",
         {"/output=", "/outline", "/outline="}},
        {"mixed case gives capitals", "app /Ou", {"/OUTPUT=", "/OUTLINE", "/OUTLINE="}},
        {"lower case after a capital gives capitals", "app /oU",
         {"/OUTPUT=", "/OUTLINE", "/OUTLINE="}},
        {"optional value offered with and without", "app /outl", {"/outline", "/outline="}},
        {"slash alone offers every candidate in capitals", "app /",
         {"/OUTPUT=", "/NOOUTPUT", "/OUTLINE", "/OUTLINE=", "/VERBOSE", "/NOVERBOSE", "/QUIET",
          "/LISTALL", "/N", "/NONOISE"}},
        {"N offers the NO forms and a name beginning with N", "app /N",
         {"/NOOUTPUT", "/NOVERBOSE", "/N", "/NONOISE"}},
        {"no offers the NO forms in lower case", "app /no",
         {"/nooutput", "/noverbose", "/nonoise"}},
        {"NO form never with a value", "app /nooutp", {"/nooutput"}},
        {"switch that cannot be negated has no NO form", "app /noq", {}},
        {"plain switch", "app /q", {"/quiet"}},
        {"never selected switch is not offered", "app /l", {"/listall"}},
        {"never selected switch typed whole", "app /LIST", {"/LISTALL"}},
        {"typed past every candidate", "app /verbosex", {}},
        {"NO named switch only as a negation", "nonamed /N", {"/NAME", "/NAME=", "/NONAME",
                                                              "/NONOISE"}},
        {"NO named switch never selected", "nonamed /NOT", {}},
        {"function without parameters", "bare /", {"/ZED"}},
        {"lone switch reached by its value alone", "lone /", {"/="}},
        {"names holding = and / offered up to them", "odd /",
         {"/A", "/A=", "/OUT", "/N", "/NONOTE"}},
    };
    std::vector<ShellSwitchCase> cases;
    for (const char *shell : {"bash", "zsh", "fish"})
        for (const SwitchCase &row : rows)
            cases.push_back({std::string(shell) + "_" + name_from(row.name), shell, row});
    return cases;
}

void PrintTo(const ShellSwitchCase &c, std::ostream *os)
{
    *os << c.shell << ": " << c.row.line;
}

class CompletionSwitches : public ::testing::TestWithParam<ShellSwitchCase> {};

TEST_P(CompletionSwitches, OfferThePrefixedCandidates)
{
    SKIP_UNDER_WINE("the shells are the host's");
    const ShellSwitchCase &c = GetParam();
    if (const char *why = missing(c.shell))
        GTEST_SKIP() << c.shell << ": " << why;
    EXPECT_EQ(offered(c.shell, c.row.line), as_shown(c.shell, c.row.candidates)) << c.row.line;
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionSwitches, ::testing::ValuesIn(switch_cases()),
                         row_name);

// Each candidate's HELP text beside it: fish lists it as the candidate's
// description, zsh shows it beside the candidate (the matches stay those
// of a function without texts), bash shows candidates alone. Bytes below
// 0x20 are left out.
TEST(CompletionHelpTexts, BesideTheCandidates)
{
    SKIP_UNDER_WINE("the shells are the host's");
    const std::vector<std::string> plain = {"/NOOUTPUT", "/OUTPUT=", "/QUIET", "/VERBOSE"};
    for (const char *shell : {"bash", "zsh", "fish"}) {
        if (const char *why = missing(shell)) {
            std::cout << shell << ": " << why << "\n";
            continue;
        }
        std::vector<std::string> expected = as_shown(shell, plain);
        if (std::string(shell) == "fish")
            expected = {"/NOOUTPUT\tWhere it's written", "/OUTPUT=\tWhere it's written",
                        "/QUIET\tSaysnothing", "/VERBOSE"};
        EXPECT_EQ(offered(shell, "helped /"), expected) << shell;
    }
    const Fixture &f = fixture();
    std::string zsh = read_file(f.defs + "/zsh/_helped");
    EXPECT_NE(zsh.find("\nhelps=( 'Where it'\\''s written' 'Where it'\\''s written' "
                       "'Saysnothing' '')\n"),
              std::string::npos)
        << zsh;
    EXPECT_EQ(read_file(f.defs + "/bash/helped").find("Where"), std::string::npos);
}

// ---- commands: the first word, then the chosen command's words ----

struct ShellVerbCase {
    std::string name;
    std::string shell;
    std::string line;
    std::vector<std::string> shown;     // as the driver prints them, sorted
};

std::vector<ShellVerbCase> verb_cases()
{
    struct Row {
        std::string name, line;
        std::vector<std::string> candidates;
        std::vector<std::string> zsh;   // where zsh shows less: what glued words add
    };
    const std::vector<Row> rows = {
        {"first word offers every command in capitals", "tool ",
         {"SHOW", "SHIFT", "SET", "SETUP"}, {}},
        {"first word in lower case", "tool s", {"show", "shift", "set", "setup"}, {}},
        {"first word in capitals", "tool SH", {"SHOW", "SHIFT"}, {}},
        {"switches of the chosen command", "tool show /", {"/ALL", "/BRIEF", "/NOBRIEF"}, {}},
        {"an abbreviation chooses", "tool sho /b", {"/brief"}, {}},
        {"the whole name chooses beside a longer one", "tool set /", {"/VALUE="}, {}},
        {"an ambiguous word chooses nothing", "tool sh /", {}, {}},
        {"an unknown word chooses nothing", "tool zz /", {}, {}},
        {"a later block is never chosen", "tool show /o", {}, {}},
        {"switches glued to the first word", "tool sho/", {"sho/ALL", "sho/BRIEF", "sho/NOBRIEF"},
         {"/ALL", "/BRIEF", "/NOBRIEF"}},
        {"glued after another switch", "tool setu/x/f", {"setu/x/force"}, {"/force"}},
        {"positional words of the chosen command", "tool show t", {"top.txt"}, {}},
        {"no positional words where it has none", "tool setup t", {}, {}},
    };
    std::vector<ShellVerbCase> cases;
    for (const char *shell : {"bash", "zsh", "fish"})
        for (const Row &row : rows) {
            std::string name = std::string(shell) + "_" + name_from(row.name);
            std::vector<std::string> shown = row.candidates;
            if (std::string(shell) == "zsh" && !row.zsh.empty())
                shown = row.zsh;
            shown = as_shown(shell, shown);
            if (std::string(shell) == "bash" && shown == std::vector<std::string>{"/VALUE="})
                shown = {"(no blank)", "/VALUE="};
            cases.push_back({name, shell, row.line, shown});
        }
    return cases;
}

void PrintTo(const ShellVerbCase &c, std::ostream *os)
{
    *os << c.shell << ": " << c.line;
}

class CompletionVerbs : public ::testing::TestWithParam<ShellVerbCase> {};

TEST_P(CompletionVerbs, FirstWordThenTheChosenCommand)
{
    SKIP_UNDER_WINE("the shells are the host's");
    const ShellVerbCase &c = GetParam();
    if (const char *why = missing(c.shell))
        GTEST_SKIP() << c.shell << ": " << why;
    std::vector<std::string> shown = c.shown;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(offered(c.shell, c.line), shown) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionVerbs, ::testing::ValuesIn(verb_cases()), row_name);

// ---- file names: quoted as each shell needs ----

struct FileCase {
    std::string name;
    std::string shell;
    std::string line;
    std::vector<std::string> shown;     // as the driver prints them, sorted
};

std::vector<FileCase> file_cases()
{
    return named<FileCase>(
        {
            {"", "bash", "app sub\\\\f", {"sub\\\\file.txt", "sub\\\\fun.c"}},
            {"", "bash", "app 'sub\\f", {"sub\\file.txt", "sub\\fun.c"}},
            {"", "bash", "app \"sub\\\\f", {"sub\\\\file.txt", "sub\\\\fun.c"}},
            {"", "bash", "app sub\\\\d", {"(no blank)", "sub\\\\dir\\\\"}},
            {"", "bash", "app sp", {"(no blank)", "sp\\ ace\\\\"}},
            {"", "bash", "app sp\\ ace\\\\", {"sp\\ ace\\\\x.txt"}},
            {"", "bash", "app /OUTPUT=", {"sp\\ ace\\\\", "sub\\\\", "top.txt"}},
            {"", "bash", "app /OUTPUT=sub\\\\f", {"sub\\\\file.txt", "sub\\\\fun.c"}},
            {"", "bash", "app /ou='sub\\fi", {"sub\\file.txt"}},
            {"", "bash", "app /outl=t", {"top.txt"}},
            {"", "bash", "bare su", {}},
            {"", "zsh", "app sub\\\\f", {"sub\\\\file.txt ", "sub\\\\fun.c "}},
            {"", "zsh", "app 'sub\\f", {"sub\\file.txt ", "sub\\fun.c "}},
            {"", "zsh", "app sub\\\\d", {"sub\\\\dir\\\\"}},
            {"", "zsh", "app sp\\ ace\\\\", {"sp\\ ace\\\\x.txt "}},
            {"", "zsh", "app /OUTPUT=", {"sp\\ ace\\\\", "sub\\\\", "top.txt "}},
            {"", "zsh", "app /ou=sub\\\\f", {"sub\\\\file.txt ", "sub\\\\fun.c "}},
            {"", "zsh", "bare su", {}},
            {"", "fish", "app sub\\\\f", {"sub\\file.txt", "sub\\fun.c"}},
            {"", "fish", "app 'sub\\f", {"sub\\file.txt", "sub\\fun.c"}},
            {"", "fish", "app sub\\\\d", {"sub\\dir\\"}},
            // A lone directory comes with what it holds, so that no blank follows it.
            {"", "fish", "app sp", {"sp ace\\", "sp ace\\x.txt"}},
            {"", "fish", "app 'sp ace\\x", {"sp ace\\x.txt"}},
            {"", "fish", "app /OUTPUT=", {"/OUTPUT=sp ace\\", "/OUTPUT=sub\\", "/OUTPUT=top.txt"}},
            {"", "fish", "app /ou=sub\\\\f", {"/ou=sub\\file.txt", "/ou=sub\\fun.c"}},
            {"", "fish", "bare su", {}},
        },
        [](const FileCase &c) { return c.shell + " " + c.line; });
}

void PrintTo(const FileCase &c, std::ostream *os)
{
    *os << c.shell << ": " << c.line;
}

class CompletionFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(CompletionFiles, AreWrittenWithBackslashesAndQuoted)
{
    SKIP_UNDER_WINE("the shells are the host's");
    const FileCase &c = GetParam();
    if (const char *why = missing(c.shell))
        GTEST_SKIP() << c.shell << ": " << why;
    std::vector<std::string> shown = c.shown;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(offered(c.shell, c.line), shown) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionFiles, ::testing::ValuesIn(file_cases()), row_name);

// ---- program names the script must quote ----

// A program name with "\" at its end and a single quote: each shell reads
// the script it is given without a complaint (fish's quotes take "\\" and
// "\'", so a "\" left bare would escape the closing quote).
TEST(CompletionScripts, EachShellAcceptsAProgramNameThatNeedsQuoting)
{
    SKIP_UNDER_WINE("the shells are the host's");
    const Fixture &f = fixture();
    for (const char *shell : {"bash", "zsh", "fish"}) {
        if (const char *why = missing(shell)) {
            std::printf("%s: not checked: %s\n", shell, why);
            continue;
        }
        for (const char *program : {"my\\prog\\", "it's", "\\'"}) {
            RunResult script = run_program(
                VSLTRY_PATH, {"--completion", shell, f.defs + "/LIB.VSL", "APP", program});
            ASSERT_EQ(script.status, 0) << script.out;
            std::string file = make_temp_dir() + "/script";
            write_file(file, script.out);
            std::vector<std::string> check = {on_path(shell), "-n", file};
            if (std::string(shell) == "fish")
                check.insert(check.begin() + 1, "--no-config");
            RunResult r = run_program(on_path("timeout"),
                                      [&] {
                                          std::vector<std::string> all = {"60"};
                                          all.insert(all.end(), check.begin(), check.end());
                                          return all;
                                      }());
            EXPECT_EQ(r.status, 0) << shell << " " << program << ": " << r.err;
            EXPECT_EQ(r.err, "") << shell << " " << program;
        }
    }
}

// ---- typed into an interactive shell ----

struct TypedCase {
    std::string name;
    std::string shell;
};

void PrintTo(const TypedCase &c, std::ostream *os)
{
    *os << c.shell;
}

class CompletionTyped : public ::testing::TestWithParam<TypedCase> {};

// Tab after /ou writes /output=, Tab after the start of a file in sub
// writes its name with "\" so that the program receives it so, bare and in
// single quotes; Enter then runs the program.
TEST_P(CompletionTyped, TabCompletesWhatTheProgramReceives)
{
    SKIP_UNDER_WINE("the shells are the host's");
    const std::string &shell = GetParam().shell;
    if (const char *why = missing(shell))
        GTEST_SKIP() << shell << ": " << why;
    if (on_path("tmux").empty())
        GTEST_SKIP() << "tmux is not installed (.ci/shells installs it)";
    std::string work = make_temp_dir();
    Compiled c = compile_in(work, "LIB",
                            ":PROG\n$P1\n$P2\n/OUTPUT;NEGATABLE;VALUE;REQUIRED\n/VERBOSE\n:(END)\n");
    ASSERT_EQ(c.run.status, 0) << c.run.out;
    mkdir((work + "/sub").c_str(), 0777);
    write_file(work + "/sub/file.txt", "");
    mkdir((work + "/bin").c_str(), 0777);
    write_file(work + "/bin/prog",
               "#!/bin/sh\nexec '" VSLTRY_PATH "' '" + work + "/LIB.VSL' PROG \"$@\"\n");
    chmod((work + "/bin/prog").c_str(), 0755);
    RunResult script = run_program(VSLTRY_PATH, {"--completion", shell, work + "/LIB.VSL", "PROG"});
    ASSERT_EQ(script.status, 0) << script.out;
    std::string script_file = work + "/" + (shell == "zsh" ? "_prog" : "prog." + shell);
    write_file(script_file, script.out);

    const char *path = std::getenv("PATH");
    RunResult r = run_program(
        on_path("timeout"),
        {"300", "env", "PATH=" + work + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin"), "sh",
         drivers + "typed.sh", shell, work, script_file, "OUTPUT ST_GIVEN_VALUE", "prog /ou",
         "<Tab>", "sub\\\\f", "<Tab>", "'sub\\f", "<Tab>", "<Enter>"},
        "", work);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("prog /output=sub\\\\file.txt 'sub\\file.txt'"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("P1 ST_GIVEN \"sub\\file.txt\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("OUTPUT ST_GIVEN_VALUE \"sub\\file.txt\""), std::string::npos) << r.out;
}

// Tab after the beginning of a command writes its name, Tab after "/" and
// the beginning of one of its switches writes that; Enter then runs the
// program with the command chosen.
TEST_P(CompletionTyped, TabCompletesTheCommandAndItsSwitch)
{
    SKIP_UNDER_WINE("the shells are the host's");
    const std::string &shell = GetParam().shell;
    if (const char *why = missing(shell))
        GTEST_SKIP() << shell << ": " << why;
    if (on_path("tmux").empty())
        GTEST_SKIP() << "tmux is not installed (.ci/shells installs it)";
    std::string work = make_temp_dir();
    Compiled c = compile_in(work, "TOOL", commands);
    ASSERT_EQ(c.run.status, 0) << c.run.out;
    mkdir((work + "/bin").c_str(), 0777);
    write_file(work + "/bin/tool",
               "#!/bin/sh\nexec '" VSLTRY_PATH "' --verb '" + work + "/TOOL.VSL' \"$@\"\n");
    chmod((work + "/bin/tool").c_str(), 0755);
    RunResult script = run_program(VSLTRY_PATH, {"--completion", shell, "--verbs",
                                                 work + "/TOOL.VSL", "tool"});
    ASSERT_EQ(script.status, 0) << script.out;
    std::string script_file = work + "/" + (shell == "zsh" ? "_tool" : "tool." + shell);
    write_file(script_file, script.out);

    const char *path = std::getenv("PATH");
    RunResult r = run_program(
        on_path("timeout"),
        {"300", "env", "PATH=" + work + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin"), "sh",
         drivers + "typed.sh", shell, work, script_file, "FORCE ST_GIVEN", "tool setu", "<Tab>",
         "/f", "<Tab>", "<Enter>"},
        "", work);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("tool setup /force"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("VERB SETUP"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionTyped,
                         ::testing::Values(TypedCase{"bash", "bash"}, TypedCase{"zsh", "zsh"},
                                           TypedCase{"fish", "fish"}),
                         row_name);

}  // namespace
