// switch_matching_test.cpp - a parse of a command with many switches, which
// matches typed names through its sorted index, selects exactly the switch
// (or finds exactly the ambiguity or the absence) that matching the typed
// name against every switch finds: NO forms, NO-named switches, names
// holding "=" or "/", duplicates, full 16-character names, letter case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "internal.h"

namespace {

// The switches, in list order; more than enough for the index.
const char *const names[] = {"ALPHA", "ALPHABET", "NOTIFY", "NO",      "A=B",
                             "A/B",   "BETA",     "BETA",   "gamma",   "DELTA",
                             "EPSILON", "SIXTEENCHARSLONG", "\xC4RGER", "ZETA"};
constexpr size_t count = sizeof names / sizeof names[0];

struct Command {
    std::vector<ParamDef> records = std::vector<ParamDef>(count);
    CommandDef command = {static_cast<int16_t>(count), nullptr};
    Command()
    {
        for (size_t i = 0; i < count; ++i) {
            records[i].flags = PF_SWITCH | PF_NEGATABLE | VALUE_OPTIONAL;
            std::memcpy(records[i].name, names[i], std::strlen(names[i]));
            records[i].next = i + 1 < count ? &records[i + 1] : nullptr;
        }
        command.first = records.data();
    }
};

// What the token should do, by matching its typed name against every
// switch one by one: the parse's result code, and the record it sets.
int expected_code(Command &c, const std::string &token, ParamDef **selected)
{
    SwitchToken t;
    *selected = nullptr;
    if (!vski_read_switch_token(token.data(), token.size(), &t))
        return VSK_INVALID_NO;
    switch (vski_match_switch(&c.command, t.typed, t.typed_length, selected)) {
    case MATCH_AMBIGUOUS:
        return VSK_AMBIGUOUS_SWITCH;
    case MATCH_NONE:
        return VSK_ILLEGAL_SWITCH;
    case MATCH_ONE:
        break;
    }
    return t.negated && t.has_value ? VSK_NEGATED_WITH_VALUE : 0;
}

// Every beginning of every name in both letter cases, alone, after "NO",
// and with a value; and some that begin no name.
std::vector<std::string> tokens()
{
    std::vector<std::string> all = {"Q", "ALPHABETS", "SIXTEENCHARSLONGX", "=v", "NO=v"};
    for (const char *name : names) {
        std::string whole(name, strnlen(name, 16));
        for (size_t length = 1; length <= whole.size(); ++length) {
            std::string typed = whole.substr(0, length);
            std::string lower = typed;
            for (char &ch : lower)
                ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
            for (const std::string &form : {typed, lower, "NO" + typed, "no" + lower,
                                            typed + "=v", "NO" + typed + "=v"})
                if (form.find('/') == std::string::npos)
                    all.push_back(form);
        }
    }
    return all;
}

TEST(SwitchMatching, IndexSelectsWhatEverySwitchComparedSelects)
{
    for (const std::string &token : tokens()) {
        Command c;
        ParamDef *selected;
        int code = expected_code(c, token, &selected);
        std::string argument = "/" + token;
        char program[] = "program";
        char *argv[] = {program, argument.data(), nullptr};
        VskError error = {0, nullptr};
        EXPECT_EQ(vsk_parse(&c.command, 2, argv, &vsk_no_prompts, &error), code) << token;
        if (code == 0) {
            for (const ParamDef &record : c.records)
                EXPECT_EQ(record.status != ST_ABSENT, &record == selected)
                    << token << " set " << std::string(record.name, strnlen(record.name, 16));
        }
        vsk_error_free(&error);
        vsk_release(&c.command);
    }
}

} // namespace
