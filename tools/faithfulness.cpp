// faithfulness.cpp - the check behind vsldump's exit status 2: compile the
// printed lines of a block and compare the result with the block.
#include "faithfulness.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "compile_core.h"
#include "compiler.h"

// The block as the library file holds it, in the writer's own encoding.
static std::string file_bytes(const LibraryBlock &block)
{
    std::string bytes(VSL_BLOCK_HEAD + block.count * VSL_RECORD_SIZE, '\0');
    encode_function_block(reinterpret_cast<unsigned char *>(bytes.data()), block.name, block.count,
                          block.records);
    return bytes;
}

// Text for a comment: bytes that would end or break the line are escaped.
static std::string shown(std::string_view text)
{
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

static std::string text_field(const char *bytes, size_t size)
{
    return std::string(bytes, strnlen(bytes, size));
}

static std::string record_label(const LibraryBlock &block, size_t i)
{
    return "record " + std::to_string(i + 1) + " (" +
           shown(text_field(block.records[i].name, sizeof block.records[i].name)) + ")";
}

// Why a text field compiles back otherwise.
static std::string text_difference(const char *what, const char *had, const char *got,
                                   size_t size)
{
    std::string before = text_field(had, size), after = text_field(got, size);
    if (before == after)
        return std::string("bytes after the end of its ") + what + " are lost";
    return std::string("its ") + what + " \"" + shown(before) + "\" compiles back as \"" +
           shown(after) + "\"";
}

// Where a block first fails to come back: 0 for the function's own fields,
// 1 + i for record i; and why.
struct Difference {
    size_t position;
    std::string why;
};

// The first record whose bytes differ, and why; the function's own fields
// first. got holds whole blocks as the compiler wrote them.
static Difference byte_difference(const LibraryBlock &block, const std::string &had,
                                  const std::string &got)
{
    if (got.size() < VSL_BLOCK_HEAD)
        return {0, "the function compiles back to no block"};
    if (std::memcmp(got.data(), block.name, VSL_NAME_SIZE) != 0)
        return {0, "the function's name compiles back as " +
                       shown(text_field(got.data(), VSL_NAME_SIZE)) +
                       (text_field(got.data(), VSL_NAME_SIZE) ==
                                text_field(block.name, VSL_NAME_SIZE)
                            ? " (bytes after its end are lost)"
                            : "")};
    for (uint32_t i = 0; i < block.count; ++i) {
        size_t at = VSL_BLOCK_HEAD + i * VSL_RECORD_SIZE;
        if (got.size() < at + VSL_RECORD_SIZE)
            return {i + 1, record_label(block, i) + ": no record compiles back for it"};
        if (got.compare(at, VSL_RECORD_SIZE, had, at, VSL_RECORD_SIZE) == 0)
            continue;
        LibraryRecord back;
        std::memcpy(&back, got.data() + at, sizeof back);
        back.flags = static_cast<uint16_t>(static_cast<unsigned char>(got[at]) |
                                           static_cast<unsigned char>(got[at + 1]) << 8);
        const LibraryRecord &r = block.records[i];
        std::string why;
        if (back.flags != r.flags) {
            char text[sizeof "its flags 0x%04X, which no source line gives, compile back as 0x%04X"];
            std::snprintf(text, sizeof text,
                          "its flags 0x%04X, which no source line gives, compile back as 0x%04X",
                          r.flags, back.flags);
            why = text;
        } else if (std::memcmp(back.name, r.name, sizeof r.name) != 0) {
            why = "its name compiles back as " + shown(text_field(back.name, sizeof back.name));
        } else if (std::memcmp(back.prompt, r.prompt, sizeof r.prompt) != 0) {
            why = text_difference("prompt", r.prompt, back.prompt, sizeof r.prompt);
        } else {
            why = text_difference("default text", r.default_text, back.default_text,
                                  sizeof r.default_text);
        }
        return {i + 1, record_label(block, i) + ": " + why};
    }
    return {block.count + 1u, "the function compiles back with more records"};
}

// The printed line in which source line number `line` of the silent
// compilation begins: a read takes the text up to and with the next line
// feed, but at most LINE_LIMIT characters, as the compiler reads a file.
static size_t printed_line_of(const FunctionText &function, long line)
{
    const std::string &text = function.text;
    size_t at = 0;
    for (long n = 1; n < line && at < text.size(); ++n) {
        size_t end = text.find('\n', at);
        size_t length = (end == std::string::npos ? text.size() : end + 1) - at;
        at += length < LINE_LIMIT ? length : LINE_LIMIT;
    }
    const std::vector<size_t> &starts = function.line_starts;
    size_t printed = 0;
    while (printed + 1 < starts.size() && starts[printed + 1] <= at)
        ++printed;
    return printed;
}

// Which line a diagnostic belongs to, as the record it prints, and that
// record's position (0: the header; a comment line: the record it comes
// before).
static std::string line_label(const LibraryBlock &block, const FunctionText &function,
                              size_t printed, size_t *position)
{
    for (size_t i = 0; i < function.record_at.size(); ++i)
        if (function.record_at[i] >= printed) {
            *position = i + 1;
            if (function.record_at[i] == printed)
                return record_label(block, i);
            break;
        }
    if (printed == 0) {
        *position = 0;
        return "the function's header";
    }
    if (printed <= function.descriptions) {
        *position = 0;
        return "description line " + std::to_string(printed);
    }
    if (*position == 0)
        *position = function.record_at.size() + 1;
    return "a comment line";
}

// A diagnostic without its line end and line number, which count the
// lines of the check, not of the dump.
static std::string without_line_number(std::string message)
{
    if (!message.empty() && message.back() == '\n')
        message.pop_back();
    size_t digits = message.find_last_not_of("0123456789");
    for (std::string_view tail : {" at line ", ", line "})
        if (digits != std::string::npos && digits + 1 < message.size() &&
            digits + 1 >= tail.size() &&
            message.compare(digits + 1 - tail.size(), tail.size(), tail) == 0)
            return message.substr(0, digits + 1 - tail.size());
    return message;
}

// Cut text into comment lines that the compiler reads as one line each.
static std::string comment_lines(const std::string &text)
{
    const size_t room = LINE_LIMIT - 1;         // the line feed is read with the line
    std::string out = text.substr(0, room) + "\n";
    for (size_t at = room; at < text.size(); at += room - 4)
        out += "!   " + text.substr(at, room - 4) + "\n";
    return out;
}

// Why the help block compiles back otherwise (had and got: its bytes
// alone, got perhaps empty): the first help record that differs.
static std::string help_difference(const LibraryBlock &help, const std::string &had,
                                   const std::string &got)
{
    for (uint32_t i = 0; i < help.count; ++i) {
        size_t at = VSL_BLOCK_HEAD + i * VSL_RECORD_SIZE;
        const LibraryRecord &h = help.records[i];
        std::string label = "help record " + std::to_string(i + 1) + " (" +
                            (h.name[0] == '\0' ? std::string("a description line")
                                                : shown(text_field(h.name, sizeof h.name))) +
                            ")";
        if (got.size() < at + VSL_RECORD_SIZE)
            return label + ": no help text compiles back for it";
        if (got.compare(at, VSL_RECORD_SIZE, had, at, VSL_RECORD_SIZE) == 0)
            continue;
        LibraryRecord back;
        std::memcpy(&back, got.data() + at, sizeof back);
        if (std::memcmp(back.name, h.name, sizeof h.name) != 0 ||
            std::memcmp(back.prompt, h.prompt, sizeof h.prompt) != 0)
            return label + ": no source line gives it where it stands";
        return label + ": " +
               text_difference("help text", h.default_text, back.default_text,
                               sizeof h.default_text);
    }
    return "the help texts compile back with more records";
}

std::string unfaithful(const LibraryBlock &block, const FunctionText &function,
                       const LibraryBlock *help)
{
    CompileResult result = compile_source(function.text, WITHOUT_SIGNATURE);
    std::string had = file_bytes(block), why;
    std::string had_help = help != nullptr ? file_bytes(*help) : std::string();
    bool differs = result.library.size() < had.size() ||
                   result.library.compare(0, had.size(), had) != 0;
    Difference bytes = differs ? byte_difference(block, had, result.library) : Difference{};
    std::string got_help = differs ? std::string() : result.library.substr(had.size());
    if (!differs && got_help != had_help) {     // the block itself comes back: its help does not
        differs = true;
        bytes = {block.count + 1u, help != nullptr
                                       ? help_difference(*help, had_help, got_help)
                                       : std::string("the function compiles back with help texts")};
    }
    if (result.any_message) {
        // The first record that fails to come back is named: one before the
        // line with the diagnostic may already have lost its bytes.
        size_t position = 0;
        std::string label =
            line_label(block, function, printed_line_of(function, result.first_line), &position);
        if (differs && result.library.size() >= VSL_BLOCK_HEAD && bytes.position < position)
            why = bytes.why;
        else
            why = label + ": its line gives \"" +
                  shown(without_line_number(result.first_message)) + "\"";
    } else if (differs) {
        why = bytes.why;
    } else {
        return {};
    }
    return comment_lines("! warning: " + why);
}
