// function_names.cpp - the hashed set of folded function names: a name's
// eight bytes are its key, spread by a multiplication whose top bits
// choose its slot.
#include "function_names.h"

#include "letter_case.h"

// name's bytes before its NUL (eight at most), folded, the first lowest.
static std::uint64_t key_of(const char *name)
{
    std::uint64_t key = 0;
    for (unsigned i = 0; i < 8 && name[i] != '\0'; ++i)
        key |= std::uint64_t{static_cast<unsigned char>(VSKI_FOLD_LETTER(name[i]))} << (8 * i);
    return key;
}

// The slot that holds key, or the empty one where it would go.
static std::size_t slot_of(const FunctionNames &names, std::uint64_t key)
{
    std::size_t mask = names.slots.size() - 1;
    // The product's top bits are the ones every byte of the key reaches.
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> names.shift);
    while (names.slots[at].number != 0 && names.slots[at].key != key)
        at = (at + 1) & mask;
    return at;
}

// Twice the slots, every name placed again.
static void grow(FunctionNames &names)
{
    std::vector<FunctionNames::Slot> old(names.slots.empty() ? 16 : 2 * names.slots.size());
    old.swap(names.slots);
    names.shift = 64;
    for (std::size_t n = names.slots.size(); n > 1; n /= 2)
        --names.shift;
    for (const FunctionNames::Slot &s : old)
        if (s.number != 0)
            names.slots[slot_of(names, s.key)] = s;
}

bool add_name(FunctionNames &names, const char *name, std::size_t number)
{
    if (2 * (names.count + 1) > names.slots.size())
        grow(names);
    std::uint64_t key = key_of(name);
    FunctionNames::Slot &s = names.slots[slot_of(names, key)];
    if (s.number != 0)
        return false;
    s = {key, number + 1};
    ++names.count;
    return true;
}

long find_name(const FunctionNames &names, const char *name)
{
    if (names.slots.empty())
        return -1;
    const FunctionNames::Slot &s = names.slots[slot_of(names, key_of(name))];
    return s.number != 0 ? static_cast<long>(s.number - 1) : -1;
}
