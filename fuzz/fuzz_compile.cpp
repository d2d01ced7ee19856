// fuzz_compile - the compiler over whole sources in memory: whatever the
// source, the library is the signature, then whole blocks (13 + 150 x count
// bytes, count at most 100, a name of 1 to 8 characters and its NUL, records
// as the compiler writes them), and nothing after; without the signature
// the same blocks; a fatal stop is reported with its message. And the
// promise of vsldump: the dump of every block vsdc wrote compiles back to
// exactly that block.
//
// Input: the source text, as a file would hold it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "compile_core.h"
#include "compiler.h"
#include "fuzz_check.h"
#include "round_trip.h"

namespace {

// A text field: a NUL within it and zero bytes after (a switch name may
// fill its 16 bytes); the length of its text.
size_t check_field(const char *field, size_t size, bool may_fill)
{
    size_t length = strnlen(field, size);
    FUZZ_CHECK(length < size || may_fill);
    for (size_t i = length; i < size; ++i)
        FUZZ_CHECK(field[i] == '\0');
    return length;
}

// One record as a parameter or switch line writes it.
void check_record(const LibraryRecord &r, int &parameters, bool &switches)
{
    unsigned value_mode = r.flags & PF_VALUE, default_mode = r.flags & PF_DEFAULT;
    FUZZ_CHECK((r.flags & 0xFF80) == 0);
    size_t name = check_field(r.name, sizeof r.name, (r.flags & PF_SWITCH) != 0);
    FUZZ_CHECK(name >= 1);
    FUZZ_CHECK(check_field(r.prompt, sizeof r.prompt, false) <= PROMPT_LIMIT);
    FUZZ_CHECK(check_field(r.default_text, sizeof r.default_text, false) <= DEFAULT_LIMIT);
    if (r.flags & PF_SWITCH) {
        switches = true;
        FUZZ_CHECK(!(r.flags & PF_REQUIRED));
        FUZZ_CHECK(value_mode != PF_VALUE && default_mode != PF_DEFAULT);
        FUZZ_CHECK(!(value_mode == VALUE_REQUIRED && default_mode == DEFAULT_STRING));
        if (default_mode != DEFAULT_STRING)
            FUZZ_CHECK(std::strcmp(r.default_text, "~") == 0);
        return;
    }
    // Parameters come first, named after their place.
    FUZZ_CHECK(!switches);
    FUZZ_CHECK(std::string(r.name) == "P" + std::to_string(++parameters));
    FUZZ_CHECK((r.flags & (PF_NEGATABLE | PF_VALUE)) == 0);
    FUZZ_CHECK(default_mode == DEFAULT_NONE || default_mode == DEFAULT_STRING);
    if (default_mode == DEFAULT_NONE)
        FUZZ_CHECK(std::strcmp(r.default_text, "~") == 0);
}

// A help block's record: the help flags, no prompt, a text of 1 to 80
// characters, and the name of a record of the block before (names) or
// none, for a description line.
void check_help_record(const LibraryRecord &r, const std::vector<std::string> &names)
{
    FUZZ_CHECK(r.flags == VSL_HELP_FLAGS);
    FUZZ_CHECK(std::strcmp(r.prompt, "~") == 0);
    size_t text = check_field(r.default_text, sizeof r.default_text, false);
    FUZZ_CHECK(text >= 1 && text <= DEFAULT_LIMIT);
    std::string name(r.name, strnlen(r.name, sizeof r.name));
    check_field(r.name, sizeof r.name, true);
    FUZZ_CHECK(name.empty() || std::find(names.begin(), names.end(), name) != names.end());
}

// Whole blocks up to the end, and nothing else; a function with help texts
// followed by its help block.
void check_blocks(std::string_view bytes)
{
    std::string before;                         // the name field of the function before
    std::vector<std::string> names;             // its records' names
    while (!bytes.empty()) {
        FUZZ_CHECK(bytes.size() >= VSL_BLOCK_HEAD);
        size_t name = check_field(bytes.data(), VSL_NAME_SIZE, false);
        FUZZ_CHECK(name >= 1 && name <= 8);
        uint32_t count = 0;
        for (int i = 3; i >= 0; --i)
            count = count << 8 | static_cast<unsigned char>(bytes[VSL_NAME_SIZE + static_cast<size_t>(i)]);
        FUZZ_CHECK(count <= VSL_MAX_RECORDS);
        FUZZ_CHECK(bytes.size() >= VSL_BLOCK_HEAD + VSL_RECORD_SIZE * count);
        int parameters = 0;
        bool switches = false;
        bool help = count > 0 && bytes.substr(0, VSL_NAME_SIZE) == before &&
                    bytes[VSL_BLOCK_HEAD] == VSL_HELP_FLAGS && bytes[VSL_BLOCK_HEAD + 1] == 0;
        std::vector<std::string> these;
        for (uint32_t i = 0; i < count; ++i) {
            LibraryRecord record;
            std::memcpy(&record, bytes.data() + VSL_BLOCK_HEAD + VSL_RECORD_SIZE * i, sizeof record);
            if (help) {
                check_help_record(record, names);
                continue;
            }
            check_record(record, parameters, switches);
            these.emplace_back(record.name, strnlen(record.name, sizeof record.name));
        }
        before = help ? std::string() : std::string(bytes.substr(0, VSL_NAME_SIZE));
        names = std::move(these);
        bytes.remove_prefix(VSL_BLOCK_HEAD + VSL_RECORD_SIZE * count);
    }
}

// "VOSKAR file, Version 1.1, ", a notice without LF, 0x1A or NUL, LF, 0x1A;
// the length of the signature.
size_t check_signature(std::string_view library)
{
    std::string_view prefix = VSL_SIGNATURE_PREFIX;
    FUZZ_CHECK(library.substr(0, prefix.size()) == prefix);
    size_t end = library.find('\x1A');
    FUZZ_CHECK(end != std::string_view::npos && end > prefix.size() && library[end - 1] == '\n');
    std::string_view notice = library.substr(prefix.size(), end - 1 - prefix.size());
    FUZZ_CHECK(notice.find_first_of(std::string_view("\n\0", 2)) == std::string_view::npos);
    return end + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    std::string_view source(reinterpret_cast<const char *>(data), size);
    CompileResult with = compile_source(source, WITH_SIGNATURE);
    size_t signature = check_signature(with.library);
    check_blocks(std::string_view(with.library).substr(signature));

    CompileResult without = compile_source(source, WITHOUT_SIGNATURE);
    FUZZ_CHECK(without.library == with.library.substr(signature));
    FUZZ_CHECK(without.fatal == with.fatal && without.errors == with.errors &&
               without.first_message == with.first_message);

    ReadResult end = VSL_OK;
    for (const ReadBlock &block : read_blocks(without.library, &end))
        check_dump_compiles_back(block);
    FUZZ_CHECK(end == VSL_END);

    // A fatal stop, and every counted error, comes with its message.
    if (with.fatal || with.errors > 0)
        FUZZ_CHECK(with.any_message);
    if (with.any_message) {
        FUZZ_CHECK(with.first_line >= 1);
        FUZZ_CHECK(with.first_message.size() >= 2 && with.first_message.back() == '\n');
    }
    return 0;
}
