// vsldump_compare_test.cpp - vsldump --compare OLD NEW tells which command
// lines that OLD accepts NEW refuses or reads otherwise, and what else
// changed, with exit status 0 when nothing breaks and 1 when something does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;

namespace {

// Two definition sources and what vsldump --compare says of their libraries.
struct PairCase {
    std::string name;
    std::string old_source, new_source;
    // The whole of standard output, compared byte for byte. Findings that break begin with "! ",
    // the others with two blanks, and the last line counts both kinds, so a changed finding needs
    // its count changed too.
    std::string out;
    // 1 when the count of breaking findings in out is above zero, otherwise 0.
    int status;
};

// GoogleTest finds this by argument-dependent lookup and calls it to describe a parameter. The
// name alone keeps the multi-line sources out of the test listing and the failure text.
void PrintTo(const PairCase &c, std::ostream *os)
{
    *os << c.name;
}

// OLD.VSL and NEW.VSL compiled in a fresh directory; the directory.
std::string compiled_pair(const std::string &old_source, const std::string &new_source)
{
    std::string dir = make_temp_dir();
    // The key is both the base name given to compile_in and the name shown on failure, so the
    // libraries end up as OLD.VSL and NEW.VSL, the names the tests pass to vsldump.
    for (const auto &[name, source] : {std::pair{"OLD", old_source}, std::pair{"NEW", new_source}}) {
        Compiled c = compile_in(dir, name, source);
        // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
        // After a failure here the directory is still returned and the caller goes on, so a later
        // mismatch may only be the echo of this one.
        EXPECT_EQ(c.run.status, 0) << c.run.out;
        // A source that compiles with status 0 may still have drawn a message. An empty output
        // makes sure that the comparison sees the definition the row spells out.
        EXPECT_EQ(c.run.out, "") << name << " draws a diagnostic";
    }
    return dir;
}

class CompareDefinitions : public testing::TestWithParam<PairCase> {};

TEST_P(CompareDefinitions, FindingsAndStatus)
{
    const PairCase &c = GetParam();
    std::string dir = compiled_pair(c.old_source, c.new_source);
    // The test's directory is passed along with the bare file names, so messages and findings
    // carry no temporary path and can be compared exactly.
    RunResult r = run_program(VSLDUMP_PATH, {"--compare", "OLD.VSL", "NEW.VSL"}, "", dir);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
    // Findings belong on standard output even when they break something; status 1 comes with no
    // error text.
    EXPECT_EQ(r.err, "");
}

// In the first row OUTPUT and the new OUTLINE share the letters OUT, so /O, /OU and /OUT turn
// ambiguous in one breaking finding, while the four spellings from /OUTL on are new and harmless.
// Four spellings are printed in full, but the five from /OU to /OUTPUT in the second row are cut
// to three and an ellipsis. One switch gets several findings when its spellings meet different
// fates: /O clashes with OUTPUT and OPTION, /OP with OPTION alone. The last row breaks nothing,
// since OLD did not accept /NOI, /NOIS or /NOISE.
INSTANTIATE_TEST_SUITE_P(
    Breaking, CompareDefinitions,
    testing::Values(
        PairCase{"NewSwitchSharingAPrefixMakesSpellingsAmbiguous",
                 ":APP\n/OUTPUT\n/VERBOSE\n", ":APP\n/OUTPUT\n/OUTLINE\n/VERBOSE\n",
                 "! APP: /O /OU /OUT (OUTPUT) now ambiguous with OUTLINE\n"
                 "  APP: /OUTL /OUTLI /OUTLIN /OUTLINE (OUTLINE) now accepted\n"
                 "  APP: /OUTLINE added\n"
                 "1 breaking, 2 other changes\n",
                 1},
        PairCase{"AmbiguousWithEveryOtherSwitchInListOrder", ":APP\n/OPEN\n",
                 ":APP\n/OPEN\n/OUTPUT\n/OPTION\n",
                 "! APP: /O (OPEN) now ambiguous with OUTPUT, OPTION\n"
                 "! APP: /OP (OPEN) now ambiguous with OPTION\n"
                 "  APP: /OU /OUT /OUTP ... (OUTPUT) now accepted\n"
                 "  APP: /OPT /OPTI /OPTIO /OPTION (OPTION) now accepted\n"
                 "  APP: /OUTPUT added\n"
                 "  APP: /OPTION added\n"
                 "2 breaking, 4 other changes\n",
                 1},
        PairCase{"RunNotReachingTheWholeNameShowsItsLast", ":APP\n/OUTPUTS\n",
                 ":APP\n/OUTPUTS\n/OUTPUX\n",
                 "! APP: /O /OU ... /OUTPU (OUTPUTS) now ambiguous with OUTPUX\n"
                 "  APP: /OUTPUX (OUTPUX) now accepted\n"
                 "  APP: /OUTPUX added\n"
                 "1 breaking, 2 other changes\n",
                 1},
        PairCase{"NegationWithdrawn", ":APP\n/VERBOSE;NEGATABLE\n", ":APP\n/VERBOSE\n",
                 "! APP: /NOV /NOVE /NOVER ... (negation of VERBOSE) now refused: ?VSK11\n"
                 "  APP: switch VERBOSE now plain\n"
                 "1 breaking, 1 other changes\n",
                 1},
        PairCase{"ValueNewlyRequired", ":APP\n/LOG;VALUE\n", ":APP\n/LOG;VALUE;REQUIRED\n",
                 "! APP: /L /LO /LOG (LOG) now refused: ?VSK12\n"
                 "  APP: switch LOG now VALUE;REQUIRED\n"
                 "1 breaking, 1 other changes\n",
                 1},
        PairCase{"ValueNoLongerAllowed", ":APP\n/OUTPUT;NEGATABLE;VALUE\n/QUIET\n",
                 ":APP\n/OUTPUT;NEGATABLE\n/QUIET\n",
                 "! APP: /O=x /OU=x ... /OUTPUT=x (OUTPUT with a value) now refused: ?VSK10\n"
                 "  APP: switch OUTPUT now NEGATABLE\n"
                 "1 breaking, 1 other changes\n",
                 1},
        PairCase{"LoneValueSwitchLosesTheEmptyName", ":APP\n/LOG;VALUE\n",
                 ":APP\n/LOG;VALUE\n/QUIET\n",
                 "! APP: /=x (LOG with a value) now ambiguous with QUIET\n"
                 "  APP: /Q /QU /QUI ... (QUIET) now accepted\n"
                 "  APP: /QUIET added\n"
                 "1 breaking, 2 other changes\n",
                 1},
        PairCase{"SwitchRenamedReadsAsAnotherOrNotAtAll", ":APP\n/OUTPUT\n", ":APP\n/OUTFILE\n",
                 "! APP: /O /OU /OUT (OUTPUT) now read as OUTFILE\n"
                 "! APP: /OUTP /OUTPU /OUTPUT (OUTPUT) now refused: ?VSK08\n"
                 "  APP: /OUTF /OUTFI /OUTFIL /OUTFILE (OUTFILE) now accepted\n"
                 "  APP: /OUTFILE added\n"
                 "2 breaking, 2 other changes\n",
                 1},
        PairCase{"NegationsGroupedApartFromThePlainForm", ":APP\n/VERBOSE;NEGATABLE\n",
                 ":APP\n/VERBOSE;NEGATABLE\n/VERSION;NEGATABLE\n",
                 "! APP: /V /VE /VER (VERBOSE) now ambiguous with VERSION\n"
                 "! APP: /NOV /NOVE /NOVER (negation of VERBOSE) now ambiguous with VERSION\n"
                 "  APP: /VERS /VERSI /VERSIO /VERSION (VERSION) now accepted\n"
                 "  APP: /NOVERS /NOVERSI /NOVERSIO /NOVERSION (negation of VERSION) now "
                 "accepted\n"
                 "  APP: /VERSION added\n"
                 "2 breaking, 3 other changes\n",
                 1},
        PairCase{"ParameterNewlyRequired", ":APP\n$P1\n", ":APP\n$P1;REQUIRED\n",
                 "! APP: P1 must now be given\n"
                 "  APP: parameter P1 now REQUIRED\n"
                 "1 breaking, 1 other changes\n",
                 1},
        PairCase{"DefaultOfARequiredParameterWithdrawn", ":APP\n$P1;DEFAULT=\"~x\";REQUIRED\n",
                 ":APP\n$P1;REQUIRED\n",
                 "! APP: P1 must now be given\n"
                 "  APP: parameter P1 now REQUIRED\n"
                 "  APP: P1 default changed\n"
                 "1 breaking, 2 other changes\n",
                 1},
        PairCase{"NewRequiredParameter", ":APP\n$P1\n",
                 ":APP\n$P1\n$P2;REQUIRED;PROMPT=\"Target\"\n",
                 "! APP: P2 must now be given\n"
                 "  APP: P2 added\n"
                 "1 breaking, 1 other changes\n",
                 1},
        PairCase{"ParameterGone", ":APP\n$P1\n$P2\n/X\n", ":APP\n$P1\n/X\n",
                 "! APP: P2 removed\n"
                 "1 breaking, 0 other changes\n",
                 1},
        PairCase{"FunctionRenamed", ":APP\n/X\n:KEEP\n", ":APPX\n/X\n:KEEP\n",
                 "! APP: function removed\n"
                 "  APPX: function added\n"
                 "1 breaking, 1 other changes\n",
                 1},
        PairCase{"NoNamedSwitchLosesItsOneLetter", ":APP\n/NOISE\n", ":APP\n/NOISE\n/NAME\n",
                 "! APP: /N (NOISE) now ambiguous with NAME\n"
                 "  APP: /NA /NAM /NAME (NAME) now accepted\n"
                 "  APP: /NAME added\n"
                 "1 breaking, 2 other changes\n",
                 1},
        PairCase{"NegationOfAnotherSwitchTakesTheNoSpellings", ":APP\n/NOISE;NEGATABLE\n/VIEW\n",
                 ":APP\n/NOISE;NEGATABLE\n/VIEW\n/ISE;NEGATABLE\n",
                 "  APP: /I /IS /ISE (ISE) now accepted\n"
                 "  APP: /NOI /NOIS /NOISE (negation of ISE) now accepted\n"
                 "  APP: /ISE added\n"
                 "0 breaking, 3 other changes\n",
                 0}),
    row_name);

// Each row here expects no breaking finding and status 0, though several do change how a switch
// reads. With LIST and LISTALL, the spellings /L to /LIST fit both names and select neither; once
// LIST is gone they select LISTALL, which is only a gain. A parameter that becomes REQUIRED but
// has a DEFAULT need not be typed, so old command lines still work. Reordered switches give no
// finding at all, because records are matched by name and not by position.
INSTANTIATE_TEST_SUITE_P(
    Compatible, CompareDefinitions,
    testing::Values(
        PairCase{"IdenticalLibraries", ":APP\n$P1;REQUIRED\n/OUTPUT;VALUE\n:B\n",
                 ":APP\n$P1;REQUIRED\n/OUTPUT;VALUE\n:B\n", "0 breaking, 0 other changes\n", 0},
        PairCase{"UnrelatedSwitchAndFunctionAdded", ":APP\n/OUTPUT\n",
                 ":APP\n/OUTPUT\n/VERBOSE\n:NEW\n$P1\n",
                 "  APP: /V /VE /VER ... (VERBOSE) now accepted\n"
                 "  APP: /VERBOSE added\n"
                 "  NEW: function added\n"
                 "0 breaking, 3 other changes\n",
                 0},
        PairCase{"OptionalParameterAdded", ":APP\n$P1\n", ":APP\n$P1\n$P2;DEFAULT=\"x\"\n",
                 "  APP: P2 added\n"
                 "0 breaking, 1 other changes\n",
                 0},
        PairCase{"RequiredWithADefaultIsNeverPrompted", ":APP\n$P1\n",
                 ":APP\n$P1;DEFAULT=\"~x\";REQUIRED\n",
                 "  APP: parameter P1 now DEFAULT=;REQUIRED\n"
                 "  APP: P1 default changed\n"
                 "0 breaking, 2 other changes\n",
                 0},
        PairCase{"NegationAndValueNewlyAllowed", ":APP\n/VERBOSE\n/LOG;VALUE;REQUIRED\n",
                 ":APP\n/VERBOSE;NEGATABLE\n/LOG;VALUE\n",
                 "  APP: /NOV /NOVE /NOVER ... (negation of VERBOSE) now accepted\n"
                 "  APP: /L /LO /LOG (LOG) now accepted\n"
                 "  APP: switch VERBOSE now NEGATABLE\n"
                 "  APP: switch LOG now VALUE\n"
                 "0 breaking, 4 other changes\n",
                 0},
        PairCase{"UnreachableSwitchRemoved", ":APP\n/LIST\n/LISTALL\n", ":APP\n/LISTALL\n",
                 "  APP: /L /LI /LIS /LIST (LISTALL) now accepted\n"
                 "  APP: /LIST removed\n"
                 "0 breaking, 2 other changes\n",
                 0},
        PairCase{"DefaultsAndPromptsChanged",
                 ":APP\n$P1;REQUIRED;PROMPT=\"File\"\n/LOG;VALUE;DEFAULT=\"a.log\"\n/ON;DEFAULT\n",
                 ":APP\n$P1;REQUIRED;PROMPT=\"Input\"\n/LOG;VALUE;DEFAULT=\"b.log\"\n/ON\n",
                 "  APP: P1 prompt changed\n"
                 "  APP: LOG default changed\n"
                 "  APP: switch ON now plain\n"
                 "0 breaking, 3 other changes\n",
                 0},
        PairCase{"LaterBlockOfTheSameNameIsNeverLoaded", ":APP\n/A\n:APP\n/B\n", ":APP\n/A\n",
                 "0 breaking, 0 other changes\n", 0},
        PairCase{"SwitchesReorderedReadAlike", ":APP\n/ALPHA\n/BETA;NEGATABLE\n",
                 ":APP\n/BETA;NEGATABLE\n/ALPHA\n", "0 breaking, 0 other changes\n", 0}),
    row_name);

// A library that cannot be read: the loader's message, OLD read first,
// status 2; so are wrong arguments, after the usage line.
struct RefusedCase {
    std::string name;
    // The full argument list, with --compare included, so that a row can also leave out or add
    // library names.
    std::vector<std::string> args;
    std::string out;
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class CompareRefused : public testing::TestWithParam<RefusedCase> {};

// The same set of good and spoilt files is made for each row, and the row's arguments pick the
// ones it needs. Status 2 stays apart from 1, which means that the comparison was made and found a
// break.
TEST_P(CompareRefused, MessageAndStatus2)
{
    const RefusedCase &c = GetParam();
    std::string dir = compiled_pair(":APP\n/X\n:B\n", ":APP\n/X\n:B\n");
    // The spoilt files are derived from a really compiled library, so each differs from a good one
    // in one known way.
    std::string good = read_file(dir + "/OLD.VSL");
    // One byte short at the end: the signature is still whole, so the expected message is that the
    // library is damaged (?VSK04) and not that the file is no library (?VSK02).
    write_file(dir + "/CUT.VSL", good.substr(0, good.size() - 1));
    // One byte too many after the last block must be refused as well, not ignored as a harmless
    // tail.
    write_file(dir + "/LONG.VSL", good + "X");
    write_file(dir + "/TEXT.VSL", "not a library\n");
    write_file(dir + "/SIG.VSL", good.substr(0, good.find('\x1A') + 1));
    RunResult r = run_program(VSLDUMP_PATH, c.args, "", dir);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 2);
}

// Expected for each wrong count of library names: none, one and three. The names given there are
// of good files, so only the count can be the cause.
const std::string compare_usage = "usage: vsldump --compare OLD NEW\n";

// OldReadFirst spoils both arguments, a text file as OLD and a missing one as NEW. Only the
// message about TEXT.VSL may appear, which shows that OLD is read first and that a failure there
// ends the run. The lower-case none.vsl checks that the message repeats the name as typed.
INSTANTIATE_TEST_SUITE_P(
    Libraries, CompareRefused,
    testing::Values(
        RefusedCase{"OldMissing", {"--compare", "NONE.VSL", "NEW.VSL"},
                    "?VSK01: Library file 'NONE.VSL' not found\n"},
        RefusedCase{"NewMissing", {"--compare", "OLD.VSL", "none.vsl"},
                    "?VSK01: Library file 'none.vsl' not found\n"},
        RefusedCase{"OldReadFirst", {"--compare", "TEXT.VSL", "NONE.VSL"},
                    "?VSK02: File 'TEXT.VSL' is not a library file\n"},
        RefusedCase{"NewCutShort", {"--compare", "OLD.VSL", "CUT.VSL"},
                    "?VSK04: Library file 'CUT.VSL' is damaged\n"},
        RefusedCase{"OldWithAByteTooMany", {"--compare", "LONG.VSL", "NEW.VSL"},
                    "?VSK04: Library file 'LONG.VSL' is damaged\n"}),
    row_name);

INSTANTIATE_TEST_SUITE_P(
    Arguments, CompareRefused,
    testing::Values(RefusedCase{"NoLibrary", {"--compare"}, compare_usage},
                    RefusedCase{"OneLibrary", {"--compare", "OLD.VSL"}, compare_usage},
                    RefusedCase{"ThreeLibraries", {"--compare", "OLD.VSL", "NEW.VSL", "NEW.VSL"},
                                compare_usage}),
    row_name);

// A library of no functions is valid input and not a damaged one. It is tried on both sides,
// because the same difference is harmless as an addition and breaking as a removal.
TEST(CompareLibraries, SignatureAloneHasNoFunctions)
{
    std::string dir = compiled_pair(":APP\n/X\n", ":APP\n/X\n");
    std::string good = read_file(dir + "/OLD.VSL");
    // Keeps everything up to and including the first 0x1A byte, which ends the signature; the + 1
    // turns the position found into a length.
    write_file(dir + "/SIG.VSL", good.substr(0, good.find('\x1A') + 1));
    RunResult r = run_program(VSLDUMP_PATH, {"--compare", "SIG.VSL", "OLD.VSL"}, "", dir);
    EXPECT_EQ(r.out, "  APP: function added\n0 breaking, 1 other changes\n");
    EXPECT_EQ(r.status, 0);
    // The function's switch /X gets no finding of its own: a removed function is reported once, as
    // a whole.
    r = run_program(VSLDUMP_PATH, {"--compare", "OLD.VSL", "SIG.VSL"}, "", dir);
    EXPECT_EQ(r.out, "! APP: function removed\n1 breaking, 0 other changes\n");
    EXPECT_EQ(r.status, 1);
}

// Records of one name, which no source gives, pair off in list order: the
// second P1 of OLD finds the second of NEW, not the first one taken again.
TEST(CompareLibraries, RecordsOfOneNamePairOffInOrder)
{
    std::string dir = make_temp_dir();
    std::vector<std::string> twice = {record(0x0000, "P1"), record(0x0000, "P1"),
                                      record(0x0010, "X"), record(0x0010, "X")};
    // NEW starts as an exact copy of OLD's records, so Y is the only real difference. A finding
    // about P1 or X would mean that the doubled records were paired wrongly.
    std::vector<std::string> more = twice;
    more.push_back(record(0x0010, "Y"));
    write_file(dir + "/OLD.VSL", library_file({block("APP", twice)}));
    write_file(dir + "/NEW.VSL", library_file({block("APP", more)}));
    RunResult r = run_program(VSLDUMP_PATH, {"--compare", "OLD.VSL", "NEW.VSL"}, "", dir);
    EXPECT_EQ(r.out, "  APP: /Y (Y) now accepted\n  APP: /Y added\n0 breaking, 2 other changes\n");
    EXPECT_EQ(r.status, 0);
}


// Functions pair by their names with the letters a-z folded, as a load
// finds them; a later block of an earlier name, in either case, is never
// loaded and so never compared. Enough functions that the names are
// hashed into more than one table size.
TEST(CompareLibraries, FunctionsPairByFoldedNameFirstBlockOnly)
{
    std::string dir = make_temp_dir();
    std::string x = record(0x0010, "X"), y = record(0x0010, "Y"), z = record(0x0010, "Z");
    // OLD's second block, APP with Y, has the folded name of the first. If it were compared or
    // merged, Y would not be reported as new below. GONE has no partner in NEW.
    std::vector<std::string> old_blocks = {block("app", {x}), block("APP", {y}),
                                           block("Tool", {x}), block("GONE", {x})};
    // App gains Y against OLD's first block. TOOL with Z repeats the folded name of tool, so Z
    // must not show up in the output.
    std::vector<std::string> new_blocks = {block("App", {x, y}), block("tool", {x}),
                                           block("TOOL", {z})};
    // The even functions change case between the libraries, F4 becoming f4, while the odd ones,
    // such as F7, stay as they are. All hundred must pair and add nothing to the output.
    for (int i = 0; i < 100; ++i) {
        std::string name = "F" + std::to_string(i);
        old_blocks.push_back(block(name, {x}));
        new_blocks.push_back(block(i % 2 ? name : "f" + name.substr(1), {x}));
    }
    new_blocks.push_back(block("Added", {x}));
    write_file(dir + "/OLD.VSL", library_file(old_blocks));
    write_file(dir + "/NEW.VSL", library_file(new_blocks));
    RunResult r = run_program(VSLDUMP_PATH, {"--compare", "OLD.VSL", "NEW.VSL"}, "", dir);
    // A paired function is reported under OLD's spelling, app and not App. Findings follow OLD's
    // order, and functions found only in NEW come after them.
    EXPECT_EQ(r.out, "  app: /Y (Y) now accepted\n"
                     "  app: /Y added\n"
                     "! GONE: function removed\n"
                     "  Added: function added\n"
                     "1 breaking, 3 other changes\n");
    EXPECT_EQ(r.status, 1);
}
// The directory exists, so the message is that it is no library file (?VSK02) and not that it was
// not found (?VSK01).
TEST(CompareLibraries, DirectoryIsNoLibrary)
{
    SKIP_UNDER_WINE(wine_directories);
    std::string dir = compiled_pair(":APP\n", ":APP\n");
    RunResult r = run_program(VSLDUMP_PATH, {"--compare", "OLD.VSL", "."}, "", dir);
    EXPECT_EQ(r.out, "?VSK02: File '.' is not a library file\n");
    EXPECT_EQ(r.status, 2);
}

// /dev/full can be opened, but writes to it fail for want of space. The comparison itself
// succeeds, yet its findings are lost, and a script must not take that for a verdict.
TEST(CompareLibraries, LostOutputIsStatus2)
{
    SKIP_UNDER_WINE(wine_devices);
    // Without the write error these two would end with 0 and 1, so both ordinary statuses are
    // shown to give way to 2.
    for (const char *new_source : {":APP\n/X\n", ":APP\n"}) {   // compatible, then breaking
        std::string dir = compiled_pair(":APP\n/X\n", new_source);
        // The shell is there for the redirection alone. It sends only standard output to the
        // device, so the error text can still be read from r.err, and the shell passes on
        // vsldump's status.
        RunResult r = run_program(
            "/bin/sh", {"-c", std::string(VSLDUMP_PATH) + " --compare OLD.VSL NEW.VSL >/dev/full"},
            "", dir);
        EXPECT_EQ(r.status, 2) << new_source;
        EXPECT_NE(r.err.find("cannot write standard output"), std::string::npos) << r.err;
    }
}

// With the allocation failing from any point on, or at any one point, the
// check prints either everything or the memory message alone, status 2.
TEST(CompareLibraries, NoMemoryAnywhereIsTheMemoryMessage)
{
    SKIP_UNDER_WINE(wine_memory_limit);
    SKIP_UNDER_ADDRESS_SANITIZER();
    // The pair differs in several ways at once: OUTLINE clashes with OUTPUT, VERBOSE loses its
    // negation, one function goes and another comes. That leads the failing allocations through
    // the code for different kinds of findings.
    std::string dir = compiled_pair(":APP\n$P1\n/OUTPUT;VALUE\n/VERBOSE;NEGATABLE\n:OLD\n",
                                    ":APP\n$P1\n/OUTPUT;VALUE\n/OUTLINE\n/VERBOSE\n:NEW\n");
    const std::string memory = "?VSK06: Insufficient memory to process command line parameters\n";
    RunResult whole = run_program(VSLDUMP_PATH, {"--compare", "OLD.VSL", "NEW.VSL"}, "", dir);
    // The loops below take status 1 together with this exact output as the sign of a complete run,
    // so they mean nothing unless the undisturbed run ends that way.
    ASSERT_EQ(whole.status, 1) << whole.out;
    // Going through env sets the variables for vsldump alone: neither the test program nor env
    // itself runs with the preloaded library.
    auto run = [&](const std::string &setting) {
        return run_program("/usr/bin/env",
                           {std::string("LD_PRELOAD=") + FAIL_MALLOC_PATH, setting, VSLDUMP_PATH,
                            "--compare", "OLD.VSL", "NEW.VSL"},
                           "", dir);
    };
    int calls = 0;
    // Each round lets one more allocation succeed before the failures start, until the run
    // completes. The loop then leaves in calls the number of allocations a whole run needs: if
    // failing from 3 is the first setting that works, allocations 0, 1 and 2 were needed.
    for (; calls < 5000; ++calls) {
        RunResult r = run("VOSKAR_TEST_FAIL_FROM=" + std::to_string(calls));
        if (r.status == 1 && r.out == whole.out)
            break;
        EXPECT_EQ(r.status, 2) << "failing from allocation " << calls << ": " << r.out << r.err;
        // Equality with the message alone also rules out findings printed before the memory ran
        // out.
        EXPECT_EQ(r.out, memory) << "failing from allocation " << calls << ": " << r.err;
    }
    // The bound keeps a program that never completes from looping forever, and the fatal assertion
    // spares the second loop thousands of pointless runs.
    ASSERT_LT(calls, 5000) << "never enough memory";
    // Zero would mean that the run completed although its first allocation was to fail, so the
    // preloaded library had no effect and the test had proved nothing.
    EXPECT_GT(calls, 0);
    // Here later allocations succeed again, which reaches code that the first loop cannot: a
    // failure that goes unnoticed at first and lets the program carry on with something missing.
    for (int n = 0; n < calls; ++n) {
        RunResult r = run("VOSKAR_TEST_FAIL_ONLY=" + std::to_string(n));
        // Getting over a single failed allocation is allowed, but only with the complete output
        // and the usual status.
        if (r.status == 1 && r.out == whole.out)
            continue;
        EXPECT_EQ(r.status, 2) << "failing at allocation " << n << ": " << r.out << r.err;
        EXPECT_EQ(r.out, memory) << "failing at allocation " << n << ": " << r.err;
    }
}

} // namespace
