// token_reading_test.cpp - what vsldump --compare takes a function to make
// of a switch token is what the runtime's parse of the whole function
// makes of it: the same message, and on success the same switch in the same
// form; and an ambiguous token abbreviates exactly the switches each of
// which, alone, its typed name selects.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <voskar/params.h>

#include "case_names.h"
#include "token_reading.h"

using namespace voskar_test;

namespace {

struct Definition {
    std::string name;
    std::vector<std::pair<uint16_t, std::string>> records;  // flags, name (16 bytes at most)
};

void PrintTo(const Definition &d, std::ostream *os)
{
    *os << d.name;
}

LibraryRecord record_of(uint16_t flags, const std::string &name)
{
    LibraryRecord r{};
    r.flags = flags;
    std::memcpy(r.name, name.data(), std::min(name.size(), sizeof r.name));
    std::strcpy(r.prompt, "~");
    std::strcpy(r.default_text, "~");
    return r;
}

std::string name_of(const LibraryRecord &r)
{
    return std::string(r.name, strnlen(r.name, sizeof r.name));
}

// Every beginning of every name up to a "/", NO before each, each with and
// without "=x", the lone "=x", and tokens no name gives.
std::set<std::string> tokens_for(const std::vector<LibraryRecord> &records)
{
    std::set<std::string> tokens = {"=x", "=", "NO", "no", "N", "n", "x", "NO=x", "NOx", "==x"};
    for (const LibraryRecord &r : records) {
        std::string name = name_of(r);
        name = name.substr(0, name.find('/'));
        for (size_t n = 1; n <= name.size(); ++n)
            for (std::string p : {name.substr(0, n), std::string("NO") + name.substr(0, n)})
                for (const char *v : {"", "=x"}) {
                    tokens.insert(p + v);
                    std::string lower = p + v;
                    for (char &c : lower)
                        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                    tokens.insert(lower);
                }
    }
    return tokens;
}

// The parse of "/token" alone against records; the ParamDefs are built
// anew, parameters not required, so that no prompt follows the switch.
int parse(const std::vector<LibraryRecord> &records, const std::string &token,
          std::vector<ParamDef> &defs)
{
    defs.assign(records.size(), ParamDef{});
    for (size_t i = 0; i < records.size(); ++i) {
        defs[i].flags = records[i].flags;
        if (!(defs[i].flags & PF_SWITCH))
            defs[i].flags = static_cast<ParamFlags>(defs[i].flags & ~unsigned{PF_REQUIRED});
        std::memcpy(defs[i].name, records[i].name, sizeof defs[i].name);
        defs[i].next = i + 1 < defs.size() ? &defs[i + 1] : nullptr;
    }
    CommandDef command = {static_cast<int16_t>(defs.size()), defs.empty() ? nullptr : &defs[0]};
    std::string argument = "/" + token;
    char program[] = "p";
    char *argv[] = {program, argument.data(), nullptr};
    int code = vsk_parse(&command, 2, argv, &vsk_no_prompts, nullptr);
    vsk_release(&command);
    return code;
}

class TokenReading : public testing::TestWithParam<Definition> {};

TEST_P(TokenReading, AsTheRuntimeParsesTheWholeFunction)
{
    std::vector<LibraryRecord> records;
    for (const auto &[flags, name] : GetParam().records)
        records.push_back(record_of(flags, name));
    SwitchReader reader(records);
    std::vector<ParamDef> defs;
    for (const std::string &token : tokens_for(records)) {
        SCOPED_TRACE("token /" + token);
        Reading reading = read_token(reader, token);
        int code = parse(records, token, defs);
        ASSERT_EQ(reading.code, code);
        if (code == 0) {
            std::vector<size_t> given;          // none of the records has a default text
            for (size_t i = 0; i < defs.size(); ++i)
                if (defs[i].status == ST_GIVEN || defs[i].status == ST_GIVEN_VALUE ||
                    defs[i].status == ST_NEGATED)
                    given.push_back(i);
            ASSERT_EQ(given.size(), 1u);
            EXPECT_EQ(reading.record, &records[given[0]]);
            EXPECT_EQ(reading.negated, defs[given[0]].status == ST_NEGATED);
        }
        if (code == VSK_AMBIGUOUS_SWITCH) {
            std::vector<const LibraryRecord *> alone;
            for (const LibraryRecord &r : records)
                if ((r.flags & PF_SWITCH) && parse({r}, token, defs) != VSK_ILLEGAL_SWITCH)
                    alone.push_back(&r);
            EXPECT_EQ(abbreviated(reader, token), alone);
        }
    }
}

// Two definitions reading runs of tokens at once give what each reads of
// each token alone: runs of tokens each of its own, and runs that lie in
// one buffer the next run overwrites ("NO", a beginning and "=x", as the
// comparison spells them).
TEST_P(TokenReading, RunsReadTwiceAsEachAlone)
{
    std::vector<LibraryRecord> records, fewer;
    for (const auto &[flags, name] : GetParam().records)
        records.push_back(record_of(flags, name));
    fewer.assign(records.begin(), records.end() - (records.empty() ? 0 : 1));
    SwitchReader first(records), second(fewer), first_alone(records), second_alone(fewer);
    std::set<std::string> tokens = tokens_for(records);
    char text[2 + 80] = {'N', 'O'};
    for (const std::string &token : tokens) {
        std::string name = token.substr(0, token.find('='));
        if (name.size() > 76)
            continue;
        SCOPED_TRACE("beginning /" + name);
        std::memcpy(text + 2, name.data(), name.size());
        std::memcpy(text + 2 + name.size(), "=x", 2);
        size_t n = name.size();
        std::string_view run[4] = {{text + 2, n}, {text + 2, n + 2}, {text, n + 2}, {text, n + 4}};
        size_t count = n == 0 ? 1 : 4;
        if (n == 0)
            run[0] = {text + 2, 2};              // "=x" alone
        std::vector<std::string_view> apart;     // this token, the next two, its beginning
        for (auto at = tokens.find(token); at != tokens.end() && apart.size() < 3; ++at)
            apart.push_back(*at);
        if (token.size() > 1)
            apart.push_back(std::string_view(token).substr(0, token.size() - 1));   // where it lies
        Reading by_first[4], by_second[4];
        read_tokens_twice(first, second, apart.data(), apart.size(), by_first, by_second);
        for (size_t k = 0; k < apart.size(); ++k) {
            SCOPED_TRACE("token /" + std::string(apart[k]));
            EXPECT_EQ(by_first[k].code, read_token(first_alone, apart[k]).code);
            EXPECT_EQ(by_second[k].code, read_token(second_alone, apart[k]).code);
        }
        read_tokens_twice(first, second, run, count, by_first, by_second);
        for (size_t k = 0; k < count; ++k) {
            SCOPED_TRACE("token /" + std::string(run[k]));
            Reading a = read_token(first_alone, run[k]), b = read_token(second_alone, run[k]);
            EXPECT_EQ(by_first[k].code, a.code);
            EXPECT_EQ(by_first[k].record, a.record);
            EXPECT_EQ(by_first[k].negated, a.negated);
            EXPECT_EQ(by_second[k].code, b.code);
            EXPECT_EQ(by_second[k].record, b.record);
            EXPECT_EQ(by_second[k].negated, b.negated);
        }
    }
}

// Many switches beginning alike, in no order: the matcher's neighbours.
Definition crowded()
{
    Definition d{"CrowdedPrefixesInNoOrder", {}};
    unsigned state = 7;
    std::set<std::string> names;
    while (names.size() < 40) {
        state = state * 1103515245u + 12345u;
        std::string name;
        for (unsigned n = 1 + (state >> 16) % 5, k = 0; k < n; ++k)
            name += "ABa"[(state >> (3 + 2 * k)) % 3];
        names.insert(name);
    }
    uint16_t kinds[] = {0x10, 0x11, 0x12, 0x14, 0x13, 0x15, 0x30};
    size_t i = 0;
    for (const std::string &name : names)
        d.records.emplace_back(kinds[i++ % 7], name);
    std::swap(d.records[3], d.records[30]);
    std::swap(d.records[11], d.records[22]);
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, TokenReading,
    testing::Values(
        Definition{"CompilersOwn", {{0x15, "OUTPUT"}, {0x08, "P1"}, {0x11, "VERBOSE"}}},
        Definition{"SharedPrefixes",
                   {{0x10, "OUT"}, {0x14, "OUTPUT"}, {0x11, "OUTLINE"}, {0x10, "LIST"},
                    {0x12, "LISTALL"}}},
        Definition{"NamesBeginningWithNo",
                   {{0x11, "NOISE"}, {0x11, "ISE"}, {0x10, "NO"}, {0x13, "NOTE"}, {0x10, "NAME"}}},
        Definition{"LoneValueSwitch", {{0x08, "P1"}, {0x12, "LOG"}}},
        Definition{"NamesHoldingSeparators", {{0x12, "A=B"}, {0x10, "C/D"}, {0x14, "=E"}}},
        Definition{"LowerCaseAndHighBytes",
                   {{0x10, "abc"}, {0x11, "ABD"}, {0x10, "\xC4X"}, {0x10, "\xC4Y"}}},
        Definition{"SameNameTwiceAndEmptyName", {{0x10, "SAME"}, {0x11, "SAME"}, {0x10, ""}}},
        Definition{"NamesFillingSixteenBytes",
                   {{0x10, "ABCDEFGHIJKLMNOP"}, {0x11, "ABCDEFGHIJKLMNOQ"}, {0x10, "ABCDEFGH"}}},
        Definition{"NoSwitches", {{0x08, "P1"}, {0x00, "P2"}}}, crowded()),
    row_name);

} // namespace
