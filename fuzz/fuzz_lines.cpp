// fuzz_lines - normalization, fields and keyword strings over arbitrary
// lines: a normalized line keeps no blank, comment or small letter outside
// quotes and normalizes to itself again; fields are never empty and hold no
// ";"; read_keyword_string agrees with the rule it implements, written out
// here once more, and leaves its destination alone when it refuses.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "compiler.h"
#include "fuzz_check.h"

namespace {

// The keyword-string rule: the text after the quote that follows the first
// "=", 1 to limit characters counted to the field's end, copied up to its
// closing quote.
KeywordResult expected_keyword(std::string_view field, size_t limit, std::string &text)
{
    size_t equals = field.find('=');
    if (equals == std::string_view::npos)
        return KW_NO_EQUALS;
    if (equals + 1 == field.size() || field[equals + 1] != '"')
        return KW_NO_QUOTE;
    std::string_view rest = field.substr(equals + 2);
    if (rest.empty() || rest.size() > limit)
        return KW_BAD_LENGTH;
    text = std::string(rest.substr(0, rest.find('"')));
    return KW_OK;
}

void check_keyword(std::string_view field, size_t limit)
{
    char destination[96];
    std::memset(destination, '#', sizeof destination);
    std::string expected;
    KeywordResult result = read_keyword_string(field, destination, limit);
    FUZZ_CHECK(result == expected_keyword(field, limit, expected));
    if (result != KW_OK) {
        FUZZ_CHECK(std::all_of(destination, destination + sizeof destination,
                               [](char c) { return c == '#'; }));
        return;
    }
    FUZZ_CHECK(std::string(destination) == expected);
    FUZZ_CHECK(expected.size() <= limit);
    // The field is written whole: the text, then zero bytes to its end.
    for (size_t i = expected.size(); i <= limit; ++i)
        FUZZ_CHECK(destination[i] == '\0');
    FUZZ_CHECK(destination[limit + 1] == '#');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    std::string raw(reinterpret_cast<const char *>(data), std::min<size_t>(size, LINE_LIMIT));
    std::string line = raw;
    normalize_line(line.data());
    line.resize(std::strlen(line.c_str()));
    FUZZ_CHECK(line.size() <= std::strlen(raw.c_str()));
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            FUZZ_CHECK(c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '!' &&
                       !(c >= 'a' && c <= 'z'));
    }
    std::string again = line;
    normalize_line(again.data());
    FUZZ_CHECK(std::string(again.c_str()) == line);
    if (line.empty())
        return 0;

    size_t covered = 0;
    for (std::string_view field : split_fields(std::string_view(line).substr(1))) {
        FUZZ_CHECK(!field.empty() && field.find(';') == std::string_view::npos);
        covered += field.size();
        Keyword keyword = keyword_of(field);
        FUZZ_CHECK((keyword == KEY_PROMPT) == field.starts_with("PROMPT"));
        FUZZ_CHECK((keyword == KEY_DEFAULT) == field.starts_with("DEFAULT"));
        check_keyword(field, PROMPT_LIMIT);
        check_keyword(field, DEFAULT_LIMIT);
    }
    // The fields are the line after its first character without its ";".
    FUZZ_CHECK(covered == static_cast<size_t>(std::count_if(line.begin() + 1, line.end(),
                                                            [](char c) { return c != ';'; })));
    return 0;
}
