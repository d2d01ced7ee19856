// library_bytes.h - library files as the tests write and expect them: fixed
// text fields, 150-byte records, function blocks and whole files built the
// way the file layout reads, the hand-made files several suites load, and a
// source compiled by vsdc and read back.
#ifndef VOSKAR_TESTS_LIBRARY_BYTES_H
#define VOSKAR_TESTS_LIBRARY_BYTES_H

#include <cstdint>
#include <string>
#include <vector>

#include "process.h"

namespace voskar_test {

// What every signature begins with; the rights notice and "\n\x1A" follow.
inline const std::string signature_prefix = "VOSKAR file, Version 1.1, ";

// A signature with the notice given, as a library file made by hand holds it.
inline std::string signature(const std::string &notice = "notice")
{
    return signature_prefix + notice + "\n\x1A";
}

// A text field of a fixed width: the text, then zero bytes (a text that
// fills the width, like a 16-character switch name, has no NUL).
inline std::string field(const std::string &text, size_t width)
{
    std::string bytes = text.substr(0, width);
    bytes.resize(width, '\0');
    return bytes;
}

// A 32-bit count, least significant byte first.
inline std::string count_field(uint32_t count)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((count >> (8 * i)) & 0xFF);
    return bytes;
}

// One 150-byte record: flags word, name (16), prompt (51), default (81).
inline std::string record(uint16_t flags, const std::string &name, const std::string &prompt = "~",
                          const std::string &default_text = "~")
{
    std::string bytes;
    bytes += static_cast<char>(flags & 0xFF);
    bytes += static_cast<char>(flags >> 8);
    return bytes + field(name, 16) + field(prompt, 51) + field(default_text, 81);
}

// One function block: name field (9), record count (4), the records.
inline std::string block(const std::string &name, const std::vector<std::string> &records)
{
    std::string bytes = field(name, 9) + count_field(static_cast<uint32_t>(records.size()));
    for (const std::string &r : records)
        bytes += r;
    return bytes;
}

// A whole library file made by hand: the signature, then the blocks.
inline std::string library_file(const std::vector<std::string> &blocks)
{
    std::string bytes = signature();
    for (const std::string &b : blocks)
        bytes += b;
    return bytes;
}

// What follows the signature: everything after the first 0x1A, or a text
// that no blocks ever equal when the file has no signature.
inline std::string after_signature(const std::string &library)
{
    size_t end = library.find('\x1A');
    return end == std::string::npos ? "(no signature)" : library.substr(end + 1);
}

// The function GOOD: a prompted parameter and a switch, made by hand.
inline const std::string good_block =
    block("GOOD", {record(0x0008, "P1", "Name"), record(0x0033, "V", "~", "~")});

// A library file made by hand, described in a few words.
struct HandMadeLibrary {
    std::string what;
    std::string bytes;
};

// Files whose first bytes are no signature; GOOD follows where there is room.
inline std::vector<HandMadeLibrary> not_library_files()
{
    return {
        {"empty file", ""},
        {"signature cut short", "VOSKAR"},
        {"version 1.0", std::string("VOSKAR file, Version 1.0, notice\n\x1A") + good_block},
        {"no blank after comma", std::string("VOSKAR file, Version 1.1,notice\n\x1A") + good_block},
        {"lower case signature", std::string("voskar file, Version 1.1, notice\n\x1A") + good_block},
        {"no line feed before 1A", std::string("VOSKAR file, Version 1.1, notice\x1A") + good_block},
        {"CR before 1A", std::string("VOSKAR file, Version 1.1, notice\n\r\x1A") + good_block},
        {"line feed after 1A", std::string("VOSKAR file, Version 1.1, \x1A\n") + good_block},
        {"signature cut after Version", std::string("VOSKAR file, Version\n\x1A") + good_block},
        {"no 1A at all", "VOSKAR file, Version 1.1, notice\n"},
    };
}

// Files whose blocks are damaged where a search for GOOD reaches them.
inline std::vector<HandMadeLibrary> damaged_library_files()
{
    std::string no_prompt_nul = record(0x0008, "P1");
    no_prompt_nul.replace(18, 51, std::string(51, 'p'));
    std::string no_default_nul = record(0x0040, "P1");
    no_default_nul.replace(69, 81, std::string(81, 'd'));
    std::vector<std::string> hundred_one(101, record(0, "P1"));
    // A count of 65,538: two records where an int has 16 bits.
    std::string third_byte = good_block;
    third_byte.replace(9, 4, count_field(0x00010002));
    std::string high_byte = good_block;
    high_byte.replace(9, 4, count_field(0x01000002));
    const std::string sig = signature();
    return {
        {"name cut short", sig + "GOO"},
        {"count cut short", sig + good_block.substr(0, 11)},
        {"record cut short", sig + good_block.substr(0, good_block.size() - 1)},
        {"record missing", sig + good_block.substr(0, 13 + 150)},
        {"count 101", sig + block("GOOD", hundred_one)},
        {"count damaged in its third byte", sig + third_byte},
        {"count with a high byte", sig + high_byte},
        {"name without NUL", sig + block("GOODGOODG", {})},
        {"prompt without NUL", sig + block("GOOD", {no_prompt_nul})},
        {"default without NUL", sig + block("GOOD", {no_default_nul})},
        {"flags bit 7", sig + block("GOOD", {record(0x0080, "P1")})},
        {"flags bit 15", sig + block("GOOD", {record(0x8008, "P1")})},
        {"damage before the function", sig + block("A", {record(0x0100, "P1")}) + good_block},
        {"damage on the way to no function", sig + block("A", {}) + "X"},
    };
}

// Bytes after GOOD that a load of GOOD never reads.
inline std::vector<HandMadeLibrary> tails_after_good()
{
    return {
        {"stray byte", "X"},
        {"bad flags", block("BAD", {record(0xFFFF, "P1")})},
        {"count of 500", field("BAD", 9) + count_field(500)},
        {"second signature", signature()},
    };
}

// A source whose function TRY has a record for every way a status comes about.
inline const char status_source[] = ":TRY\n"
                                    "$P1\n"
                                    "$P2;DEFAULT=\"two\"\n"
                                    "$P3;REQUIRED;PROMPT=\"Third\"\n"
                                    "/FLAG;NEGATABLE\n"
                                    "/LIGHT;NEGATABLE;DEFAULT\n"
                                    "/MODE;VALUE\n"
                                    "/SIZE;NEGATABLE;VALUE;REQUIRED\n"
                                    "/TYPE;VALUE;DEFAULT=\"txt\"\n"
                                    "/WIDTH;VALUE;REQUIRED;DEFAULT\n";

// The outcome of compiling NAME.VSD with vsdc NAME and more arguments.
struct Compiled {
    RunResult run;
    bool library_written = false;
    std::string library;    // NAME.VSL, whole
    std::string blocks;     // NAME.VSL after its signature
};

// Write source as NAME.VSD in dir, run vsdc NAME args there with input on
// standard input, and read NAME.VSL back.
inline Compiled compile_in(const std::string &dir, const std::string &name,
                           const std::string &source, const std::vector<std::string> &args = {},
                           const std::string &input = "")
{
    write_file(dir + "/" + name + ".VSD", source);
    std::vector<std::string> all = {name};
    all.insert(all.end(), args.begin(), args.end());
    Compiled result;
    result.run = run_program(VSDC_PATH, all, input, dir);
    const std::string library = dir + "/" + name + ".VSL";
    result.library_written = file_exists(library);
    result.library = read_file(library);
    result.blocks = after_signature(result.library);
    return result;
}

}  // namespace voskar_test

#endif
