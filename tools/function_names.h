// function_names.h - a hashed set of function names, the letters a-z folded
// as a load folds them: what finds a function's namesake in a library.
#ifndef VOSKAR_FUNCTION_NAMES_H
#define VOSKAR_FUNCTION_NAMES_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Each name (at most 8 bytes before its NUL, as a block holds it) with the
// number it was added under. Open addressing; slots.size() a power of two.
struct FunctionNames {
    struct Slot {
        std::uint64_t key = 0;      // the folded bytes, the first lowest
        std::size_t number = 0;     // its number + 1; 0: an empty slot
    };
    std::vector<Slot> slots;
    std::size_t count = 0;
    unsigned shift = 64;            // 64 - log2(slots.size())
};

// Add name under number unless it is there already: whether it was added.
// Throws std::bad_alloc when memory runs out.
bool add_name(FunctionNames &names, const char *name, std::size_t number);

// The number name was added under, or -1 when it was not.
long find_name(const FunctionNames &names, const char *name);

#endif
