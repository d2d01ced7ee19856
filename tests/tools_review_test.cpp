// tools_review_test.cpp - what vsltry, vsldump and the usage text tell
// about a definition, held against what the parser really does and
// against what the tools say of their own warnings.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;

namespace {

// The line of text that contains what, or the empty text.
std::string line_with(const std::string &text, const std::string &what)
{
    size_t at = text.find(what);
    if (at == std::string::npos)
        return "";
    size_t begin = text.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    size_t end = text.find('\n', at);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A function whose only switch takes a value: an empty typed name matches
// every switch, so with one switch "/=v" selects it whatever its name. A
// name that begins with "=" or "/" is therefore still selected, and
// neither the usage text nor the dump may call it never selected.
struct LoneSwitch {
    std::string name;
    std::string line;       // the switch line of function F
    std::string record;     // its name as vsltry prints it
};

void PrintTo(const LoneSwitch &c, std::ostream *os)
{
    *os << c.line;
}

class LoneValueSwitch : public testing::TestWithParam<LoneSwitch> {};

TEST_P(LoneValueSwitch, IsSelectedByAnEmptyTypedName)
{
    const LoneSwitch &c = GetParam();
    std::string dir = make_temp_dir();
    Compiled lib = compile_in(dir, "LIB", ":F\n" + c.line + "\n");
    ASSERT_EQ(lib.run.status, 0);
    ASSERT_EQ(lib.run.out, "");

    RunResult tried = run_program(VSLTRY_PATH, {"LIB.VSL", "F", "/=v"}, "", dir);
    EXPECT_EQ(tried.out, c.record + " ST_GIVEN_VALUE \"v\"\n");
    EXPECT_EQ(tried.status, 0);

    RunResult usage = run_program(VSLTRY_PATH, {"--usage", "LIB.VSL", "F"}, "", dir);
    EXPECT_EQ(usage.status, 0);
    EXPECT_EQ(usage.out.find("never selected"), std::string::npos) << usage.out;

    RunResult dump = run_program(VSLDUMP_PATH, {"LIB.VSL"}, "", dir);
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out.find("never selected"), std::string::npos) << dump.out;
}

INSTANTIATE_TEST_SUITE_P(
    NameWithASeparatorFirst, LoneValueSwitch,
    testing::Values(LoneSwitch{"EqualsFirst", "/=X;VALUE", "=X"},
                    LoneSwitch{"EqualsFirstValueRequired", "/=X;NEGATABLE;VALUE;REQUIRED", "=X"},
                    LoneSwitch{"SlashFirst", "//X;VALUE", "/X"}),
    row_name);

// The warning of an unfaithful function names the first record whose
// bytes do not come back, as the tool's manual and the guide say; here
// record 1 loses the bytes after its prompt's end and record 2 draws a
// diagnostic.
TEST(VsldumpWarning, NamesTheFirstRecordThatDoesNotComeBack)
{
    std::string dir = make_temp_dir();
    std::string prompt_with_tail = std::string("Name\0tail", 9);
    write_file(dir + "/ODD.VSL",
               library_file({block("F", {record(0x0008, "P1", prompt_with_tail),
                                         record(0x0000, "P2", "Other")})}));
    RunResult r = run_program(VSLDUMP_PATH, {"ODD.VSL"}, "", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(line_with(r.out, "! warning:").rfind("! warning: record 1 (P1): ", 0), 0u) << r.out;
}


}  // namespace
