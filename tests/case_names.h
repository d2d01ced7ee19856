// case_names.h - readable, unique test names for the rows of a table of
// cases, so that every row of a TEST_P table reports on its own.
#ifndef VOSKAR_TESTS_CASE_NAMES_H
#define VOSKAR_TESTS_CASE_NAMES_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace voskar_test {

// A test name from free text: letters and digits are kept, every run of
// other characters becomes one "_", and at most 60 characters are used.
inline std::string name_from(std::string_view text)
{
    std::string name;
    for (char c : text) {
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    if (name.size() > 60)
        name.resize(60);
    return name.empty() ? "empty" : name;
}

// Give every row of a table its name: its own name when it has one,
// otherwise one made from text_of(row); a name met again gets "_2", "_3"...
template <class Row, class TextOf>
std::vector<Row> named(std::vector<Row> rows, TextOf text_of)
{
    std::map<std::string, int> seen;
    for (Row &row : rows) {
        std::string name = row.name.empty() ? name_from(text_of(row)) : row.name;
        int times = ++seen[name];
        row.name = times == 1 ? name : name + "_" + std::to_string(times);
    }
    return rows;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for rows with a name.
inline constexpr auto row_name = [](const auto &info) { return info.param.name; };

}  // namespace voskar_test

#endif
