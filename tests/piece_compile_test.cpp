// piece_compile_test.cpp - a source compiled in pieces by several threads
// gives what the lines compiled one after the other give: the same
// messages with the same line numbers, the same library bytes, the same
// end; whatever the size of the pieces, and wherever errors, "(END)", long
// lines, NUL bytes or line ends of either kind fall.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "compile_core.h"
#include "compiler.h"
#include "piece_compile.h"
#include "process.h"
#include "scratch_dir.h"

namespace {

// What errors a generated source holds: none, only those a run goes on
// after, or any (fatal ones too).
enum Errors { NO_ERRORS, GOING_ON, ANY_ERRORS };

// Lines of every kind a source holds, errors among them when asked.
std::string generated_source(unsigned seed, int functions, Errors errors)
{
    static const char *const clean[] = {
        "$P%d;REQUIRED;PROMPT=\"Name; or \\\"two\\\"\"", "/SW%d;VALUE;REQUIRED", "/Opt%d;NEGATABLE",
        "  /mode%d ; value ; default=\"a=b\"  ! a comment; with \";\"", "! :NOTAHEADER%d",
        "\t/EXTRA%d;DEFAULT\r", "", "   ", "/" "LONGNAME%d;VALUE;DEFAULT=\"x\"    "
        "                                                                        "
        "                                   ! past the read's end"};
    static const char *const faulty[] = {"/SW%d;BOGUS", "/X%d;PROMPT=\"x\"",
                                         "/A%d;VALUE;DEFAULT=\"\"", "/B%d;VALUE;VALUE",
                                         "$P9%d", "  :  ", "/Q%d;REQUIRED", ":(END)"};
    size_t going_on = 4;                // the first ones: the run goes on after them
    std::mt19937 random(seed);
    std::string source;
    char line[400];
    for (int f = 0; f < functions; ++f) {
        std::snprintf(line, sizeof line, "%s:F%d%s\n", f % 3 == 0 ? "  " : "", f,
                      f % 4 == 0 ? "\t! header" : "");
        source += line;
        int parameters = static_cast<int>(random() % 3);
        for (int p = 1; p <= parameters; ++p)
            source += "$P" + std::to_string(p) + (p == 1 ? ";REQUIRED" : "") + "\n";
        int lines = static_cast<int>(random() % 12);
        for (int i = 0; i < lines; ++i) {
            const char *pattern = clean[1 + random() % (std::size(clean) - 1)];
            if (errors != NO_ERRORS && random() % 23 == 0)
                pattern = faulty[random() % (errors == GOING_ON ? going_on : std::size(faulty))];
            std::snprintf(line, sizeof line, pattern, f * 100 + i);
            source += line;
            source += random() % 5 == 0 ? "\r\n" : "\n";
        }
        if (random() % 6 == 0)
            source += errors != NO_ERRORS && random() % 4 == 0 ? ":(END)\n:(END)\n" : ":(END)\n";
    }
    return source;
}

// Where a source's bytes are read from, as a file's would be.
SourceReadAt memory_reader(const std::string &source)
{
    return [&source](unsigned long long offset, char *buffer, size_t size) -> long long {
        if (offset >= source.size())
            return 0;
        size_t count = std::min(size, source.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, source.data() + offset, count);
        return static_cast<long long>(count);
    };
}

// What a compilation printed, wrote and where it ended.
struct Outcome {
    std::string printed;
    std::string library;
    bool fatal = false;
    long line = 0;
};

Outcome compile_one_by_one(const std::string &source)
{
    Outcome outcome;
    auto run = std::make_unique<CompileRun>();
    run->library.bytes = &outcome.library;
    testing::internal::CaptureStdout();
    outcome.fatal = compile_text(*run, source, WHOLE_TEXT) == LN_FATAL;
    if (!outcome.fatal)
        finish_compilation(*run);
    std::fflush(stdout);
    outcome.printed = testing::internal::GetCapturedStdout();
    outcome.line = run->line;
    return outcome;
}

// A run over the source that read_at reads, in pieces, silent: what
// compile_in_pieces left.
struct PieceRun {
    std::unique_ptr<CompileRun> run = std::make_unique<CompileRun>();
    std::string library;
    bool shared = false;                // compile_in_pieces took the source
    LineResult result = LN_GO_ON;
    bool failed = false;
    unsigned long long rest = NOTHING_LEFT;
};

PieceRun run_in_pieces(const SourceReadAt &read_at, const PiecePlan &plan)
{
    PieceRun pieces;
    pieces.run->diagnostics.silent = true;
    pieces.run->library.bytes = &pieces.library;
    pieces.shared = compile_in_pieces(*pieces.run, read_at, plan, pieces.result, pieces.failed,
                                      pieces.rest);
    return pieces;
}

Outcome compile_by_pieces(const std::string &source, const PiecePlan &plan)
{
    Outcome outcome;
    auto run = std::make_unique<CompileRun>();
    run->library.bytes = &outcome.library;
    LineResult result = LN_GO_ON;
    bool failed = false;
    testing::internal::CaptureStdout();
    unsigned long long rest = 0;
    if (!compile_in_pieces(*run, memory_reader(source), plan, result, failed, rest))
        rest = 0;
    if (result != LN_FATAL && !failed && rest != NOTHING_LEFT)
        result = compile_text(*run, std::string_view(source).substr(rest), WHOLE_TEXT);
    outcome.fatal = result == LN_FATAL;
    if (!outcome.fatal)
        finish_compilation(*run);
    std::fflush(stdout);
    outcome.printed = testing::internal::GetCapturedStdout();
    outcome.line = run->line;
    EXPECT_FALSE(failed);
    return outcome;
}

struct PieceCase {
    const char *name;
    std::string source;
};

class PiecesAgree : public testing::TestWithParam<PieceCase> {};

TEST_P(PiecesAgree, WithLinesOneByOne)
{
    const std::string &source = GetParam().source;
    Outcome expected = compile_one_by_one(source);
    // Small pieces look for their starts nearby: every piece in a stretch
    // without headers looks through it, up to the reach.
    const PiecePlan plans[] = {{1, 1, 2000},        {13, 3, 2000},         {200, 1, 20000},
                               {4096, 3, 1 << 20}, {100000, 3, 1 << 20}, {200, 3, 300},
                               {4096, 2, 5000}};
    for (const PiecePlan &plan : plans) {
            SCOPED_TRACE("pieces of " + std::to_string(plan.piece_size) + ", " +
                         std::to_string(plan.workers) + " workers, reach " +
                         std::to_string(plan.reach));
            Outcome got = compile_by_pieces(source, plan);
            EXPECT_EQ(got.printed, expected.printed);
            EXPECT_TRUE(got.library == expected.library);
            EXPECT_EQ(got.fatal, expected.fatal);
            EXPECT_EQ(got.line, expected.line);
        }
}

std::string with_fatal_late(unsigned seed)
{
    std::string source = generated_source(seed, 300, GOING_ON);
    return source + ":LATE\n/SW1\n/SW\n" + generated_source(seed + 1, 50, GOING_ON);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PiecesAgree,
    testing::Values(
        PieceCase{"Clean", generated_source(1, 400, NO_ERRORS)},
        PieceCase{"ErrorsGoneOnAfter", generated_source(2, 400, GOING_ON)},
        PieceCase{"ErrorsOfAnyKind", generated_source(14, 400, ANY_ERRORS)},
        PieceCase{"FatalLate", with_fatal_late(3)},
        PieceCase{"FatalInTheFirstLine", "/SW\n" + generated_source(4, 50, NO_ERRORS)},
        PieceCase{"NoFinalLineFeed", generated_source(5, 100, NO_ERRORS) + ":LAST\n/SW;VALUE"},
        PieceCase{"HeaderAtTheVeryEnd", generated_source(6, 100, NO_ERRORS) + ":LAST"},
        PieceCase{"NulBytes", generated_source(7, 50, NO_ERRORS) + ":N\n/A;VALUE\0:B\n" +
                                  std::string(":C\0\n/B\n", 7) + generated_source(8, 50, ANY_ERRORS)},
        PieceCase{"HeadersBehindLongReads",
                  generated_source(9, 50, NO_ERRORS) + std::string(131, 'x') + ":F9\n/SW\n" +
                      std::string(130, ' ') + "\n:G\n/SW\n" + generated_source(10, 50, ANY_ERRORS)},
        PieceCase{"FunctionsOfTooManyRecords", [] {
                      std::string source = generated_source(11, 30, NO_ERRORS) + ":MANY\n";
                      for (int i = 0; i < 101; ++i)
                          source += "/S" + std::to_string(i) + "X\n";
                      return source + generated_source(12, 30, NO_ERRORS);
                  }()},
        PieceCase{"LongStretchesWithoutHeaders",
                  generated_source(15, 100, NO_ERRORS) + std::string(20000, '\n') +
                      generated_source(16, 100, GOING_ON) + ":LONG\n" +
                      [] {
                          std::string comments;
                          for (int i = 0; i < 3000; ++i)
                              comments += "! a comment line " + std::to_string(i) + "\n";
                          return comments;
                      }() +
                      generated_source(17, 100, GOING_ON)},
        PieceCase{"Empty", ""}),
    [](const testing::TestParamInfo<PieceCase> &row) { return std::string(row.param.name); });

// A read that fails part way: the pieces before it are kept, nothing after.
TEST(PiecesReadFailure, KeepsThePiecesBeforeIt)
{
    std::string source = generated_source(13, 400, NO_ERRORS);
    SourceReadAt good = memory_reader(source);
    size_t failing = source.size() / 2;
    SourceReadAt failing_reader = [&](unsigned long long offset, char *buffer, size_t size) {
        if (offset + size > failing)
            return -1LL;
        return good(offset, buffer, size);
    };
    PieceRun pieces = run_in_pieces(failing_reader, PiecePlan{4096, 2, 1 << 20});
    ASSERT_TRUE(pieces.shared);
    EXPECT_TRUE(pieces.failed);
    EXPECT_EQ(pieces.result, LN_GO_ON);
    std::string whole = compile_source(source, WITHOUT_SIGNATURE).library;
    const std::string &library = pieces.library;
    EXPECT_LT(library.size(), whole.size());
    EXPECT_EQ(whole.compare(0, library.size(), library), 0);
}

// A source that grows while it is read: the last piece reads all there is
// by then, and no piece after it is taken, so nothing is compiled twice;
// the run is that of the source as it stood before or after growing.
TEST(PiecesGrowingSource, CompileNothingTwice)
{
    const std::string original = generated_source(24, 60, NO_ERRORS);
    const std::string grown = original + generated_source(25, 60, NO_ERRORS);
    const Outcome before = compile_one_by_one(original), after = compile_one_by_one(grown);
    for (int round = 0; round < 10; ++round) {
        std::string source = original;
        SourceReadAt reader = memory_reader(source);
        std::mutex lock;
        SourceReadAt growing = [&](unsigned long long offset, char *buffer, size_t size) {
            std::lock_guard<std::mutex> held(lock);
            if (offset + size > original.size())
                source = grown;
            return reader(offset, buffer, size);
        };
        PieceRun pieces = run_in_pieces(growing, PiecePlan{128, 3, 1 << 20});
        ASSERT_TRUE(pieces.shared);
        ASSERT_EQ(pieces.rest, NOTHING_LEFT);
        finish_compilation(*pieces.run);
        const std::string &library = pieces.library;
        const long line = pieces.run->line;
        EXPECT_TRUE(library == before.library || library == after.library) << "round " << round;
        EXPECT_TRUE(line == before.line || line == after.line);
    }
}

// A worker that finds no memory for its piece leaves the rest to the run,
// line by line: the same run as ever, not a fatal end.
TEST(PiecesWithoutMemory, LeaveTheRestToTheRun)
{
    const std::string source = generated_source(26, 300, GOING_ON);
    const Outcome expected = compile_one_by_one(source);
    const std::thread::id run_thread = std::this_thread::get_id();
    SourceReadAt reader = memory_reader(source);
    SourceReadAt starving = [&](unsigned long long offset, char *buffer, size_t size) {
        if (std::this_thread::get_id() != run_thread && offset > source.size() / 3)
            throw std::bad_alloc();
        return reader(offset, buffer, size);
    };
    Outcome got;
    auto run = std::make_unique<CompileRun>();
    run->library.bytes = &got.library;
    LineResult result = LN_GO_ON;
    bool failed = false;
    unsigned long long rest = NOTHING_LEFT;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(compile_in_pieces(*run, starving, PiecePlan{512, 2, 1 << 20}, result, failed, rest));
    EXPECT_LT(rest, source.size());
    if (result != LN_FATAL && rest != NOTHING_LEFT)
        result = compile_text(*run, std::string_view(source).substr(rest), WHOLE_TEXT);
    if (result != LN_FATAL)
        finish_compilation(*run);
    std::fflush(stdout);
    got.printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got.printed, expected.printed);
    EXPECT_TRUE(got.library == expected.library);
    EXPECT_EQ(run->line, expected.line);
}

// A stretch without a header longer than the reach: the run is told to
// go on line by line from the piece before it, which it never holds whole.
TEST(PiecesReach, LeavesALongStretchToTheRun)
{
    std::string head = generated_source(18, 200, NO_ERRORS);
    std::string source = head + std::string(50000, '\n') + generated_source(19, 50, NO_ERRORS);
    PieceRun pieces = run_in_pieces(memory_reader(source), PiecePlan{512, 2, 4096});
    ASSERT_TRUE(pieces.shared);
    EXPECT_FALSE(pieces.failed);
    const unsigned long long rest = pieces.rest;
    EXPECT_LT(rest, head.size());
    EXPECT_EQ(source.compare(rest, 2, ":F"), 0) << "the rest begins with its function's header";
}

// vsdc itself: a source of many pieces gives, without a listing, the
// messages a listed (one-by-one) run prints between its listing lines, and
// the same library and status.
TEST(PiecesInVsdc, AgreeWithTheListedRun)
{
    for (const std::string &source :
         {generated_source(21, 12000, GOING_ON), with_fatal_late(22) + generated_source(23, 9000, NO_ERRORS)}) {
        ASSERT_GT(source.size(), 2u * PiecePlan().piece_size);
        Scratch scratch;
        scratch.write("BIG.VSD", source);
        RunResult pieces = run_program(VSDC_PATH, {"BIG"}, "", scratch.dir);
        RunResult listed = run_program(VSDC_PATH, {"BIG", "/VERBOSE", "/OUTPUT=LISTED"}, "", scratch.dir);
        static const std::regex listing_line("[0-9]{5,}: [^\\n]*|Compiled .* parameters/switches|"
                                             "[0-9]+ errors? detected\\.|");
        std::string messages;
        size_t at = 0;
        for (size_t end; (end = listed.out.find('\n', at)) != std::string::npos; at = end + 1) {
            std::string line = listed.out.substr(at, end - at);
            if (!std::regex_match(line, listing_line))
                messages += line + "\n";
        }
        EXPECT_EQ(pieces.out, messages);
        EXPECT_EQ(pieces.status, listed.status);
        EXPECT_TRUE(scratch.read("BIG.VSL") == scratch.read("LISTED.VSL"));
    }
}

}  // namespace
