// dos_programs_test.cpp - the DOS programs in DOSBox against the host ones.
//
// dos/build makes the DOS programs with bcc; every vsltry case below runs
// once in DOSBox (all of them from one batch file, through dos/run) and
// once on the host, over the same library files compiled by the host vsdc
// or made by hand, and both must print the same bytes, CR LF aside, and end
// with the same status. Where DOS decides otherwise, a row says what DOS
// prints. The suggestions a program gets are compared the same way, through
// the test client suggest built for both. The example clients run through
// dos/run one by one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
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

const std::string kSource = VOSKAR_SOURCE_DIR;

// What a DOS program wrote to a redirected standard output, with each CR LF
// back to LF: the one place where DOS line ends are turned back. lone_lf
// tells of a line feed without its CR, which DOS text never holds.
std::string from_dos_text(const std::string &text, bool *lone_lf)
{
    std::string lines;
    *lone_lf = false;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            continue;
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r'))
            *lone_lf = true;
        lines += text[at];
    }
    return lines;
}

// Whether a program is on the PATH.
bool installed(const std::string &program)
{
    const char *path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    size_t at = 0;
    while (at <= dirs.size()) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(at, end - at);
        if (access(((dir.empty() ? "." : dir) + "/" + program).c_str(), X_OK) == 0)
            return true;
        at = end + 1;
    }
    return false;
}

// One vsltry case: its arguments, its standard input, and, where DOS
// decides otherwise, what DOS prints and its status.
struct DosCase {
    std::string name;
    std::vector<std::string> args;      // vsltry's arguments
    std::string input = {};
    std::optional<std::string> dos_out = {};
    int dos_status = 1;
    bool suggest = false;               // run by the test client suggest, not vsltry
};

void PrintTo(const DosCase &c, std::ostream *os)
{
    *os << (c.suggest ? "suggest" : "vsltry");
    for (const std::string &a : c.args)
        *os << " " << a;
}

// A library file of the directory the cases run in: compiled from source
// by the host vsdc, or bytes made by hand.
struct LibraryFile {
    std::string name;                   // 8.3, upper case
    std::string source_or_bytes;
    bool compiled;
};

const char kAskSource[] = ":ASK\n"
                          "$P1;REQUIRED\n"
                          "$P2;REQUIRED;PROMPT=\"Your name\"\n"
                          "$P3;DEFAULT=\"~x\";REQUIRED;PROMPT=\"p\"\n"
                          "$P4;REQUIRED;PROMPT=\"\"\n"
                          ":ONE\n"
                          "$P1;REQUIRED\n";

// Switches whose suggestions depend on their order: near a typo at
// different distances, abbreviated alike, negatable or not, beginning with
// NO, never selected.
const char kPackSource[] = ":PACK\n"
                           "$P1;REQUIRED\n"
                           "/VERIFY\n"
                           "/VERBOSE;NEGATABLE\n"
                           "/OVERWRITE\n"
                           "/OUTPUT;NEGATABLE;VALUE;REQUIRED\n"
                           "/OUTLINE;VALUE\n"
                           "/NOISE;NEGATABLE\n"
                           "/LIST\n"
                           "/LISTALL\n"
                           "/FORMAT\n"
                           "/FORCE\n";

const char kNamesSource[] = ":ONE\n/A\n:(END)\n"
                            ":Twin\n/FIRST\n"
                            ":TWIN\n/SECOND\n"
                            ":\"Ab\"\n/Q\n"
                            ":F\n"
                            ":LONG\n/ABCDEFGHIJKLMNOPQ;VALUE\n/SIXTEENCHARSXXXX\n";

// A program of several commands: SHOW and SHIFT begin alike, SET is chosen
// whole beside SETUP, and a later block of SHOW is never chosen.
const char kToolSource[] = ":SHOW\n$P1\n/ALL\n/BRIEF;NEGATABLE\n:(END)\n"
                           ":SHIFT\n$P1;REQUIRED;PROMPT=\"Amount\"\n:(END)\n"
                           ":SET\n$P1\n:(END)\n"
                           ":SETUP\n/FORCE\n:(END)\n"
                           ":SHOW\n/OLD\n:(END)\n";

// Functions of 100 records, compiled: parameters with defaults, the last
// one asked for, and switches.
std::string big_source()
{
    std::string source = ":BIG\n";
    for (int i = 1; i < 100; ++i)
        source += "$P" + std::to_string(i) + ";DEFAULT=\"Default " + std::to_string(i) +
                  std::string(60, 'd') + "\"\n";
    source += "$P100;REQUIRED;PROMPT=\"Last one\"\n:SWITCHES\n";
    for (int i = 1; i <= 100; ++i)
        source += "/S" + std::to_string(i) + ";NEGATABLE;VALUE\n";
    return source;
}

// Help texts: descriptions and HELP texts, and a function of 100 switches
// each with a help text of 79 characters (the largest help block).
std::string help_source()
{
    std::string source = ":COPY\n\"Copies a file to another.\"\n\"Both names may hold "
                         "directories.\"\n$P1;REQUIRED;PROMPT=\"From\";HELP=\"The file to "
                         "copy\"\n/LOG;VALUE;HELP=\"Appends a line per copy to the file named\"\n"
                         "/?;HELP=\"Shows this help\"\n:SHOW\n\"Shows what there is\"\n:MANY\n";
    for (int i = 1; i <= 100; ++i)
        source += "/S" + std::to_string(i) + ";NEGATABLE;VALUE;HELP=\"Help " +
                  std::to_string(i) + " " + std::string(72, 'h').substr(0, 73 - std::to_string(i).size()) +
                  "\"\n";
    return source;
}

// The largest block there is, made by hand (no source line holds both
// texts at their longest): 100 records with a prompt of 50 characters and
// a default of 80, all required, the last one without its default.
std::string huge_library()
{
    std::vector<std::string> records;
    for (int i = 1; i <= 100; ++i) {
        std::string n = std::to_string(i);
        std::string prompt = ("Prompt " + n + std::string(50, 'p')).substr(0, 50);
        std::string text = ("Default " + n + std::string(80, 'd')).substr(0, 80);
        records.push_back(i < 100 ? record(0x0048, "P" + n, prompt, text)
                                  : record(0x0008, "P" + n, prompt));
    }
    return signature() + block("HUGE", records);
}

const std::string &kGood = good_block;

// Library files made by hand, and what a load of GOOD from each must show.
using BytesRow = HandMadeLibrary;

std::vector<BytesRow> bytes_rows()
{
    std::vector<BytesRow> rows = {
        {"good", signature() + kGood},
        {"good after another", signature() + block("A", {}) + kGood},
        {"empty notice", signature("") + kGood},
    };
    for (const BytesRow &tail : tails_after_good())
        rows.push_back({tail.what + " after the function", signature() + kGood + tail.bytes});
    for (std::vector<BytesRow> more : {not_library_files(), damaged_library_files()})
        rows.insert(rows.end(), more.begin(), more.end());
    rows.push_back({"signature only", signature()});
    rows.push_back({"other functions",
                    signature() + block("GOO", {}) + block("GOODS", {}) + block("", {})});
    return rows;
}

// The file of the hand-made library of bytes_rows() described as what.
std::string bytes_library(const std::string &what)
{
    std::vector<BytesRow> rows = bytes_rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].what == what)
            return "B" + std::to_string(i + 1) + ".VSL";
    ADD_FAILURE() << "no library made by hand is " << what;
    return "";
}

// Every library file of the cases' directory.
const std::vector<LibraryFile> &library_files()
{
    static const std::vector<LibraryFile> files = [] {
        std::vector<LibraryFile> made = {{"STATUS", status_source, true},
                                         {"ASK", kAskSource, true},
                                         {"NAMES", kNamesSource, true},
                                         {"PACK", kPackSource, true},
                                         {"TOOL", kToolSource, true},
                                         {"BIG", big_source(), true},
                                         {"HELP", help_source(), true},
                                         {"HUGE.VSL", huge_library(), false}};
        int n = 0;
        for (const BytesRow &row : bytes_rows())
            made.push_back({"B" + std::to_string(++n) + ".VSL", row.bytes, false});
        return made;
    }();
    return files;
}

const char kNoMemory[] = "?VSK06: Insufficient memory to process command line parameters\n";

std::vector<DosCase> vsltry_cases()
{
    std::vector<DosCase> cases;
    auto add = [&](std::vector<std::string> args, std::string input = "") {
        cases.push_back({"", std::move(args), std::move(input)});
    };
    auto status = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"STATUS.VSL", "TRY"});
        add(std::move(args));
    };
    auto prompted = [&](const char *name, std::string input, std::vector<std::string> args = {}) {
        args.insert(args.begin(), {"STATUS.VSL", "TRY", "-", "-"});
        cases.push_back({name, std::move(args), std::move(input)});
    };

    // Parsing: every status, value and runtime message.
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"-", "-", "c"},
             {"a", "b", "c"},
             {"-/FLAG", "-", "c"},
             {"-", "-", "c", "/noflag"},
             {"-", "-", "c", "/FLAG/NOFLAG"},
             {"-", "-", "c", "/NOFLAG", "/F"},
             {"-", "-", "c", "/LIGHT"},
             {"-", "-", "c", "/NOL"},
             {"-", "-", "c", "/MODE"},
             {"-", "-", "c", "/mode=Lib.X"},
             {"-", "-", "c", "/MODE="},
             {"-", "-", "c", "/MODE=a=b"},
             {"-", "-", "c", "/MODE=1", "/MODE"},
             {"-", "-", "c", "/MODE=A/MODE=B"},
             {"-", "-", "c", "/SIZE=3"},
             {"-", "-", "c", "/SIZE=3", "/NOSIZE"},
             {"-", "-", "c", "/TYPE"},
             {"-", "-", "c", "/TYPE=doc"},
             {"-", "-", "c", "/TYPE=doc", "/TYPE"},
             {"-", "-", "c", "/WIDTH=80"},
             {"a//FLAG/", "b", "c"},
             {"/", "///", "a", "-", "c"},
             {"MiXeD", "b", "c", "/MODE=100%"},
             {"\"quoted\"", "b", "c"},
             {"a", "b", "c", "d"},
             {"-", "-", "c", "/xyz"},
             {"-", "-", "c", "/NoXyZ=1"},
             {"-", "-", "c", "/P1"},
             {"-", "-", "c", "/=x"},
             {"-", "-", "c", "/NO"},
             {"-", "-", "c", "/no"},
             {"-", "-", "c", "/NOFLAG=1"},
             {"-", "-", "c", "/FLAG=1"},
             {"-", "-", "c", "/NOMODE"},
             {"-", "-", "c", "/S"},
             {"-", "-", "c", "/WIDTH"},
             {"-", "-", "c", "/MODE=a/b"},
             {"b/XYZ"},
         })
        status(args);

    // Prompting, answered from redirected standard input.
    prompted("LfAnswer", "abc\n");
    prompted("CrLfAnswer", "abc\r\n");
    prompted("LoneCrKept", "a\rb\n");
    prompted("LoneCrKeptBeforeCrLf", "a\rb\r\n");
    prompted("LastLineWithoutLineEnd", "abc");
    prompted("EmptyAnswersRepeat", "\n\r\n\nx\n");
    prompted("BlanksAccepted", "  \n");
    prompted("AnswerEndsAtNul", std::string("\0z\nab\0cd\n", 9));
    prompted("LongAnswer", std::string(1000, 'x') + "/" + std::string(2000, 'y') + "\r\n");
    prompted("EndOfInput", "");
    prompted("EndOfInputAfterEmptyLines", "\n\r\n");
    prompted("SwitchErrorBeforePrompt", "a\n", {"/x"});
    for (const auto &[args, input] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"one", "two"}, ""},
             {{"one", "two", "-", "four"}, ""},
             {{}, "\nfirst\r\nJohn Q\nlast"},
             {{"one"}, ""},
             {{"-", "b"}, "a\n"},
         }) {
        std::vector<std::string> all = {"ASK.VSL", "ASK"};
        all.insert(all.end(), args.begin(), args.end());
        add(all, input);
    }

    // Function names, letter case and the first of two.
    for (const char *function : {"ONE", "one", "tWiN", "\"AB\"", "\"ab\"", "On", "F"})
        add({"NAMES.VSL", function});
    add({"NAMES.VSL", "LONG", "/ABCDEFGHIJKLMNOP=v", "/SIXTEEN"});
    add({"NAMES.VSL", "LONG", "/ABCDEFGHIJKLMNOPQ=v"});

    // The largest blocks: 100 records with their texts, loaded and parsed.
    add({"HUGE.VSL", "huge"}, "last\n");
    add({"HUGE.VSL", "HUGE", "/X"});
    add({"--usage", "HUGE.VSL", "HUGE"});
    add({"BIG.VSL", "BIG", "first", "-", "third"}, "last\n");
    add({"BIG.VSL", "big", "/X"});
    add({"BIG.VSL", "SWITCHES", "/S1=a", "/NOS50", "/S100=z", "/s99"});
    add({"BIG.VSL", "SWITCHES", "/S1"});

    // Help texts: the help text at two widths, the verb list beside them,
    // and the largest help block loaded and parsed.
    add({"--help-text", "HELP.VSL", "COPY", "40"});
    add({"--help-text", "HELP.VSL", "copy"});
    add({"--help-text", "HELP.VSL", "MANY", "30"});
    add({"--verbs", "HELP.VSL"});
    add({"HELP.VSL", "MANY", "/S1=a", "/NOS100"});
    add({"HELP.VSL", "COPY", "/?"}, "x\n");

    // Library names as typed: DOS itself folds letter case and reads "\".
    add({"B1.VSL", "GOOD", "x"});
    add({"b1.vsl", "good", "x"});
    add({"SUB\\INNER.VSL", "GOOD", "x"});
    add({"sub\\inner.vsl", "GOOD", "x"});
    add({"NONE.VSL", "GOOD", "x"});
    add({"B1", "GOOD", "x"});
    add({"NOSUCH\\B1.VSL", "GOOD", "x"});
    // A directory cannot be opened on DOS: not found there.
    cases.push_back({"DirectoryNamedAsLibrary", {"SUB", "GOOD", "x"}, "",
                     "?VSK01: Library file 'SUB' not found\n", 1});

    // Library files made by hand: every loader message.
    for (const BytesRow &row : bytes_rows())
        cases.push_back({name_from(row.what), {bytes_library(row.what), "good", "x"}});
    add({bytes_library("good"), "GOOD"}, "y\n");
    add({bytes_library("signature only"), "Missing"});

    // vsltry's own command line; its usage line is fixed whatever DOS gives
    // as the program's name.
    add({});
    add({"STATUS.VSL"});
    add({"--version"});
    add({"--usage", "STATUS.VSL", "TRY"});
    add({"--usage", "BIG.VSL", "SWITCHES"});
    add({"--usage", "STATUS.VSL"});
    add({"--usage", "NONE.VSL", "TRY"});

    // Suggestions: typos nearest first and ties in list order, ambiguous
    // names in list order, the NO forms, and refusals that suggest nothing.
    for (const char *typed : {"/verfy", "/ou=x", "/o", "/=x", "/fxr", "/formet", "/lsit",
                              "/NOVERWRITE", "/NOVERBSOE", "/noize", "/nonoise=1", "/NOO",
                              "/verify=1", "/zzzz", "/v", "/VERBOSE"}) {
        DosCase c{"", {"PACK.VSL", "PACK", "x", typed}};
        c.suggest = true;
        cases.push_back(c);
    }
    // Commands chosen by their first word, and the verb list.
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"set", "x"},
             {"setu", "/f"},
             {"sho/all/nobr", "one"},
             {"SHO", "/ALL"},
             {"sh"},
             {"shw"},
             {"show", "/old"},
             {"setup", "/x"},
         }) {
        std::vector<std::string> all = {"--verb", "TOOL.VSL"};
        all.insert(all.end(), args.begin(), args.end());
        add(all);
    }
    add({"--verb", "TOOL.VSL"}, "\n-\nshift\r\n7\r\n");
    add({"--verb", "TOOL.VSL", "/nobrief"}, "show \"a b\" /brief\n");
    add({"--verb", "TOOL.VSL"}, "set \"a\n");
    add({"--verb", "TOOL.VSL"});
    add({"--verb", "NONE.VSL", "set"});
    add({"--verb", bytes_library("good"), "goo", "x"});
    add({"--verbs", "TOOL.VSL"});
    add({"--verbs", "NAMES.VSL"});
    add({"--verbs", bytes_library("other functions")});
    add({"--verb"});
    add({"--verbs"});

    // Where the small model's memory ends: an answer that outgrows it.
    cases.push_back({"AnswerBeyondMemory", {"ASK.VSL", "ONE"}, std::string(40000, 'x') + "\n",
                     std::string("_P1: ") + kNoMemory, 1});
    cases.push_back({"AnswerFillingMemory", {"ASK.VSL", "ONE"}, std::string(28000, 'x') + "\n",
                     std::string("_P1: ") + kNoMemory, 1});

    return named(cases, [](const DosCase &c) {
        std::string text = c.suggest ? "Suggest " : "";
        for (const std::string &a : c.args)
            text += (a.empty() ? "Empty" : a == "-" ? "Dash" : a) + " ";
        if (!c.input.empty())
            text += "input " + c.input.substr(0, 20);
        return text.empty() ? std::string("NoArguments") : text;
    });
}

const std::vector<DosCase> &all_cases()
{
    static const std::vector<DosCase> cases = vsltry_cases();
    return cases;
}

// What a program printed and its status.
struct Outcome {
    std::string out;        // CR LF turned back
    bool lone_lf = false;   // a line end was no CR LF
    int status = -1;
};

// The DOS programs, built once for the whole run.
const std::string &dos_programs()
{
    static const std::string dir = [] {
        std::string made = make_temp_dir() + "/PROGRAMS";
        RunResult r = run_program("/usr/bin/env", {"VSDC=" VSDC_PATH, kSource + "/dos/build", made});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // The test clients squeeze and suggest, linked with the runtime
        // dos/build made.
        for (const char *client : {"squeeze", "suggest"}) {
            std::string program = client;
            for (char &c : program)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            r = run_program("/usr/bin/env",
                            {"bcc", "-ansi", "-Md", "-I" + kSource + "/runtime/include", "-o",
                             made + "/" + program + ".COM",
                             kSource + "/tests/dos/" + client + ".c", made + "/obj/libvoskar.a"});
            EXPECT_EQ(r.status, 0) << client << ": " << r.out << r.err;
            EXPECT_EQ(r.out + r.err, "") << client;
        }
        return made;
    }();
    return dir;
}

// The directory the vsltry cases run in: every library file, and SUB
// holding INNER.VSL.
const std::string &cases_dir()
{
    static const std::string dir = [] {
        std::string made = make_temp_dir();
        std::string libs = made + "/LIBS";
        EXPECT_EQ(mkdir(libs.c_str(), 0755), 0);
        EXPECT_EQ(mkdir((libs + "/SUB").c_str(), 0755), 0);
        write_file(libs + "/SUB/INNER.VSL", signature() + kGood);
        for (const LibraryFile &file : library_files()) {
            if (file.compiled) {
                Compiled c = compile_in(libs, file.name, file.source_or_bytes);
                EXPECT_EQ(c.run.status, 0) << file.name << ": " << c.run.out;
                EXPECT_EQ(c.run.out, "") << file.name;
                std::remove((libs + "/" + file.name + ".VSD").c_str());
            } else {
                write_file(libs + "/" + file.name, file.source_or_bytes);
            }
        }
        return made;
    }();
    return dir;
}

// One batch line of text for DOS: "%" doubled; what DOS would take as a
// redirection or pipe cannot be an argument.
std::string batch_text(const std::string &text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '<' || c == '>' || c == '|')
            ADD_FAILURE() << "no DOS command line can hold '" << c << "': " << text;
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    return escaped;
}

// Every vsltry case in one DOSBox run: a batch file that runs each from
// LIBS with its input and output in files of its own and writes its
// errorlevel beside them.
const std::map<std::string, Outcome> &dos_outcomes()
{
    static const std::map<std::string, Outcome> outcomes = [] {
        std::map<std::string, Outcome> got;
        const std::string dir = cases_dir(), programs = dos_programs();
        EXPECT_EQ(mkdir((dir + "/IN").c_str(), 0755), 0);
        EXPECT_EQ(mkdir((dir + "/OUT").c_str(), 0755), 0);
        std::string batch = "@echo off\r\ncd \\LIBS\r\n";
        const std::vector<DosCase> &cases = all_cases();
        for (size_t i = 0; i < cases.size(); ++i) {
            std::string n = std::to_string(i + 1);
            std::string tail;
            for (const std::string &a : cases[i].args)
                tail += " " + a;
            EXPECT_LE(tail.size(), 126u) << cases[i].name << ": longer than a DOS command line";
            write_file(dir + "/IN/" + n + ".TXT", cases[i].input);
            batch += std::string(cases[i].suggest ? "E:\\SUGGEST.COM" : "E:\\VSLTRY.COM") +
                     batch_text(tail) + " <C:\\IN\\" + n + ".TXT >C:\\OUT\\" +
                     n + ".TXT\r\n";
            batch += "call E:\\LEVEL.BAT C:\\OUT\\" + n + ".RC\r\n";
        }
        // The errorlevel as the highest N for which "if errorlevel N" holds.
        std::string level = "@echo off\r\nset RC=0\r\n";
        for (int n = 1; n <= 255; ++n)
            level += "if errorlevel " + std::to_string(n) + " set RC=" + std::to_string(n) + "\r\n";
        level += "echo %RC% >%1\r\n";
        write_file(programs + "/CASES.BAT", batch);
        write_file(programs + "/LEVEL.BAT", level);
        RunResult r = run_program(kSource + "/dos/run", {programs, "CASES.BAT"}, "", dir);
        EXPECT_EQ(r.err, "");
        for (size_t i = 0; i < cases.size(); ++i) {
            std::string n = std::to_string(i + 1);
            Outcome &o = got[cases[i].name];
            o.out = from_dos_text(read_file(dir + "/OUT/" + n + ".TXT"), &o.lone_lf);
            std::string rc = read_file(dir + "/OUT/" + n + ".RC");
            o.status = rc.empty() ? -1 : std::atoi(rc.c_str());
        }
        return got;
    }();
    return outcomes;
}

class DosVsltry : public testing::TestWithParam<DosCase> {};

TEST_P(DosVsltry, PrintsWhatTheHostPrints)
{
    const DosCase &c = GetParam();
    auto it = dos_outcomes().find(c.name);
    ASSERT_NE(it, dos_outcomes().end());
    const Outcome &dos = it->second;
    EXPECT_FALSE(dos.lone_lf) << "a line of DOS output ends in LF alone";
    if (c.dos_out) {
        EXPECT_EQ(dos.out, *c.dos_out);
        EXPECT_EQ(dos.status, c.dos_status);
        return;
    }
    RunResult host =
        run_program(c.suggest ? SUGGEST_PATH : VSLTRY_PATH, c.args, c.input, cases_dir() + "/LIBS");
    EXPECT_EQ(dos.out, host.out);
    EXPECT_EQ(dos.status, host.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, DosVsltry, testing::ValuesIn(all_cases()), row_name);

// -h and --help print every form; DOS has no use for --completion.
TEST(DosVsltryHelp, EveryFormButCompletion)
{
    for (const char *option : {"-h", "--help"}) {
        RunResult host = run_program(VSLTRY_PATH, {option});
        std::string expected;
        size_t at = 0;
        while (at < host.out.size()) {
            size_t end = host.out.find('\n', at);
            end = end == std::string::npos ? host.out.size() : end + 1;
            std::string line = host.out.substr(at, end - at);
            if (line.find("--completion") == std::string::npos)
                expected += line;
            at = end;
        }
        RunResult dos = run_program(kSource + "/dos/run", {dos_programs(), "VSLTRY.COM", option});
        bool lone_lf;
        EXPECT_EQ(from_dos_text(dos.out, &lone_lf), expected) << option;
        EXPECT_FALSE(lone_lf) << option;
        EXPECT_EQ(dos.status, 0) << option;
    }
}

// Room stays for programs: vsltry with every form it has on DOS fits in
// 40 KiB.
TEST(DosVsltrySize, WithinFortyKiB)
{
    std::string program = read_file(dos_programs() + "/VSLTRY.COM");
    EXPECT_GT(program.size(), 0u);
    EXPECT_LE(program.size(), 40u * 1024u);
}

// The names in a directory, sorted.
std::vector<std::string> entries(const std::string &dir)
{
    RunResult r = run_program("/bin/ls", {"-A", dir});
    std::vector<std::string> names;
    size_t at = 0;
    while (at < r.out.size()) {
        size_t end = r.out.find('\n', at);
        names.push_back(r.out.substr(at, end - at));
        at = end == std::string::npos ? r.out.size() : end + 1;
    }
    return names;
}

// The example clients, each run alone through dos/run: what it prints, as
// DOS writes it, and its errorlevel.
struct ExampleCase {
    std::string name;
    std::string program;
    std::vector<std::string> args;
    std::string input;
    std::string out;        // with DOS's CR LF
    int status;
};

void PrintTo(const ExampleCase &c, std::ostream *os)
{
    *os << c.program;
    for (const std::string &a : c.args)
        *os << " " << a;
}

class DosExample : public testing::TestWithParam<ExampleCase> {};

TEST_P(DosExample, Runs)
{
    const ExampleCase &c = GetParam();
    std::string dir = make_temp_dir();
    write_file(dir + "/NOTES.TXT", "one two\nthree\n");
    RunResult r = run_program(kSource + "/dos/run", [&] {
        std::vector<std::string> args = {dos_programs(), c.program};
        args.insert(args.end(), c.args.begin(), c.args.end());
        return args;
    }(), c.input, dir);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"NOTES.TXT"}) << "dos/run left a file";
}

INSTANTIATE_TEST_SUITE_P(
    Clients, DosExample,
    testing::Values(
        ExampleCase{"HelloLoud", "HELLO.COM", {"World", "/greet=Hi", "/loud"}, "", "HI, WORLD!\r\n", 0},
        ExampleCase{"HelloPrompted", "HELLO.COM", {}, "Ann\n", "_Your name: Hello, Ann!\r\n", 0},
        ExampleCase{"HelloIllegalSwitch", "HELLO.COM", {"x", "/q"}, "",
                    "?VSK08: Illegal switch, 'q'\r\n", 1},
        // COUNT.COM loads its embedded library with vsk_load_memory.
        ExampleCase{"CountEmbedded", "COUNT.COM", {"notes.txt"}, "", "notes.txt: 2 lines\r\n", 0},
        ExampleCase{"CountEverySwitch", "COUNT.COM", {"NOTES.TXT", "/NOL", "/W", "/BYTES"}, "",
                    "NOTES.TXT: 3 words 14 bytes\r\n", 0},
        ExampleCase{"CountPrompted", "COUNT.COM", {}, "notes.txt\r\n",
                    "_File: notes.txt: 2 lines\r\n", 0},
        ExampleCase{"CountNegatedWithValue", "COUNT.COM", {"NOTES.TXT", "/NOWORDS=1"}, "",
                    "?VSK09: Switch 'WORDS' is negated and has value\r\n", 1},
        ExampleCase{"CountMissingFile", "COUNT.COM", {"NONE.TXT"}, "",
                    "count: cannot open NONE.TXT\r\n", 1},
        // CALC.COM chooses its command by the first word (the guide's program).
        ExampleCase{"CalcAdd", "CALC.COM", {"ADD", "2", "3"}, "", "5\r\n", 0},
        ExampleCase{"CalcGlued", "CALC.COM", {"sq/hex", "12"}, "", "0x90\r\n", 0},
        ExampleCase{"CalcAmbiguous", "CALC.COM", {"s", "9"}, "",
                    "?VSK17: Ambiguous command, 'S'\r\nDid you mean:\r\nSU[BTRACT]\r\n"
                    "SQ[UARE]\r\nSH[OW]\r\n",
                    1},
        ExampleCase{"CalcCommands", "CALC.COM", {}, "",
                    "Commands:\r\nA[DD]\r\nSU[BTRACT]\r\nSQ[UARE]\r\nSH[OW]\r\n", 0},
        ExampleCase{"CalcPrompted", "CALC.COM", {"square"}, "4\r\n", "_Number: 16\r\n", 0}),
    row_name);

// Words from DOS's environment and from response files longer than a DOS
// command line holds: each case run alone through dos/run with its
// settings and files, printing what the host prints (CR LF aside; for
// PACK.COM, what is written here).
struct WordsCase {
    std::string name;
    std::vector<std::string> settings;                          // NAME=VALUE for DOS
    std::vector<std::pair<std::string, std::string>> files;     // name, bytes
    std::string program;
    std::vector<std::string> args;
    std::optional<std::string> out = {};                        // else the host vsltry's
    int status = 0;
};

void PrintTo(const WordsCase &c, std::ostream *os)
{
    *os << c.name;
}

// A response file of n names "C:\DATA\REPORTnn.TXT", one line after a
// comment: 21 bytes a name.
std::string report_names(int n)
{
    std::string text = "! the files\r\n";
    for (int i = 1; i <= n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "C:\\DATA\\REPORT%02d.TXT ", i);
        text += name;
    }
    return text + "\r\n";
}

const char kWordsSource[] = ":T\n$P1\n$P2\n/LOG;VALUE\n/VERBOSE;NEGATABLE\n:(END)\n"
                            ":SHOW\n/ALL\n/LOG;VALUE\n";

class DosWords : public testing::TestWithParam<WordsCase> {};

TEST_P(DosWords, FromEnvironmentAndFiles)
{
    const WordsCase &c = GetParam();
    std::string dir = make_temp_dir();
    ASSERT_EQ(compile_in(dir, "LIB", kWordsSource).run.status, 0);
    for (const auto &[name, bytes] : c.files)
        write_file(dir + "/" + name, bytes);
    std::vector<std::string> args = {dos_programs()};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    args.push_back(c.program);
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult dos = run_program(kSource + "/dos/run", args, "", dir);
    bool lone_lf;
    std::string out = from_dos_text(dos.out, &lone_lf);
    EXPECT_FALSE(lone_lf);
    if (c.out) {
        EXPECT_EQ(out, *c.out);
        EXPECT_EQ(dos.status, c.status);
        return;
    }
    for (const std::string &setting : c.settings) {
        size_t is = setting.find('=');
        setenv(setting.substr(0, is).c_str(), setting.substr(is + 1).c_str(), 1);
    }
    RunResult host = run_program(VSLTRY_PATH, c.args, "", dir);
    for (const std::string &setting : c.settings)
        unsetenv(setting.substr(0, setting.find('=')).c_str());
    EXPECT_EQ(out, host.out);
    EXPECT_EQ(dos.status, host.status);
}

INSTANTIATE_TEST_SUITE_P(
    Words, DosWords,
    testing::Values(
        WordsCase{"VsltryResponseFileOf600Characters", {}, {{"ARGS.RSP", report_names(28) + "/V\r\n"}},
                  "VSLTRY.COM", {"--response-files", "LIB.VSL", "T", "@ARGS.RSP"},
                  "?VSK14: Invalid parameter, 'C:\\DATA\\REPORT03.TXT'\n(in ARGS.RSP:2)\n", 1},
        WordsCase{"VsltryLongResponseFileParsed", {},
                  {{"ARGS.RSP", "! " + std::string(600, '=') + "\r\n/LOG=\"" + std::string(500, 'x') +
                                    "\" a\r\n  b /NOV\r\n"}},
                  "VSLTRY.COM", {"--response-files", "LIB.VSL", "T", "@args.rsp"}},
        WordsCase{"VsltryVariable", {"TOOLCMD=/LOG=\"a b\" /V"}, {}, "VSLTRY.COM",
                  {"--env", "TOOLCMD", "LIB.VSL", "T", "x", "/nov"}},
        // DOS names ignore letter case (its SET raises them).
        WordsCase{"VsltryVariableNameInAnyCase", {"toolcmd=/V"}, {}, "VSLTRY.COM",
                  {"--env", "ToolCmd", "LIB.VSL", "T"},
                  "P1 ST_ABSENT null\nP2 ST_ABSENT null\nLOG ST_ABSENT null\nVERBOSE ST_GIVEN null\n", 0},
        WordsCase{"VsltryVariableNotASwitch", {"TOOLCMD=/V x"}, {}, "VSLTRY.COM",
                  {"--env", "TOOLCMD", "--response-files", "LIB.VSL", "T"}},
        WordsCase{"VsltryIllegalSwitchOnThirdLine", {}, {{"BAD.RSP", "a\r\n\r\n /V /zz\r\n"}},
                  "VSLTRY.COM", {"--response-files", "LIB.VSL", "T", "@BAD.RSP"}},
        WordsCase{"VsltryVerbNamedVariable", {"TOOL_SHOW=/LOG=env"}, {{"CMD.RSP", "sh/all\r\n"}},
                  "VSLTRY.COM", {"--verb", "--env", "TOOL_%s", "--response-files", "LIB.VSL", "@CMD.RSP"}},
        WordsCase{"PackFilesLongerThanTheCommandLine", {"PACKCMD=/LEVEL=9"},
                  {{"FILES.RSP", report_names(31)}}, "PACK.COM", {"BACKUP", "@FILES.RSP"},
                  "BACKUP: 31 files at level 9\n", 0}),
    row_name);

// A load, and a parse after it, with little memory left (the test client
// squeeze, run alone): where memory runs out, the memory messages, never a
// crash.
struct MemoryCase {
    std::string name;
    std::vector<std::string> args;  // KIB LIBRARY FUNCTION [ARGUMENT ...]
    std::string out;                // with DOS's CR LF
    int status;
};

void PrintTo(const MemoryCase &c, std::ostream *os)
{
    *os << "SQUEEZE";
    for (const std::string &a : c.args)
        *os << " " << a;
}

class DosMemory : public testing::TestWithParam<MemoryCase> {};

TEST_P(DosMemory, LoadsAndParses)
{
    const MemoryCase &c = GetParam();
    std::vector<std::string> args = {dos_programs(), "SQUEEZE.COM"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult r = run_program(kSource + "/dos/run", args, "", cases_dir() + "/LIBS");
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
}

std::string hundred_names()
{
    std::string names;
    for (int i = 1; i <= 100; ++i)
        names += "P" + std::to_string(i) + "\r\n";
    return names;
}

const std::string kNoMemoryDos =
    "?VSK06: Insufficient memory to process command line parameters\r\n";

INSTANTIATE_TEST_SUITE_P(
    SmallModel, DosMemory,
    testing::Values(
        MemoryCase{"NothingLeft", {"0", "HUGE.VSL", "HUGE"}, kNoMemoryDos, 1},
        MemoryCase{"LargestFunctionDoesNotFit", {"36", "HUGE.VSL", "HUGE"}, kNoMemoryDos, 1},
        MemoryCase{"SmallFunctionFitsThere", {"36", bytes_library("good"), "GOOD"},
                   "P1\r\nV\r\n", 0},
        MemoryCase{"LargestFunctionFits", {"52", "HUGE.VSL", "HUGE"}, hundred_names(), 0},
        // After the load the parse finds no memory left at all.
        MemoryCase{"NoMemoryForASwitchValue", {"36", "STATUS.VSL", "TRY", "/MODE=x"},
                   "?VSK13: Insufficient memory to process switch options\r\n", 1},
        MemoryCase{"NoMemoryForAParameterValue", {"36", "STATUS.VSL", "TRY", "a"}, kNoMemoryDos, 1},
        MemoryCase{"NoMemoryForAnAnswer", {"36", bytes_library("good"), "GOOD", "/V"},
                   "_Name: " + kNoMemoryDos, 1},
        MemoryCase{"ParseNeedingNoMemory", {"36", "NAMES.VSL", "ONE", "/a"}, "A\r\n", 0}),
    row_name);

// Runs at once do not meet: each has its own batch file, configuration
// and captured output, and none leaves a file where it ran.
TEST(DosRun, SeveralAtOnce)
{
    std::string dir = make_temp_dir(), out = make_temp_dir();
    std::string script;
    for (const char *who : {"Ann", "Bob", "Cy", "Dee"})
        script += "\"$0\" \"$1\" HELLO.COM " + std::string(who) + " > \"$2/" + who + "\" & ";
    RunResult r = run_program("/bin/sh", {"-c", script + "wait", kSource + "/dos/run",
                                          dos_programs(), out}, "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char *who : {"Ann", "Bob", "Cy", "Dee"})
        EXPECT_EQ(read_file(out + "/" + who), "Hello, " + std::string(who) + "!\r\n");
    EXPECT_EQ(entries(dir), std::vector<std::string>{});
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (const char *tool : {"bcc", "ld86", "dosbox"})
        if (!installed(tool)) {
            std::printf("skipped: %s is not installed (Debian: bcc bin86 elks-libc dosbox)\n", tool);
            return 77;
        }
    return RUN_ALL_TESTS();
}
