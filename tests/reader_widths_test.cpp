// reader_widths_test.cpp - the library reader's arithmetic holds where int
// and size_t are 16 bits: a record count is assembled in unsigned long, and
// the file window stays below what a 16-bit size_t can hold.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <type_traits>

#include "case_names.h"
#include "library_reader.h"

namespace {

using voskar_test::name_from;

// unsigned long is the one C90 type of at least 32 bits: the count's type
// whatever the width of int.
static_assert(std::is_same_v<decltype(vski_block_count(nullptr)), unsigned long>);

struct CountCase {
    const char *what;
    unsigned char bytes[4];
    std::uint32_t count;
};

// Each byte alone carries its weight; a byte shifted in a 16-bit int would
// lose the third (65,538 read as 2, a damaged count taken as sound).
const CountCase kCounts[] = {
    {"two records", {2, 0, 0, 0}, 2},
    {"a hundred records", {100, 0, 0, 0}, 100},
    {"second byte", {0, 1, 0, 0}, 0x100},
    {"third byte beside a small count", {2, 0, 1, 0}, 65538},
    {"third byte alone", {0, 0, 1, 0}, 0x10000},
    {"fourth byte alone", {0, 0, 0, 1}, 0x1000000},
    {"every bit", {0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu},
};

class BlockCount : public testing::TestWithParam<CountCase> {};

TEST_P(BlockCount, AssembledFromFourLittleEndianBytes)
{
    const CountCase &c = GetParam();
    EXPECT_EQ(vski_block_count(c.bytes), static_cast<unsigned long>(c.count));
}

INSTANTIATE_TEST_SUITE_P(Counts, BlockCount, testing::ValuesIn(kCounts),
                         [](const testing::TestParamInfo<CountCase> &row) {
                             return name_from(row.param.what);
                         });

struct WindowCase {
    const char *what;
    unsigned long long size_max;    // the largest size_t of the platform
};

const WindowCase kWindows[] = {
    {"16-bit size_t", 0xFFFFull},
    {"32-bit size_t", 0xFFFFFFFFull},
    {"64-bit size_t", ~0ull},
};

class FileWindow : public testing::TestWithParam<WindowCase> {};

// The window holds the largest block (100 records) and fits in a size_t
// (1 << 16 in a 16-bit int or size_t is 0).
TEST_P(FileWindow, HoldsTheLargestBlockAndFitsTheSizeType)
{
    const unsigned long long window = VSKI_WINDOW_FOR(GetParam().size_max);
    EXPECT_GE(window, VSL_BLOCK_HEAD + VSL_MAX_RECORDS * VSL_RECORD_SIZE);
    EXPECT_LE(window, GetParam().size_max);
}

INSTANTIATE_TEST_SUITE_P(SizeTypes, FileWindow, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<WindowCase> &row) {
                             return name_from(row.param.what);
                         });

TEST(FileWindowOfThisHost, IsTheOneForItsSizeType)
{
    EXPECT_EQ(VSL_WINDOW, static_cast<size_t>(VSKI_WINDOW_FOR(SIZE_MAX)));
}

} // namespace
