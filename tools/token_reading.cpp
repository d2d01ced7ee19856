// token_reading.cpp - a switch token read against a compiled function by the
// runtime's own resolution: its token reader, its matcher, then its
// resolution of the token against the selected record alone, which makes
// exactly the checks a parse makes on that record.
#include "token_reading.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "internal.h"

std::string folded(std::string_view name)
{
    std::string key(name);
    for (char &c : key)
        c = vski_fold_letter(c);
    return key;
}

SwitchReader::SwitchReader(const std::vector<LibraryRecord> &records)
{
    for (const LibraryRecord &r : records) {
        if (!(r.flags & PF_SWITCH))
            continue;
        ParamDef p{};
        p.flags = r.flags;
        std::memcpy(p.name, r.name, sizeof p.name);
        switches.push_back(p);
        origin.push_back(&r);
    }
    std::vector<std::string> key_of;
    for (size_t i = 0; i < switches.size(); ++i) {
        sorted.push_back(i);
        key_of.push_back(folded(std::string_view(switches[i].name,
                                                 strnlen(switches[i].name, sizeof switches[i].name))));
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&key_of](size_t a, size_t b) { return key_of[a] < key_of[b]; });
    for (size_t i : sorted)
        keys.push_back(key_of[i]);
    checked.assign(switches.size(), {-1, -1, -1, -1});
}

SwitchReader::~SwitchReader()
{
    scratch_command = {1, &scratch[0]};
    vsk_release(&scratch_command);      // the value copies the runtime made
}

// The runtime matcher's answer over the switches from sorted position at on
// (count of them at most); *index is the switch it selected, if it did.
static int ask_matcher(SwitchReader &reader, size_t at, size_t count, std::string_view typed,
                       size_t *index)
{
    size_t n = 0;
    for (; n < count && at + n < reader.sorted.size(); ++n) {
        reader.scratch[n] = reader.switches[reader.sorted[at + n]];
        reader.scratch[n].next = nullptr;
        if (n > 0)
            reader.scratch[n - 1].next = &reader.scratch[n];
    }
    reader.scratch_command = {static_cast<int16_t>(n), n > 0 ? &reader.scratch[0] : nullptr};
    ParamDef *match;
    int answer = vski_match_switch(&reader.scratch_command, typed.data(), typed.size(), &match);
    if (match != nullptr)
        *index = reader.sorted[at + static_cast<size_t>(match - reader.scratch)];
    return answer;
}

// The first sorted position whose key is not below typed, folded. Typed
// names mostly come in rising order, so the search goes on from the last
// one's position when it can.
static size_t first_key(SwitchReader &reader, std::string_view typed)
{
    char key[80];
    size_t n = std::min(typed.size(), sizeof key);
    for (size_t i = 0; i < n; ++i)
        key[i] = vski_fold_letter(typed[i]);
    std::string_view k(key, n);
    size_t at = 0;
    if (reader.last_key_valid && std::string_view(reader.last_key) <= k)
        at = reader.last_position;
    else
        at = static_cast<size_t>(
            std::lower_bound(reader.keys.begin(), reader.keys.end(), k,
                             [](const std::string &a, std::string_view b) { return a < b; }) -
            reader.keys.begin());
    while (at < reader.keys.size() && std::string_view(reader.keys[at]) < k)
        ++at;
    reader.last_key.assign(k);
    reader.last_key_valid = true;
    reader.last_position = at;
    return at;
}

// The switches whose names the typed name begins are those whose folded
// names begin with it folded: a run in sorted order that starts at the
// first key not below it. So the matcher's answer over that key and the
// next is its answer over the whole function.
static const SwitchReader::Matched &matched(SwitchReader &reader, std::string_view typed)
{
    for (const SwitchReader::Matched &m : reader.recent)
        if (m.known && m.typed == typed)
            return m;
    SwitchReader::Matched &m = reader.recent[reader.replace];
    reader.replace ^= 1;
    m.typed.assign(typed);
    m.known = true;
    m.index = 0;
    m.match = ask_matcher(reader, first_key(reader, typed), 2, typed, &m.index);
    return m;
}

std::vector<const LibraryRecord *> abbreviated(SwitchReader &reader, std::string_view token)
{
    SwitchToken t;
    std::vector<size_t> found;
    if (vski_read_switch_token(token.data(), token.size(), &t)) {
        std::string_view typed(t.typed, t.typed_length);
        size_t index = 0;
        for (size_t at = first_key(reader, typed); at < reader.sorted.size(); ++at) {
            if (ask_matcher(reader, at, 1, typed, &index) != MATCH_ONE)
                break;
            found.push_back(index);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<const LibraryRecord *> records;
    for (size_t i : found)
        records.push_back(reader.origin[i]);
    return records;
}

Reading read_token(SwitchReader &reader, std::string_view token)
{
    Reading out;
    SwitchToken t;
    if (!vski_read_switch_token(token.data(), token.size(), &t)) {
        out.code = VSK_INVALID_NO;
        return out;
    }
    const SwitchReader::Matched &m = matched(reader, std::string_view(t.typed, t.typed_length));
    if (m.match != MATCH_ONE) {
        out.code = m.match == MATCH_NONE ? VSK_ILLEGAL_SWITCH : VSK_AMBIGUOUS_SWITCH;
        return out;
    }
    // The one record selected, resolved by itself: the typed name selects
    // it there too, and what the runtime's resolution says of the token is
    // what it says in the whole function.
    size_t index = m.index;
    int &code = reader.checked[index][(t.negated ? 2u : 0u) + (t.has_value ? 1u : 0u)];
    if (code < 0) {
        reader.scratch[0] = reader.switches[index];
        reader.scratch[0].next = nullptr;
        reader.scratch_command = {1, &reader.scratch[0]};
        Parse parse = {&reader.scratch_command, &vsk_no_prompts, HOLD_VALUE, nullptr, 0,
                       {nullptr, 0, 1}};   // one record: no index
        code = vski_resolve_switch(&parse, token.data(), token.size());
        if (code == VSK_NO_MEMORY || code == VSK_NO_MEMORY_FOR_SWITCH)
            throw std::bad_alloc();
    }
    out.code = code;
    if (code == 0) {
        out.record = reader.origin[index];
        out.negated = t.negated;
    }
    return out;
}
