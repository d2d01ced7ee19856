// abbreviation.h - what a user can type to select a switch of a function.
#ifndef VOSKAR_ABBREVIATION_H
#define VOSKAR_ABBREVIATION_H

#include <string>
#include <vector>

struct Abbreviation {
    std::string plain;      // shortest typed name that selects it; empty: none
    std::string negated;    // shortest typed NO form; empty: none (or not negatable)
    std::string reason;     // why plain is empty
};

// For switch index of names (the function's switch names, in list order).
Abbreviation shortest_abbreviation(const std::vector<std::string> &names, size_t index,
                                   bool negatable);

// The "! ..." comment that tells a definition's author what users can type.
std::string abbreviation_comment(const Abbreviation &abbreviation);

#endif
