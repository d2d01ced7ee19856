// token_reading.h - how one compiled function reads a switch token, as the
// runtime itself resolves it: the record it selects, negated or not, or the
// message that refuses it.
#ifndef VOSKAR_TOKEN_READING_H
#define VOSKAR_TOKEN_READING_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <voskar/library_file.h>
#include <voskar/params.h>

// name with the letters a-z folded, as the matcher and a load compare names.
std::string folded(std::string_view name);
// Whether a and b are the same name, letters a-z folded.
bool same_folded(std::string_view a, std::string_view b);

// What a token does to a function.
struct Reading {
    int code = 0;                           // 0: a switch selected; else nn of ?VSKnn
    const LibraryRecord *record = nullptr;  // code 0: the switch it selects
    bool negated = false;                   // code 0: in its NO form
};

// A function's switch records as the runtime sees them (a parameter never
// matches a switch token), each known by the library record it came from,
// with what the runtime said of the latest typed names and of each check.
// Holds the value copies the runtime made until it is destroyed or loaded
// anew.
struct SwitchReader {
    std::vector<ParamDef> switches;                 // in list order
    std::vector<const LibraryRecord *> origin;      // of each switch
    // The switches in the sorted order of their folded names, each alone
    // (no next), with their folded names and the switch in list order each
    // one is.
    std::vector<ParamDef> ordered;
    struct Key {
        char text[VSL_RECORD_NAME_SIZE];
        size_t length;
    };
    std::vector<Key> keys;
    std::vector<size_t> sorted;
    ParamDef scratch{};                 // the record the runtime resolves a token on
    CommandDef scratch_command{};
    bool holds_values = false;          // the runtime made value copies for scratch
    struct Matched {
        char typed[80];
        size_t length = 0;
        bool known = false;
        int match = 0;                  // the matcher's answer
        size_t index = 0;               // the switch it selected
    };
    Matched recent[2];                  // the latest two typed names
    size_t replace = 0;
    size_t last_position = 0;           // the first key not below the latest typed
    char last_key[80];                  // name looked up, folded
    size_t last_key_length = 0;
    bool last_key_valid = false;
    // What the resolution of a token against a switch alone said, by the
    // switch's flags and the token's NO form and value (-1: not asked yet):
    // nothing else of a record or a token reaches the checks a selected
    // record makes. Kept from one load to the next; the entry of each switch.
    std::vector<std::pair<unsigned, std::array<int, 4>>> checked;
    std::vector<size_t> checked_entry;

    explicit SwitchReader(const std::vector<LibraryRecord> &records);
    ~SwitchReader();
    SwitchReader(const SwitchReader &) = delete;
    SwitchReader &operator=(const SwitchReader &) = delete;
};

// Make reader that of records, as if constructed anew, keeping its buffers;
// the value copies it held are freed. Throws std::bad_alloc when memory
// runs out.
void load_switches(SwitchReader &reader, const std::vector<LibraryRecord> &records);

// How reader's function reads token (what follows a "/": no "/" in it, at
// most 79 characters). Throws std::bad_alloc when memory runs out.
Reading read_token(SwitchReader &reader, std::string_view token);

// read_token by first and by second of each of tokens[0..count) into
// by_first[k] and by_second[k], each token read once for both; a typed name
// that lies where the one before lay (the same bytes) is matched once.
void read_tokens_twice(SwitchReader &first, SwitchReader &second, const std::string_view *tokens,
                       size_t count, Reading *by_first, Reading *by_second);

// The switches, in list order, whose names the typed name of token begins.
std::vector<const LibraryRecord *> abbreviated(SwitchReader &reader, std::string_view token);

#endif
