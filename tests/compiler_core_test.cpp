// compiler_core_test.cpp - the silent in-memory compiler: the same library
// bytes and the same verdict as a vsdc run over the same source, with
// nothing printed and no process ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "compile_core.h"
#include "process.h"

namespace {

// What vsdc DEMO /NOVERBOSE did with DEMO.VSD holding source.
struct VsdcRun {
    RunResult run;
    std::string library;
};

// Each run gets a directory of its own, so no library of an earlier case can be read by mistake.
// The library has to be read before the directory is removed, and the error_code form of
// remove_all keeps a failed clean-up from throwing.
VsdcRun run_vsdc(const std::string &source)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/DEMO.VSD", source);
    VsdcRun result;
    result.run = run_program(VSDC_PATH, {"DEMO"}, "", dir);
    result.library = read_file(dir + "/DEMO.VSL");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}

// The first line of text, with its line feed.
std::string first_line(const std::string &text)
{
    // Text without a line feed is returned whole, so an empty output gives an empty first line, as
    // a compile without messages does.
    size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

// The two verdicts are separate: errors holds the counted ones only, and a fatal message does not
// add to it. FatalAfterCountedError therefore expects fatal with errors at 1, not 2.
struct CoreCase {
    const char *name;
    std::string source;
    bool fatal;
    long errors;
};

void PrintTo(const CoreCase &c, std::ostream *os) { *os << c.name; }

class CompileCore : public testing::TestWithParam<CoreCase> {};

TEST_P(CompileCore, AgreesWithVsdc)
{
    const CoreCase &c = GetParam();
    // Both compiles run inside the capture, so anything printed by either one fails the test. The
    // vsdc run comes after the capture has ended.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CompileResult with = compile_source(c.source, WITH_SIGNATURE);
    CompileResult without = compile_source(c.source, WITHOUT_SIGNATURE);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    VsdcRun vsdc = run_vsdc(c.source);
    EXPECT_EQ(with.library, vsdc.library);
    size_t end = vsdc.library.find('\x1A');
    // The signature ends at the first 0x1A. Without this stop, npos + 1 would wrap to 0 and the
    // next check would compare against the whole library, signature included.
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(without.library, vsdc.library.substr(end + 1));
    EXPECT_EQ(with.fatal, c.fatal);
    // Only a fatal message changes the exit status; a source with counted errors still ends with
    // 0.
    EXPECT_EQ(vsdc.run.status, c.fatal ? 1 : 0);
    EXPECT_EQ(with.errors, c.errors);
    // This run of vsdc lists nothing, so its standard output consists of messages alone and being
    // empty means there were none.
    EXPECT_EQ(with.any_message, !vsdc.run.out.empty());
    EXPECT_EQ(with.first_message, first_line(vsdc.run.out));
    EXPECT_EQ(without.first_message, with.first_message);
}

const std::string long_prompt(60, 'p');

// NulEndsTheLine passes its length because a plain C string would stop at the inner NUL; 21 takes
// in the 20 characters written and the literal's own closing NUL. In LongLineReadInPieces the
// second line has 26 + 60 + 1 + 100 + 2 = 189 characters. A read takes at most 131, so the rest,
// blanks and "/Y", is compiled as a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Sources, CompileCore,
    testing::Values(
        CoreCase{"Empty", "", false, 0},
        CoreCase{"Demo", ":DEMO\n$P1;REQUIRED;PROMPT=\"Filename\"\n/VERBOSE;NEGATABLE\n:(END)\n",
                 false, 0},
        CoreCase{"TwoFunctionsOpenAtEnd", ":A\n$P1\n:B\n/X;VALUE;DEFAULT=\"d\"\n", false, 0},
        CoreCase{"CountedErrors", ":A\nhello\n$P1;FOO;REQUIRED;PROMPT\n/V;VALUE;VALUE\n", false, 4},
        CoreCase{"PlainMessageOnly", ":(END)\n:A\n", false, 0},
        CoreCase{"FatalKeepsEarlierBlocks", ":A\n$P1\n:B\n/V\n/V\n:C\n", true, 0},
        CoreCase{"FatalAfterCountedError", ":A\n/V;VALUE;VALUE\n/W;REQUIRED\n", true, 1},
        CoreCase{"BadHeaderWritesOpenBlock", ":A\n$P1\n:TOOLONGNAME\n", true, 0},
        CoreCase{"SwitchOutsideFunction", "/X\n", true, 0},
        CoreCase{"LastLineWithoutLineFeed", ":A\n$P1;DEFAULT=\"x\"", false, 0},
        CoreCase{"NulEndsTheLine", std::string(":A\n$P1;REQ\0UIRED\n/X\n", 21), false, 1},
        CoreCase{"LongLineReadInPieces",
                 ":A\n/X;VALUE;REQUIRED;PROMPT=\"" + long_prompt + "\"" + std::string(100, ' ') +
                     "/Y\n",
                 false, 1},
        CoreCase{"CarriageReturns", ":A\r\n$P1;REQUIRED\r\n/S;NEGATABLE\r\n", false, 0}),
    [](const testing::TestParamInfo<CoreCase> &row) { return std::string(row.param.name); });

TEST(CompileCoreLines, LinesAreTheLinesOfAFile)
{
    std::vector<std::string_view> lines = {":DEMO", "$P1;REQUIRED", "/V;VALUE;REQUIRED",
                                           "/W;REQUIRED"};
    CompileResult from_lines = compile_lines(lines, WITHOUT_SIGNATURE);
    CompileResult from_source =
        compile_source(":DEMO\n$P1;REQUIRED\n/V;VALUE;REQUIRED\n/W;REQUIRED\n", WITHOUT_SIGNATURE);
    EXPECT_TRUE(from_lines.fatal);
    EXPECT_EQ(from_lines.first_message,
              "?REQUIRED keyword applies to switches with values, line 4\n");
    EXPECT_EQ(from_lines.first_line, 4);
    EXPECT_EQ(from_lines.library, from_source.library);
    EXPECT_EQ(from_lines.library, "");     // the open function lost to the fatal line
}

TEST(CompileCoreLines, RunsAreIndependent)
{
    // A fatal run leaves nothing behind for the next one.
    CompileResult first = compile_lines({":A", "/X", "/X"}, WITHOUT_SIGNATURE);
    CompileResult second = compile_lines({":A", "/X"}, WITHOUT_SIGNATURE);
    EXPECT_TRUE(first.fatal);
    EXPECT_FALSE(second.fatal);
    EXPECT_EQ(second.errors, 0);
    EXPECT_EQ(second.first_message, "");
    // One function with one switch and no signature: a 13-byte header and a single 150-byte
    // record, 163 bytes.
    EXPECT_EQ(second.library.size(), 13u + 150u);
}

}  // namespace
