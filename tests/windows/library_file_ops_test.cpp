// library_file_ops_test.cpp - the Windows host's file operations behind the
// library file, in a directory of their own: the same file however it is
// spelled, and a library that replaces the old one only when it is closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library_file_ops.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory that is the current one while the test runs.
class LibraryFileOps : public testing::Test {
protected:
    void SetUp() override
    {
        char name[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, name), 0u);
        dir = fs::path(name) / ("voskar-ops-" + std::to_string(GetCurrentProcessId()) + "-" +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "SUB");
        previous = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override
    {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    static void put(const std::string &name, const std::string &bytes)
    {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string bytes_of(const std::string &name)
    {
        std::ifstream file(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // The names in the directory, sorted.
    static std::vector<std::string> entries()
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator("."))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir, previous;
};

TEST_F(LibraryFileOps, SameFileHoweverSpelled)
{
    put("DEMO.VSD", ":A\n");
    put("OTHER.VSD", ":A\n");
    FILE *source = std::fopen("DEMO.VSD", "rb");
    ASSERT_NE(source, nullptr);
    const std::string full = (dir / "DEMO.VSD").string();
    for (const char *same : {"DEMO.VSD", "demo.vsd", "SUB\\..\\DEMO.VSD", ".\\Demo.Vsd"})
        EXPECT_TRUE(is_same_file(source, same)) << same;
    EXPECT_TRUE(is_same_file(source, full.c_str())) << full;
    for (const char *other : {"OTHER.VSD", "NONE.VSD", "SUB", "NUL"})
        EXPECT_FALSE(is_same_file(source, other)) << other;
    std::fclose(source);
}

TEST_F(LibraryFileOps, NewLibraryAppearsWhenClosed)
{
    LibraryFile library;
    ASSERT_TRUE(create_library(library, "SUB\\NEW.VSL"));
    ASSERT_FALSE(library.temporary.empty());
    EXPECT_EQ(library.temporary.rfind("SUB\\.NEW.VSL.", 0), 0u) << library.temporary;
    std::fputs("library", library.file);
    EXPECT_FALSE(fs::exists("SUB/NEW.VSL"));
    EXPECT_TRUE(close_library(library));
    EXPECT_EQ(bytes_of("SUB/NEW.VSL"), "library");
    EXPECT_EQ(std::distance(fs::directory_iterator("SUB"), fs::directory_iterator()), 1);
}

TEST_F(LibraryFileOps, OldLibraryReplacedUnderItsOwnName)
{
    put("demo.vsl", "old library");
    LibraryFile library;
    ASSERT_TRUE(create_library(library, "DEMO.VSL"));
    ASSERT_FALSE(library.temporary.empty());
    std::fputs("new", library.file);
    EXPECT_EQ(bytes_of("demo.vsl"), "old library");    // until the end of the run
    EXPECT_TRUE(close_library(library));
    EXPECT_EQ(bytes_of("demo.vsl"), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"SUB", "demo.vsl"}));
}

// A library another process holds open without letting it be deleted
// cannot be replaced: once the rename has been refused long enough, the
// finished temporary is copied into it in place, and removed.
TEST_F(LibraryFileOps, RefusedRenameCopiedInPlace)
{
    put("HELD.VSL", "old library");
    HANDLE held = CreateFileA("HELD.VSL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    LibraryFile library;
    ASSERT_TRUE(create_library(library, "HELD.VSL"));
    ASSERT_FALSE(library.temporary.empty());
    std::fputs("new", library.file);
    EXPECT_TRUE(close_library(library));
    EXPECT_EQ(library.left_behind, "");
    EXPECT_EQ(bytes_of("HELD.VSL"), "new");
    CloseHandle(held);
    EXPECT_EQ(entries(), (std::vector<std::string>{"HELD.VSL", "SUB"}));
}

// What is no plain file of its own is written in place, as it stands.
TEST_F(LibraryFileOps, WrittenInPlaceOrNotAtAll)
{
    put("LINKED.VSL", "old");
    ASSERT_NE(CreateHardLinkA("OTHER", "LINKED.VSL", nullptr), 0);
    LibraryFile linked;
    ASSERT_TRUE(create_library(linked, "LINKED.VSL"));
    EXPECT_TRUE(linked.temporary.empty());
    std::fputs("new", linked.file);
    EXPECT_TRUE(close_library(linked));
    EXPECT_EQ(bytes_of("OTHER"), "new");

    LibraryFile directory;
    EXPECT_FALSE(create_library(directory, "SUB"));
    LibraryFile nowhere;
    EXPECT_FALSE(create_library(nowhere, "NOSUCH\\X.VSL"));

    EXPECT_EQ(entries(), (std::vector<std::string>{"LINKED.VSL", "OTHER", "SUB"}));
}

}  // namespace
