// fuzz_loader - vsk_load_memory over arbitrary library bytes: a refusal is
// one of its numbered messages and leaves the command as it was; a load has
// the shape of a library block and is the first block of that name, record
// for record; nothing stays allocated after vsk_release. The block's dump
// compiles back to the same block, or vsldump warns that it does not; and
// whatever it compiles to, that block's dump compiles back to exactly it.
//
// Input: the function name up to the first LF, then the library bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <voskar/params.h>

#include "fuzz_check.h"
#include "round_trip.h"

namespace {

// What a refusal says: the code's own text, naming the library or function.
void check_refusal(int code, const VskError &error, const std::string &function)
{
    FUZZ_CHECK(error.code == code);
    FUZZ_CHECK(code == 2 || code == 3 || code == 4 || code == 6);
    if (error.message == nullptr) {
        FUZZ_CHECK(code == 6);
        return;
    }
    std::string message = error.message;
    switch (code) {
    case 2:
        FUZZ_CHECK(message == "?VSK02: File 'FUZZ.VSL' is not a library file\n");
        break;
    case 3:
        FUZZ_CHECK(message == "?VSK03: Function '" + function + "' not found\n");
        break;
    case 4:
        FUZZ_CHECK(message == "?VSK04: Library file 'FUZZ.VSL' is damaged\n");
        break;
    default:
        FUZZ_CHECK(message == "?VSK06: Insufficient memory to process command line parameters\n");
    }
}

// A loaded function: at most 100 records in a list as long as its count,
// each as a library record gives it (flags bits 0-6, a text that is not
// "~" and fits its field, nothing parsed yet).
void check_loaded(const CommandDef &command)
{
    FUZZ_CHECK(command.count >= 0 && command.count <= 100);
    FUZZ_CHECK((command.count == 0) == (command.first == nullptr));
    int16_t length = 0;
    for (const ParamDef *p = command.first; p != nullptr; p = p->next) {
        FUZZ_CHECK(++length <= command.count);
        FUZZ_CHECK((p->flags & 0xFF80) == 0);
        FUZZ_CHECK(strnlen(p->name, sizeof p->name) <= 16);
        if (p->prompt != nullptr)
            FUZZ_CHECK(std::strlen(p->prompt) <= 50 && std::strcmp(p->prompt, "~") != 0);
        if (p->default_text != nullptr)
            FUZZ_CHECK(std::strlen(p->default_text) <= 80 &&
                       std::strcmp(p->default_text, "~") != 0);
        FUZZ_CHECK(p->status == ST_ABSENT && p->value == nullptr);
    }
    FUZZ_CHECK(length == command.count);
}

bool equal_folded(const char *a, const char *b)
{
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (; *a != '\0' && fold(*a) == fold(*b); ++a, ++b) {
    }
    return fold(*a) == fold(*b);
}

// A text field as the loader gives it: null for "~", otherwise its text.
bool same_text(const char *loaded, const char *field)
{
    if (std::strcmp(field, "~") == 0)
        return loaded == nullptr;
    return loaded != nullptr && std::strcmp(loaded, field) == 0;
}

// The first block named function is what was loaded; its dump compiles,
// and what it compiles to round-trips.
void check_block(std::string_view bytes, const std::string &function, const CommandDef &command)
{
    size_t signature_end = bytes.find('\x1A');
    FUZZ_CHECK(signature_end != std::string_view::npos);
    for (const ReadBlock &read : read_blocks(bytes.substr(signature_end + 1))) {
        if (!equal_folded(function.c_str(), read.block.name))
            continue;
        FUZZ_CHECK(read.block.count == static_cast<uint32_t>(command.count));
        const ParamDef *p = command.first;
        for (uint32_t i = 0; i < read.block.count; ++i, p = p->next) {
            const LibraryRecord &r = read.block.records[i];
            FUZZ_CHECK(p->flags == r.flags);
            FUZZ_CHECK(std::memcmp(p->name, r.name, sizeof p->name) == 0);
            FUZZ_CHECK(same_text(p->prompt, r.prompt));
            FUZZ_CHECK(same_text(p->default_text, r.default_text));
        }
        std::string again = check_dump(read);
        for (const ReadBlock &compiled : read_blocks(again))
            check_dump_compiles_back(compiled);
        return;
    }
    fuzz_failed(__FILE__, __LINE__, "a loaded function is a block of the library");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);
    size_t end = input.find('\n');
    std::string function(input.substr(0, end));
    std::string_view bytes = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    function = function.c_str();    // a name ends at its first NUL

    ParamDef untouched = {};
    CommandDef command = {-7, &untouched};
    VskError error = {0, nullptr};
    int code = vsk_load_memory(bytes.data(), bytes.size(), "FUZZ.VSL", function.c_str(), &command,
                               &error);
    if (code != 0) {
        check_refusal(code, error, function);
        FUZZ_CHECK(command.count == -7 && command.first == &untouched);
        vsk_error_free(&error);
        return 0;
    }
    FUZZ_CHECK(error.code == 0 && error.message == nullptr);
    check_loaded(command);
    check_block(bytes, function, command);
    vsk_release(&command);
    FUZZ_CHECK(command.count == 0 && command.first == nullptr);
    return 0;
}
