// words_test.cpp - vski_next_word, which cuts the command typed at the
// "Command" prompt into words (and is to cut response-file lines alike):
// its contract over line ends, quotes and what is left open.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "words.h"

using namespace voskar_test;

namespace {

struct WordsCase {
    std::string name;
    std::string text;
    std::vector<std::string> words;
    bool unclosed;              // the last call gives WORD_UNCLOSED
    size_t unclosed_at = 0;     // where the open quote is
};

void PrintTo(const WordsCase &c, std::ostream *os)
{
    *os << c.name;
}

class Words : public testing::TestWithParam<WordsCase> {};

TEST_P(Words, CutAsAResponseFileLine)
{
    const WordsCase &c = GetParam();
    const char *at = c.text.data(), *end = c.text.data() + c.text.size();
    std::string out(c.text.size() + 1, '\0');
    std::vector<std::string> got;
    WordResult result;
    size_t length;
    while ((result = vski_next_word(&at, end, out.data(), &length)) == WORD_FOUND)
        got.emplace_back(out.data(), length);
    EXPECT_EQ(got, c.words);
    EXPECT_EQ(result, c.unclosed ? WORD_UNCLOSED : WORD_NONE);
    if (c.unclosed) {
        EXPECT_EQ(static_cast<size_t>(at - c.text.data()), c.unclosed_at);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Words,
    testing::Values(
        WordsCase{"BlanksAndTabsSeparate", " show\t/all  x ", {"show", "/all", "x"}, false},
        WordsCase{"Nothing", "  \t ", {}, false},
        WordsCase{"QuotedPartKeepsBlanks", "/LOG=\"my file\"", {"/LOG=my file"}, false},
        WordsCase{"DoubledQuoteIsOne", "\"a\"\"b\"", {"a\"b"}, false},
        WordsCase{"EmptyQuotesAnEmptyWord", "\"\" x", {"", "x"}, false},
        WordsCase{"QuotedPartsJoin", "a\"b c\"d", {"ab cd"}, false},
        WordsCase{"BackslashIsNoEscape", "sub\\\"x y\"", {"sub\\x y"}, false},
        WordsCase{"LineEndsSeparate", "a\nb\r\nc", {"a", "b", "c"}, false},
        WordsCase{"LoneCrIsAByte", "a\rb", {"a\rb"}, false},
        WordsCase{"QuoteLeftOpen", "set \"a b", {"set"}, true, 4},
        WordsCase{"QuoteEndsAtTheLineEnd", "\"a\nb\"", {}, true, 0},
        WordsCase{"QuoteEndsBeforeCrLf", "x \"a\r\nb\"", {"x"}, true, 2}),
    row_name);

}
