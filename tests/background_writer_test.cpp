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

// How a row hands its bytes: each call appends them, or every second call
// hands them whole.
enum Handing { APPENDED, EVERY_SECOND_WHOLE };

struct HandedSizes {
    const char *name;
    std::vector<size_t> sizes;          // what each call hands over
    Handing handing = APPENDED;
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
        expected += bytes;
        if (GetParam().handing == EVERY_SECOND_WHOLE && seed % 2 == 0) {
            hand_in_background(writer, bytes);
            EXPECT_TRUE(bytes.empty());
        } else {
            write_in_background(writer, reinterpret_cast<const unsigned char *>(bytes.data()),
                                bytes.size());
        }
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
                    HandedSizes{"PiecesExactly", {PIECE, PIECE, PIECE}},
                    HandedSizes{"WholeAmongAppended",
                                {100, 200000, 0, 10, 1, 3 * PIECE, 7, 150, PIECE, PIECE + 1},
                                EVERY_SECOND_WHOLE}),
    [](const testing::TestParamInfo<HandedSizes> &row) { return std::string(row.param.name); });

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
