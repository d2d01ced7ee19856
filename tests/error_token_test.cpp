// error_token_test.cpp - what a refused switch leaves behind its message
// for suggestions: the token as typed, NO and all, without its "=" part.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "case_names.h"
#include "internal.h"

namespace {

// One refused argument and what the parse must report for it. The subject is the name in the
// message: an unknown switch appears as typed but without its NO, while a known or ambiguous one
// appears in capitals.
struct TokenCase {
    const char *what;
    const char *argument;
    int code;
    const char *subject;
    const char *token;          // null: none is kept
};

// For /nozap=1 the subject drops both NO and =1 and the token drops only =1, giving zap and nozap.
const TokenCase kTokens[] = {
    {"plain name", "/Zip", VSK_ILLEGAL_SWITCH, "Zip", "Zip"},
    {"NO form with a value", "/nozap=1", VSK_ILLEGAL_SWITCH, "zap", "nozap"},
    {"value with an equals sign", "/x=1=2", VSK_ILLEGAL_SWITCH, "x", "x"},
    {"second switch of an argument", "/over/Zq", VSK_ILLEGAL_SWITCH, "Zq", "Zq"},
    {"ambiguous switch keeps none", "/o", VSK_AMBIGUOUS_SWITCH, "O", nullptr},
    {"refused value keeps none", "/output", VSK_VALUE_REQUIRED, "OUTPUT", nullptr},
};

class ErrorToken : public testing::TestWithParam<TokenCase> {};

TEST_P(ErrorToken, KeptForAnIllegalSwitchOnly)
{
    const TokenCase &c = GetParam();
    // Zeroed records leave the last next pointer null, which ends the list. Both names begin with
    // O, so /o is ambiguous, while /over fits OVERWRITE alone and lets the parse go on to /Zq.
    ParamDef records[2] = {};
    records[0].flags = PF_SWITCH | VALUE_REQUIRED;
    std::strcpy(records[0].name, "OUTPUT");
    records[0].next = &records[1];
    records[1].flags = PF_SWITCH | PF_NEGATABLE;
    std::strcpy(records[1].name, "OVERWRITE");
    CommandDef command = {2, records};
    // A writable copy, since argv holds plain char pointers; 32 bytes must hold the longest row
    // and its NUL.
    char program[] = "program", argument[32];
    std::strcpy(argument, c.argument);
    char *argv[] = {program, argument, nullptr};
    VskError error = {0, nullptr};
    ASSERT_EQ(vsk_parse(&command, 2, argv, &vsk_no_prompts, &error), c.code);
    ASSERT_NE(error.message, nullptr);
    EXPECT_STREQ(vsk_error_subject(&error), c.subject);
    if (c.token == nullptr)
        EXPECT_EQ(vski_error_token(&error), nullptr);
    else
        EXPECT_STREQ(vski_error_token(&error), c.token);
    // Subject and token are read before this call, while the error still holds them.
    vsk_error_free(&error);
    vsk_release(&command);
}

INSTANTIATE_TEST_SUITE_P(Tokens, ErrorToken, testing::ValuesIn(kTokens),
                         [](const testing::TestParamInfo<TokenCase> &row) {
                             return voskar_test::name_from(row.param.what);
                         });

} // namespace
