// file_name_test.cpp - splitting DOS file names into drive, directory, base
// name and extension, and joining them again.
#include <gtest/gtest.h>

#include "compiler.h"

namespace {

struct SplitCase {
    std::string name;
    std::string drive, directory, base, extension;
    bool has_base, has_extension;
};

}  // namespace

TEST(SplitFileName, Parts)
{
    const std::string long_directory = std::string(100, 'd') + "\\" + std::string(70, 'e') + "\\";
    const SplitCase cases[] = {
        {"DEMO", "", "", "DEMO", "", true, false},
        {"c:\\defs\\demo", "c:", "\\defs\\", "demo", "", true, false},
        {"c:demo", "c:", "", "demo", "", true, false},
        {"x:", "x:", "", "", "", false, false},
        {"demo.txt", "", "", "demo", ".txt", true, true},
        {"demo.", "", "", "demo", ".", true, true},
        {"defs\\", "", "defs\\", "", "", false, false},
        {"a/b\\c.d", "", "a/b\\", "c", ".d", true, true},
        {"verylongname.abcdef", "", "", "verylong", ".abc", true, true},
        {"abcdefgh.ijk", "", "", "abcdefgh", ".ijk", true, true},
        {"x.y.z", "", "", "x.y", ".z", true, true},
        {".profile", "", "", "", ".pro", false, true},
        {"dir.x\\name", "", "dir.x\\", "name", "", true, false},
        {"ab:c", "", "", "ab:c", "", true, false},
        {"1:x", "1:", "", "x", "", true, false},
        {"   demo", "", "", "demo", "", true, false},
        {"   ", "", "", "", "", false, false},
        {"\tdemo", "", "", "\tdemo", "", true, false},
        {"", "", "", "", "", false, false},
        {".", "", ".", "", "", false, false},
        {"..", "", "..", "", "", false, false},
        {"c:defs\\..", "c:", "defs\\..", "", "", false, false},
        {"defs\\.x", "", "defs\\", "", ".x", false, true},
        {long_directory + "name.ext", "", long_directory, "name", ".ext", true, true},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE("'" + c.name + "'");
        FileNameParts parts = split_file_name(c.name.c_str());
        EXPECT_EQ(parts.drive, c.drive);
        EXPECT_EQ(parts.directory, c.directory);
        EXPECT_EQ(parts.base, c.base);
        EXPECT_EQ(parts.extension, c.extension);
        EXPECT_EQ(parts.has_base, c.has_base);
        EXPECT_EQ(parts.has_extension, c.has_extension);
    }
}

TEST(JoinFileName, Parts)
{
    struct JoinCase {
        FileNameParts parts;
        std::string name;
    };
    auto parts = [](std::string drive, std::string directory, std::string base,
                    std::string extension) {
        FileNameParts p;
        p.drive = drive;
        p.directory = directory;
        p.base = base;
        p.extension = extension;
        return p;
    };
    const JoinCase cases[] = {
        {parts("c:", "\\defs\\", "DEMO", ".VSD"), "c:\\defs\\DEMO.VSD"},
        {parts("c:", "", "DEMO", ".VSD"), "c:DEMO.VSD"},
        {parts("", "defs", "X", ".Y"), "defs\\X.Y"},
        {parts("", "defs/", "X", ".Y"), "defs/X.Y"},
        {parts("", "..", "NONAME", ".VSD"), "..\\NONAME.VSD"},
        {parts("", "lib\\", "", ".VSL"), "lib\\.VSL"},
        {parts("", "", "", ".VSL"), ".VSL"},
        {parts("", "", "DEMO", "."), "DEMO."},
        {parts("", "", "", ""), ""},
    };
    for (const JoinCase &c : cases)
        EXPECT_EQ(join_file_name(c.parts), c.name);
}

TEST(JoinFileName, UndoesSplit)
{
    for (const char *name : {"c:\\defs\\demo.vsd", "a/b\\c.d", "demo.", "defs\\", "c:x",
                             "defs\\..\\x.y", ".VSL"})
        EXPECT_EQ(join_file_name(split_file_name(name)), name);
}
