// abbreviation.cpp - shortest unambiguous abbreviations, as the runtime
// resolves them: a typed name selects the one switch it begins (letters
// a-z folded), and a typed name that begins with NO is a negation.
#include "abbreviation.h"

static char fold(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

static bool begins(const std::string &name, const std::string &typed)
{
    if (typed.size() > name.size())
        return false;
    for (size_t i = 0; i < typed.size(); ++i)
        if (fold(name[i]) != fold(typed[i]))
            return false;
    return true;
}

// The other switch that typed also abbreviates, or -1.
static long rival(const std::vector<std::string> &names, size_t index, const std::string &typed)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (i != index && begins(names[i], typed))
            return static_cast<long>(i);
    return -1;
}

Abbreviation shortest_abbreviation(const std::vector<std::string> &names, size_t index,
                                   bool negatable)
{
    const std::string &name = names[index];
    Abbreviation result;
    if (name.empty()) {                         // no compiled switch has one
        result.reason = "its name is empty";
        return result;
    }
    size_t length = 1;
    while (length <= name.size() && rival(names, index, name.substr(0, length)) >= 0)
        ++length;
    if (length > name.size()) {
        result.reason = "every abbreviation of it also abbreviates " +
                        names[static_cast<size_t>(rival(names, index, name))];
        return result;
    }
    std::string prefix = name.substr(0, length);
    if (prefix.find_first_of("/=") != std::string::npos) {
        result.reason = "its name holds \"/\" or \"=\" where it becomes unambiguous";
        return result;
    }
    if (negatable)
        result.negated = "NO" + prefix;
    if (length >= 2 && fold(name[0]) == 'N' && fold(name[1]) == 'O')
        result.reason = name.size() == 2 ? std::string("a typed NO alone is an invalid switch")
                                         : "a typed " + name + " is the negation of " + name.substr(2);
    else
        result.plain = prefix;
    return result;
}

std::string abbreviation_comment(const Abbreviation &a)
{
    std::string text = "! ";
    if (!a.plain.empty())
        text += "/" + a.plain + " selects it";
    else
        text += "never selected: " + a.reason;
    if (!a.negated.empty())
        text += ", /" + a.negated + " negates it";
    return text;
}
