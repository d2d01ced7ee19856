// words_test.cpp - vski_next_word, which cuts the command typed at the
// "Command" prompt into words as it cuts a variable's value: its contract
// over line ends, quotes and what is left open.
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
    unsigned long unclosed_line = 0;    // the line where the open quote is
};

void PrintTo(const WordsCase &c, std::ostream *os)
{
    *os << c.name;
}

class Words : public testing::TestWithParam<WordsCase> {};

TEST_P(Words, CutAsAResponseFileLine)
{
    const WordsCase &c = GetParam();
    WordCut cut;
    vski_words_start(&cut, c.text.data(), c.text.size(), 0);
    std::string out(c.text.size() + 1, '\0');
    std::vector<std::string> got;
    WordResult result;
    size_t length;
    unsigned long line;
    while ((result = vski_next_word(&cut, out.data(), &length, &line)) == WORD_FOUND)
        got.emplace_back(out.data(), length);
    EXPECT_EQ(got, c.words);
    EXPECT_EQ(result, c.unclosed ? WORD_UNCLOSED : WORD_END);
    if (c.unclosed) {
        EXPECT_EQ(line, c.unclosed_line);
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
        WordsCase{"QuoteLeftOpen", "set \"a b", {"set"}, true, 1},
        WordsCase{"QuoteEndsAtTheLineEnd", "\"a\nb\"", {}, true, 1},
        WordsCase{"QuoteLeftOpenOnALaterLine", "a\n\"b", {"a"}, true, 2},
        WordsCase{"QuoteEndsBeforeCrLf", "x \"a\r\nb\"", {"x"}, true, 1}),
    row_name);

}
