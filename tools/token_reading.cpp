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

bool same_folded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (vski_fold_letter(a[i]) != vski_fold_letter(b[i]))
            return false;
    return true;
}

// name's letters a-z folded into key.
static void fold_key(const char (&name)[VSL_RECORD_NAME_SIZE], SwitchReader::Key &key)
{
    key.length = 0;
    while (key.length < sizeof key.text && name[key.length] != '\0') {
        key.text[key.length] = VSKI_FOLD_LETTER(name[key.length]);
        ++key.length;
    }
}

// Whether a[0..an) comes before b[0..bn) in byte order, a beginning before
// what it begins.
static bool before(const char *a, size_t an, const char *b, size_t bn)
{
    for (size_t i = 0; i < an && i < bn; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return an < bn;
}

// Whether a[0..n) and b[0..n) are the same bytes: for names of a few
// bytes, cheaper than a call of memcmp.
static bool same_bytes(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void load_switches(SwitchReader &reader, const std::vector<LibraryRecord> &records)
{
    if (reader.holds_values) {
        reader.scratch_command = {1, &reader.scratch};
        vsk_release(&reader.scratch_command);
        reader.holds_values = false;
    }
    reader.switches.clear();
    reader.origin.clear();
    for (const LibraryRecord &r : records) {
        if (!(r.flags & PF_SWITCH))
            continue;
        ParamDef p{};
        p.flags = r.flags;
        std::memcpy(p.name, r.name, sizeof p.name);
        reader.switches.push_back(p);
        reader.origin.push_back(&r);
    }
    size_t count = reader.switches.size();
    reader.keys.resize(count);
    reader.sorted.resize(count);
    for (size_t i = 0; i < count; ++i) {
        fold_key(reader.switches[i].name, reader.keys[i]);
        reader.sorted[i] = i;
    }
    // In list order where two names fold alike; few switches, so by insertion.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && before(reader.keys[j].text, reader.keys[j].length,
                                           reader.keys[j - 1].text, reader.keys[j - 1].length);
             --j) {
            std::swap(reader.keys[j], reader.keys[j - 1]);
            std::swap(reader.sorted[j], reader.sorted[j - 1]);
        }
    reader.ordered.resize(count);
    for (size_t k = 0; k < count; ++k) {
        reader.ordered[k] = reader.switches[reader.sorted[k]];
        reader.ordered[k].next = k + 1 < count ? &reader.ordered[k + 1] : nullptr;
    }
    for (SwitchReader::Matched &m : reader.recent)
        m.known = false;
    reader.replace = 0;
    reader.last_key_valid = false;
    reader.last_position = 0;
    reader.checked_entry.resize(count);
    for (size_t i = 0; i < count; ++i) {
        unsigned flags = reader.switches[i].flags;
        size_t e = 0;
        while (e < reader.checked.size() && reader.checked[e].first != flags)
            ++e;
        if (e == reader.checked.size())
            reader.checked.push_back({flags, {-1, -1, -1, -1}});
        reader.checked_entry[i] = e;
    }
}

SwitchReader::SwitchReader(const std::vector<LibraryRecord> &records)
{
    load_switches(*this, records);
}

SwitchReader::~SwitchReader()
{
    scratch_command = {1, &scratch};
    vsk_release(&scratch_command);      // the value copies the runtime made
}

// The runtime matcher's answer over the switches from sorted position at on
// (count of them at most); *index is the switch it selected, if it did.
static int ask_matcher(SwitchReader &reader, size_t at, size_t count, std::string_view typed,
                       size_t *index)
{
    size_t n = std::min(count, reader.ordered.size() - std::min(at, reader.ordered.size()));
    ParamDef *first = n > 0 ? &reader.ordered[at] : nullptr, *after = nullptr;
    if (n > 0) {                        // the list cut after the n-th
        after = first[n - 1].next;
        first[n - 1].next = nullptr;
    }
    CommandDef command = {static_cast<int16_t>(n), first};
    ParamDef *match;
    int answer = vski_match_switch(&command, typed.data(), typed.size(), &match);
    if (n > 0)
        first[n - 1].next = after;
    if (match != nullptr)
        *index = reader.sorted[at + static_cast<size_t>(match - first)];
    return answer;
}

// The first sorted position whose key is not below typed, folded. Typed
// names mostly come in rising order, so the search goes on from the last
// one's position when it can.
static size_t first_key(SwitchReader &reader, std::string_view typed)
{
    char key[sizeof reader.last_key];
    size_t n = std::min(typed.size(), sizeof key);
    for (size_t i = 0; i < n; ++i)
        key[i] = VSKI_FOLD_LETTER(typed[i]);
    auto below = [&key, n](const SwitchReader::Key &a) { return before(a.text, a.length, key, n); };
    size_t at = 0;
    if (reader.last_key_valid && !before(key, n, reader.last_key, reader.last_key_length))
        at = reader.last_position;
    else
        at = static_cast<size_t>(
            std::partition_point(reader.keys.begin(), reader.keys.end(), below) -
            reader.keys.begin());
    while (at < reader.keys.size() && below(reader.keys[at]))
        ++at;
    std::memcpy(reader.last_key, key, n);
    reader.last_key_length = n;
    reader.last_key_valid = true;
    reader.last_position = at;
    return at;
}

// The switches whose names the typed name begins are those whose folded
// names begin with it folded: a run in sorted order that starts at the
// first key not below it. So the matcher's answer over that key and the
// next is its answer over the whole function. A few switches are matched
// as a whole (eight or fewer, as the runtime's own parse does): the search
// for the first key would cost more.
enum { WHOLE_LIST_UP_TO = 8 };

static const SwitchReader::Matched &matched(SwitchReader &reader, std::string_view typed)
{
    for (const SwitchReader::Matched &m : reader.recent)
        if (m.known && m.length == typed.size() && same_bytes(m.typed, typed.data(), m.length))
            return m;
    SwitchReader::Matched &m = reader.recent[reader.replace];
    reader.replace ^= 1;
    m.length = std::min(typed.size(), sizeof m.typed);
    std::memcpy(m.typed, typed.data(), m.length);
    m.known = true;
    m.index = 0;
    if (reader.ordered.size() <= WHOLE_LIST_UP_TO)
        m.match = ask_matcher(reader, 0, reader.ordered.size(), typed, &m.index);
    else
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

// How reader's function reads token, which vski_read_switch_token read
// into t (a token it reads), into out, field by field: a Reading returned
// whole is copied in pieces wider than the stores that made it, which the
// processor cannot forward.
static void reading_of(SwitchReader &reader, const SwitchReader::Matched &m,
                       std::string_view token, const SwitchToken &t, Reading &out)
{
    out.record = nullptr;
    out.negated = false;
    if (m.match != MATCH_ONE) {
        out.code = m.match == MATCH_NONE ? VSK_ILLEGAL_SWITCH : VSK_AMBIGUOUS_SWITCH;
        return;
    }
    // The one record selected, resolved by itself: the typed name selects
    // it there too, and what the runtime's resolution says of the token is
    // what it says in the whole function.
    size_t index = m.index;
    int &code = reader.checked[reader.checked_entry[index]]
                              .second[(t.negated ? 2u : 0u) + (t.has_value ? 1u : 0u)];
    if (code < 0) {
        reader.scratch = reader.switches[index];
        reader.scratch_command = {1, &reader.scratch};
        reader.holds_values |= t.has_value != 0;
        Parse parse = {&reader.scratch_command, &vsk_no_prompts, HOLD_VALUE, nullptr, 0,
                       {nullptr, 0, 1}};   // one record: no index
        code = vski_resolve_switch(&parse, token.data(), token.size());
        if (code == VSK_NO_MEMORY || code == VSK_NO_MEMORY_FOR_SWITCH)
            throw std::bad_alloc();
    }
    out.code = code;
    if (code == 0) {
        out.record = reader.origin[index];
        out.negated = t.negated != 0;
    }
}

Reading read_token(SwitchReader &reader, std::string_view token)
{
    SwitchToken t;
    if (!vski_read_switch_token(token.data(), token.size(), &t)) {
        Reading out;
        out.code = VSK_INVALID_NO;
        return out;
    }
    Reading out;
    reading_of(reader, matched(reader, std::string_view(t.typed, t.typed_length)), token, t, out);
    return out;
}

void read_tokens_twice(SwitchReader &first, SwitchReader &second, const std::string_view *tokens,
                       size_t count, Reading *by_first, Reading *by_second)
{
    const SwitchReader::Matched *in_first = nullptr, *in_second = nullptr;
    const char *typed = nullptr;        // the typed name they are of
    size_t typed_length = 0;
    for (size_t k = 0; k < count; ++k) {
        SwitchToken t;
        if (!vski_read_switch_token(tokens[k].data(), tokens[k].size(), &t)) {
            by_first[k] = by_second[k] = Reading{};
            by_first[k].code = by_second[k].code = VSK_INVALID_NO;
            continue;
        }
        if (in_first == nullptr || t.typed != typed || t.typed_length != typed_length) {
            typed = t.typed;
            typed_length = t.typed_length;
            in_first = &matched(first, std::string_view(typed, typed_length));
            in_second = &matched(second, std::string_view(typed, typed_length));
        }
        reading_of(first, *in_first, tokens[k], t, by_first[k]);
        reading_of(second, *in_second, tokens[k], t, by_second[k]);
    }
}
