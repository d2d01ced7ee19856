// compiler_reading_test.cpp - the line reader and line normalization against
// plain reference versions of their rules, over inputs that cross the
// reader's window and lines of every kind of character.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "compiler.h"
#include "line_reader.h"
#include "process.h"

namespace {

// The reads of the source as the rule gives them, one character at a time:
// up to and including the next line feed, at most LINE_LIMIT characters.
std::vector<std::string> reference_reads(const std::string &source)
{
    std::vector<std::string> reads;
    size_t at = 0;
    while (at < source.size()) {
        std::string read;
        while (at < source.size() && read.size() < LINE_LIMIT) {
            read += source[at++];
            if (read.back() == '\n')
                break;
        }
        reads.push_back(read);
    }
    return reads;
}

std::string reference_normalize(const std::string &line);

// Every read of a reader, as (length, characters), each one's normalized
// text and fields checked against the rules for the read's text (up to
// its first NUL, its line feed removed).
std::vector<std::string> reads_of(LineReader &reader)
{
    std::vector<std::string> reads;
    size_t length;
    auto line = std::make_unique<NormalizedLine>();
    for (char *read; (read = read_source_line(reader, length, *line)) != nullptr;) {
        EXPECT_LE(length, LINE_LIMIT);
        std::string taken(read, length);
        reads.push_back(taken);
        std::string text(taken.c_str());
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        const std::string normalized(line->text, line->length);
        EXPECT_EQ(normalized, reference_normalize(text)) << taken;
        std::vector<size_t> semicolons;
        for (size_t i = 0; i < normalized.size(); ++i)
            if (normalized[i] == ';')
                semicolons.push_back(i);
        EXPECT_EQ(std::vector<size_t>(line->semicolons, line->semicolons + line->semicolon_count),
                  semicolons) << taken;
        read[0] = '#';      // the read is the caller's to change, and the byte after it
        const char after = read[length];
        read[length] = '\0';
        read[length] = after;
    }
    return reads;
}

// A source of lines of random lengths (some longer than a read), with NULs
// and carriage returns among the characters, large enough to refill the
// reader's window many times.
std::string random_source(unsigned seed, size_t size, bool final_line_feed)
{
    std::mt19937 random(seed);
    static const char characters[] = "ab;=\"!\t \r\0XYZ$/:";
    const std::string alphabet(characters, sizeof characters - 1);
    std::string source;
    while (source.size() < size) {
        size_t length = random() % 8 == 0 ? random() % 400 : random() % 40;
        for (size_t i = 0; i < length; ++i)
            source += alphabet[random() % alphabet.size()];
        source += '\n';
    }
    if (!final_line_feed)
        source += "tail";
    return source;
}

TEST(LineReader, ReadsAsTheRuleSays)
{
    struct Case {
        const char *name;
        std::string source;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"one line", "abc\n"},
        {"no final line feed", "abc\nde"},
        {"exactly one read", std::string(LINE_LIMIT, 'x')},
        {"one read and its line feed", std::string(LINE_LIMIT, 'x') + "\n"},
        {"a read short of the limit", std::string(LINE_LIMIT - 1, 'x') + "\n"},
        {"long line", std::string(400, 'x') + "\nnext\n"},
        {"NULs", std::string("a\0b\n\0\n", 6)},
        {"empty lines", "\n\n\n"},
        {"large with final line feed", random_source(1, 300000, true)},
        {"large without", random_source(2, 300000, false)},
        {"lines across the window", std::string(65535, 'x') + "\n" + std::string(65536 * 2, 'y')},
        {"comments, quotes and NULs before the line feed",
         std::string("/A;b ! c\n$P1;PROMPT=\"x ! y\n/Q\0;z\n:F!\n\"\"\n", 40) +
             std::string(LINE_LIMIT - 3, ' ') + "! a comment past the read's end\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected = reference_reads(c.source);

        std::string dir = make_temp_dir();
        write_file(dir + "/SOURCE", c.source);
        auto from_memory = std::make_unique<LineReader>();
        read_from_memory(*from_memory, c.source.data(), c.source.size());
        EXPECT_EQ(reads_of(*from_memory), expected);

        FILE *file = std::fopen((dir + "/SOURCE").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        auto from_file = std::make_unique<LineReader>();
        read_from_file(*from_file, file);
        EXPECT_EQ(reads_of(*from_file), expected);
        EXPECT_FALSE(from_file->failed);
        std::fclose(file);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

TEST(LineReader, AnUnreadableFileFails)
{
    std::string dir = make_temp_dir();
    FILE *file = std::fopen(dir.c_str(), "rb");     // a directory: every read fails
    ASSERT_NE(file, nullptr);
    auto reader = std::make_unique<LineReader>();
    read_from_file(*reader, file);
    size_t length;
    auto line = std::make_unique<NormalizedLine>();
    EXPECT_EQ(read_source_line(*reader, length, *line), nullptr);
    EXPECT_TRUE(reader->failed);
    std::fclose(file);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

#if defined(__GLIBC__)
// A source whose reads fail from a given offset on.
struct FailingSource {
    std::string bytes;
    size_t fails_at;
    size_t at = 0;
};

ssize_t read_failing(void *cookie, char *buffer, size_t size)
{
    FailingSource &source = *static_cast<FailingSource *>(cookie);
    if (source.at >= source.fails_at)
        return -1;
    size_t count = std::min(size, source.fails_at - source.at);
    std::memcpy(buffer, source.bytes.data() + source.at, count);
    source.at += count;
    return static_cast<ssize_t>(count);
}

// A read that fails part way through the source: the reads before it come
// out as ever, none holds a byte from where the reads failed on, and the
// reader then fails instead of taking the end it has.
TEST(LineReader, AFailingReadEndsTheReadsBeforeIt)
{
    const std::string source = random_source(3, 300000, true);
    const std::vector<std::string> expected = reference_reads(source);
    FailingSource failing{source, 150000};
    cookie_io_functions_t functions = {read_failing, nullptr, nullptr, nullptr};
    FILE *file = fopencookie(&failing, "rb", functions);
    ASSERT_NE(file, nullptr);
    std::setvbuf(file, nullptr, _IONBF, 0);
    auto reader = std::make_unique<LineReader>();
    read_from_file(*reader, file);
    std::vector<std::string> got = reads_of(*reader);
    EXPECT_TRUE(reader->failed);
    ASSERT_LT(got.size(), expected.size());
    size_t taken = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], expected[i]);
        taken += got[i].size();
    }
    EXPECT_LE(taken, failing.fails_at);
    std::fclose(file);
}
#endif

// Normalization as its rules read, one character at a time.
std::string reference_normalize(const std::string &line)
{
    std::string out;
    bool quoted = false;
    for (char c : line) {
        if (c == '\0')
            break;
        if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r'))
            continue;
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '!')
            break;
        else if (!quoted && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        out += c;
    }
    return out;
}

TEST(NormalizeLine, AgreesWithTheRulesOnRandomLines)
{
    std::mt19937 random(7);
    const std::string alphabet = "aZz;=\"\"!\t \r\nq{`\x7f\xe9\v\x01";
    for (int n = 0; n < 50000; ++n) {
        std::string line;
        size_t length = random() % (LINE_LIMIT + 1);
        for (size_t i = 0; i < length; ++i)
            line += alphabet[random() % alphabet.size()];
        std::string expected = reference_normalize(line);
        std::string buffer = line;
        normalize_line(buffer.data());
        ASSERT_EQ(std::string(buffer.c_str()), expected) << line;
    }
}

}  // namespace
