// background_writer_test.cpp - the library's writing thread: every byte
// appended or handed whole reaches the file in order, whatever the sizes
// and wherever they meet a piece's end, and a failed write shows in ferror.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "background_writer.h"
#include "scratch_dir.h"

namespace {

// Bytes that tell every position from its neighbours.
std::string numbered_bytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed) % 251);
    return bytes;
}

struct HandedSizes {
    const char *name;
    std::vector<size_t> sizes;          // what each call hands over
};

class BackgroundWriterBytes : public testing::TestWithParam<HandedSizes> {};

TEST_P(BackgroundWriterBytes, ReachTheFileInOrder)
{
    Scratch directory;
    const std::string path = directory.path("LIB.VSL");
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    BackgroundWriter writer;
    ASSERT_TRUE(start_background_writer(writer, file, ""));
    std::string expected;
    unsigned seed = 0;
    for (size_t size : GetParam().sizes) {
        std::string bytes = numbered_bytes(size, ++seed);
        write_in_background(writer, reinterpret_cast<const unsigned char *>(bytes.data()),
                            bytes.size());
        expected += bytes;
    }
    finish_background_writer(writer);
    EXPECT_EQ(std::ferror(file), 0);
    ASSERT_EQ(std::fclose(file), 0);
    std::string written = directory.read("LIB.VSL");
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

constexpr size_t PIECE = BACKGROUND_PIECE;

INSTANTIATE_TEST_SUITE_P(
    Sizes, BackgroundWriterBytes,
    testing::Values(HandedSizes{"Nothing", {}},
                    HandedSizes{"OneByte", {1}},
                    HandedSizes{"OnePieceLessOne", {PIECE - 1}},
                    HandedSizes{"OnePieceExactly", {PIECE}},
                    HandedSizes{"OnePieceAndOne", {PIECE + 1}},
                    HandedSizes{"RecordsAcrossPieces", std::vector<size_t>(5000, 150)},
                    HandedSizes{"BlocksAcrossPieces", {13, 15000, 13, 150, PIECE - 176, 1, 3 * PIECE + 7}},
                    HandedSizes{"PiecesExactly", {PIECE, PIECE, PIECE}}),
    [](const testing::TestParamInfo<HandedSizes> &row) { return std::string(row.param.name); });

// Bytes handed whole and bytes appended keep their order, whatever the sizes.
TEST(BackgroundWriterHanded, KeepsTheOrderWithAppendedBytes)
{
    Scratch directory;
    const std::string path = directory.path("LIB.VSL");
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    BackgroundWriter writer;
    ASSERT_TRUE(start_background_writer(writer, file, ""));
    std::string expected;
    unsigned seed = 0;
    for (size_t size : {100u, 200000u, 0u, 10u, 1u, 3u * 65536u, 7u, 150u}) {
        std::string bytes = numbered_bytes(size, ++seed);
        expected += bytes;
        if (seed % 2 == 0) {
            hand_in_background(writer, bytes);
            EXPECT_TRUE(bytes.empty());
        } else {
            write_in_background(writer, reinterpret_cast<const unsigned char *>(bytes.data()),
                                bytes.size());
        }
    }
    finish_background_writer(writer);
    ASSERT_EQ(std::fclose(file), 0);
    EXPECT_TRUE(directory.read("LIB.VSL") == expected);
}

// A file that takes no byte: the thread's failed writes are the file's error.
TEST(BackgroundWriterFailure, ShowsInTheFilesError)
{
    std::FILE *file = std::fopen("/dev/full", "wb");
    if (file == nullptr)
        GTEST_SKIP() << "this host has no /dev/full";
    BackgroundWriter writer;
    ASSERT_TRUE(start_background_writer(writer, file, ""));
    std::string bytes = numbered_bytes(2 * PIECE + 10, 7);
    write_in_background(writer, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    finish_background_writer(writer);
    EXPECT_NE(std::ferror(file), 0);
    std::fclose(file);
}

// A writer that never started has nothing to finish.
TEST(BackgroundWriterFailure, NeverStartedFinishesAtOnce)
{
    BackgroundWriter writer;
    finish_background_writer(writer);
    EXPECT_FALSE(writer.thread.joinable());
}

}  // namespace
