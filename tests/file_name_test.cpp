// file_name_test.cpp - splitting DOS file names into drive, directory, base
// name and extension, and joining them again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "compiler.h"

using namespace voskar_test;

namespace {

// A name and the parts it splits into.
struct SplitCase {
    // The first field is the input and the rest is what split_file_name must give for it.
    std::string text;
    std::string drive, directory, base, extension;
    // In these rows a flag is true just when its string is not empty; a lone final dot counts as
    // an extension, so "demo." has one.
    bool has_base, has_extension;
    std::string name = {};
};

// GoogleTest finds this by argument type and uses it to show a row; the quotes make blank and
// empty names visible.
void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << "'" << c.text << "'";
}

class SplitFileName : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitFileName, Parts)
{
    const SplitCase &c = GetParam();
    FileNameParts parts = split_file_name(c.text.c_str());
    EXPECT_EQ(parts.drive, c.drive);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.base, c.base);
    EXPECT_EQ(parts.extension, c.extension);
    EXPECT_EQ(parts.has_base, c.has_base);
    EXPECT_EQ(parts.has_extension, c.has_extension);
}

std::vector<SplitCase> split_cases()
{
    // 172 characters in all, expected back whole: the directory is not cut, unlike the base and
    // the extension.
    const std::string long_directory = std::string(100, 'd') + "\\" + std::string(70, 'e') + "\\";
    // The base is cut to 8 characters and the extension to its dot and 3 more, so
    // verylongname.abcdef gives verylong and .abc. The last dot after the directory starts the
    // extension: x.y.z gives x.y and .z, but dir.x\name has none. A drive is a single character
    // before a colon, so ab:c is all base. Leading blanks go, a leading tab stays, and a final .
    // or .. belongs to the directory.
    return named(std::vector<SplitCase>{
        {"DEMO", "", "", "DEMO", "", true, false},
        {"c:\\defs\\demo", "c:", "\\defs\\", "demo", "", true, false},
        {"c:demo", "c:", "", "demo", "", true, false},
        {"x:", "x:", "", "", "", false, false, "DriveOnly"},
        {"demo.txt", "", "", "demo", ".txt", true, true},
        {"demo.", "", "", "demo", ".", true, true, "demo_FinalDot"},
        {"defs\\", "", "defs\\", "", "", false, false, "defs_DirectoryOnly"},
        {"a/b\\c.d", "", "a/b\\", "c", ".d", true, true},
        {"verylongname.abcdef", "", "", "verylong", ".abc", true, true},
        {"abcdefgh.ijk", "", "", "abcdefgh", ".ijk", true, true},
        {"x.y.z", "", "", "x.y", ".z", true, true},
        {".profile", "", "", "", ".pro", false, true, "DotProfile"},
        {"dir.x\\name", "", "dir.x\\", "name", "", true, false},
        {"ab:c", "", "", "ab:c", "", true, false},
        {"1:x", "1:", "", "x", "", true, false},
        {"   demo", "", "", "demo", "", true, false, "LeadingBlanks_demo"},
        {"   ", "", "", "", "", false, false, "Blanks"},
        {"\tdemo", "", "", "\tdemo", "", true, false, "Tab_demo"},
        {"", "", "", "", "", false, false, "Empty"},
        {".", "", ".", "", "", false, false, "Dot"},
        {"..", "", "..", "", "", false, false, "DotDot"},
        {"c:defs\\..", "c:", "defs\\..", "", "", false, false, "c_defs_DotDot"},
        {"defs\\.x", "", "defs\\", "", ".x", false, true},
        {long_directory + "name.ext", "", long_directory, "name", ".ext", true, true,
         "LongDirectory"},
    },
    [](const SplitCase &c) { return c.text; });
}

INSTANTIATE_TEST_SUITE_P(Names, SplitFileName, testing::ValuesIn(split_cases()), row_name);

// Four parts and the name they join into.
struct JoinCase {
    // The parts are the input here and the joined name is the expected result, the reverse of
    // SplitCase.
    FileNameParts parts;
    std::string joined;
    std::string name = {};
};

void PrintTo(const JoinCase &c, std::ostream *os)
{
    *os << "'" << c.joined << "'";
}

// Builds the input of a join row from its four strings, in the order they stand in a name; the
// extension brings its own dot.
FileNameParts parts(std::string drive, std::string directory, std::string base,
                    std::string extension)
{
    FileNameParts p;
    p.drive = drive;
    p.directory = directory;
    p.base = base;
    p.extension = extension;
    return p;
}

class JoinFileName : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinFileName, Parts)
{
    EXPECT_EQ(join_file_name(GetParam().parts), GetParam().joined);
}

// A backslash is added only after a directory that does not already end in a separator: defs and
// X.Y give defs\X.Y, while defs/ keeps its slash. A drive with no directory gets none, so c: and
// DEMO.VSD give c:DEMO.VSD, which is relative to the drive's current directory.
INSTANTIATE_TEST_SUITE_P(
    Names, JoinFileName,
    testing::ValuesIn(named(std::vector<JoinCase>{
        {parts("c:", "\\defs\\", "DEMO", ".VSD"), "c:\\defs\\DEMO.VSD"},
        {parts("c:", "", "DEMO", ".VSD"), "c:DEMO.VSD"},
        {parts("", "defs", "X", ".Y"), "defs\\X.Y"},
        {parts("", "defs/", "X", ".Y"), "defs/X.Y"},
        {parts("", "..", "NONAME", ".VSD"), "..\\NONAME.VSD"},
        {parts("", "lib\\", "", ".VSL"), "lib\\.VSL"},
        {parts("", "", "", ".VSL"), ".VSL"},
        {parts("", "", "DEMO", "."), "DEMO."},
        {parts("", "", "", ""), "", "Empty"},
    },
    [](const JoinCase &c) { return c.joined; })),
    row_name);

// Names that joining their parts gives back unchanged.
struct RoundCase {
    std::string text;
    std::string name = {};
};

void PrintTo(const RoundCase &c, std::ostream *os)
{
    *os << "'" << c.text << "'";
}

class JoinUndoesSplit : public testing::TestWithParam<RoundCase> {};

// Checks the two functions against each other, so a row needs no expected parts, only the name
// itself.
TEST_P(JoinUndoesSplit, SameName)
{
    EXPECT_EQ(join_file_name(split_file_name(GetParam().text.c_str())), GetParam().text);
}

// Only names that splitting does not shorten can stand here: bases up to 8 characters, extensions
// up to 3, no leading blanks. A name such as verylongname.abcdef would come back as verylong.abc.
INSTANTIATE_TEST_SUITE_P(
    Names, JoinUndoesSplit,
    testing::ValuesIn(named(std::vector<RoundCase>{{"c:\\defs\\demo.vsd"},
                                                   {"a/b\\c.d"},
                                                   {"demo.", "demo_FinalDot"},
                                                   {"defs\\", "defs_DirectoryOnly"},
                                                   {"c:x"},
                                                   {"defs\\..\\x.y"},
                                                   {".VSL"}},
                            [](const RoundCase &c) { return c.text; })),
    row_name);

}  // namespace
