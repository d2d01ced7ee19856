// tools_spelling_test.cpp - every spelling that vsltry --usage offers for a
// compiled function, typed on vsltry's command line, selects its switch in
// the form offered, and the shortest one less its last character does not;
// a lone value switch that an empty typed name selects is never called
// "never selected", by the usage text or by the dump.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "library_bytes.h"
#include "process.h"

using namespace voskar_test;

namespace {

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

bool cut_suffix(std::string &text, const std::string &suffix)
{
    if (text.size() < suffix.size() || text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    text.resize(text.size() - suffix.size());
    return true;
}

// One group of spellings a usage form offers: what is typed after "/".
struct Offer {
    std::vector<std::string> spellings;     // shortest first
    bool negated;
    bool needs_value;
};

// The offers of one detail line ("  FORM[  prompt ...][  default ...]"),
// for names without blanks.
std::vector<Offer> offers_of(std::string line)
{
    std::vector<Offer> offers;
    line = line.substr(2);
    size_t details = line.find("  ");
    if (details != std::string::npos)
        line.resize(details);
    if (cut_suffix(line, " (never selected)"))
        return offers;
    bool only_negation = cut_suffix(line, " (only as a negation)");
    std::vector<std::string> forms;
    for (size_t at = 0;;) {
        size_t bar = line.find(" | ", at);
        forms.push_back(line.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos)
            break;
        at = bar + 3;
    }
    for (size_t i = 0; i < forms.size(); ++i) {
        std::string form = forms[i];
        if (!form.empty() && form.back() == ')')
            form.resize(form.rfind(" ("));
        bool optional = cut_suffix(form, "[=value]");
        bool required = !optional && cut_suffix(form, "=value");
        EXPECT_EQ(form.rfind("/", 0), 0u) << line;
        form.erase(0, 1);
        std::vector<std::string> prefixes = {""};
        bool both = form.rfind("[NO]", 0) == 0;
        if (both) {
            form.erase(0, 4);
            prefixes.push_back("NO");
        }
        size_t open = form.find('[');
        std::string head = form.substr(0, open), tail;
        if (open != std::string::npos)
            tail = form.substr(open + 1, form.size() - open - 2);
        for (const std::string &prefix : prefixes) {
            Offer offer;
            offer.negated = prefix == "NO" || only_negation || i > 0;
            offer.needs_value = required && !offer.negated;
            for (size_t k = 0; k <= tail.size(); ++k)
                offer.spellings.push_back(prefix + head + tail.substr(0, k));
            offers.push_back(offer);
        }
    }
    return offers;
}

// The status vsltry prints for record `index` after typing `typed`, or
// "refused" when the command line is refused.
std::string status_after(const std::string &dir, const std::string &typed, size_t index)
{
    RunResult r = run_program(VSLTRY_PATH, {"LIB.VSL", "F", "/" + typed}, "", dir);
    if (r.status != 0)
        return "refused";
    std::vector<std::string> lines = lines_of(r.out);
    if (index >= lines.size())
        return "no line";
    std::string line = lines[index];
    size_t blank = line.rfind(' ');
    size_t before = line.rfind(' ', blank - 1);
    return line.substr(before + 1, blank - before - 1);
}

struct SpellingCase {
    std::string name;
    std::string switches;   // the switch lines of function F
};

void PrintTo(const SpellingCase &c, std::ostream *os)
{
    *os << c.switches;
}

class UsageSpellings : public testing::TestWithParam<SpellingCase> {};

TEST_P(UsageSpellings, TypedOnTheCommandLine)
{
    std::string dir = make_temp_dir();
    Compiled lib = compile_in(dir, "LIB", ":F\n" + GetParam().switches);
    ASSERT_EQ(lib.run.status, 0);
    ASSERT_EQ(lib.run.out, "");
    RunResult usage = run_program(VSLTRY_PATH, {"--usage", "LIB.VSL", "F"}, "", dir);
    ASSERT_EQ(usage.status, 0);
    std::vector<std::string> details = lines_of(usage.out);
    ASSERT_FALSE(details.empty());
    details.erase(details.begin());
    for (size_t index = 0; index < details.size(); ++index) {
        for (const Offer &offer : offers_of(details[index])) {
            for (const std::string &spelling : offer.spellings) {
                std::string typed = spelling + (offer.needs_value ? "=v" : "");
                EXPECT_EQ(status_after(dir, typed, index),
                          offer.negated ? "ST_NEGATED" : offer.needs_value ? "ST_GIVEN_VALUE" : "ST_GIVEN")
                    << details[index] << ": /" << typed;
            }
            std::string less = offer.spellings.front();
            less.pop_back();
            if (less.empty())
                continue;
            std::string status = status_after(dir, less + (offer.needs_value ? "=v" : ""), index);
            EXPECT_TRUE(status == "refused" || status == "ST_ABSENT")
                << details[index] << ": /" << less << " gives " << status;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    CompiledFunctions, UsageSpellings,
    testing::Values(
        SpellingCase{"Toolbox", "/CONFIRM;NEGATABLE\n/LOG;VALUE\n/MODE;VALUE;REQUIRED\n"},
        SpellingCase{"SharedBeginnings",
                     "/LIST\n/LISTALL;NEGATABLE\n/OUT;NEGATABLE;VALUE;REQUIRED\n/OUTPUT\n/OX\n"
                     "/LOG\n/LOX;VALUE\n"},
        SpellingCase{"NoNames",
                     "/NO;NEGATABLE\n/NOISE;NEGATABLE\n/NAME;NEGATABLE;VALUE\n/NOTIFY\n"},
        SpellingCase{"NoNameAlone", "/NOTIFY;NEGATABLE;VALUE;REQUIRED\n"},
        SpellingCase{"SeparatorsInNames", "/A=B;NEGATABLE;VALUE\n/C/D;NEGATABLE\n/E\n/EF=G\n"},
        SpellingCase{"LongNames",
                     "/SIXTEENCHARSXXXX;NEGATABLE;VALUE\n/SIXTEENCHARSXXXY;NEGATABLE\n"
                     "/SEVENTEENCHARSXXX;VALUE;REQUIRED\n/SEVENTEENCHARSXY\n"},
        SpellingCase{"QuotedNames", "/\"ab\";NEGATABLE\n/\"x\"\n/Q\"r\"s;VALUE\n"},
        SpellingCase{"ManyAlike",
                     "/AB;NEGATABLE\n/ABCD;VALUE\n/ABCDEFGHIJKLM1;NEGATABLE\n/ABCDEFGHIJKLM000;NEGATABLE\n"
                     "/ABCDEFGHIJKLM001\n/ABCDEFGHIJKLM010;NEGATABLE\n/ABCDEFGHIJKLM100\n"}),
    [](const testing::TestParamInfo<SpellingCase> &row) { return row.param.name; });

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

}  // namespace
