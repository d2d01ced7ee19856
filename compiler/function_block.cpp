// function_block.cpp - function headers and parameter lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compiler.h"
#include "messages.h"

void fatal_at(const char *format, long line)
{
    std::printf(format, line);
    fatal_exit();
}

// A new zeroed record in the next slot; it belongs to the function from now.
LibraryRecord *add_record(FunctionBlock &block, long line)
{
    if (block.record_count >= VSL_MAX_RECORDS)
        fatal_at(MSG_TOO_MANY, line);
    auto *record = static_cast<LibraryRecord *>(std::calloc(1, sizeof(LibraryRecord)));
    if (record == nullptr)
        fatal_at(MSG_NO_MEMORY, line);
    block.records[block.record_count++] = record;
    record->prompt[0] = '~';
    record->default_text[0] = '~';
    return record;
}

// The message for a failed keyword string, counted.
void report_keyword(KeywordResult result, bool prompt, FunctionBlock &block, long line)
{
    const char *format = nullptr;
    switch (result) {
    case KW_OK:
        return;
    case KW_NO_EQUALS:
        format = prompt ? MSG_PROMPT_NO_EQUALS : MSG_DEFAULT_NO_EQUALS;
        break;
    case KW_NO_QUOTE:
        format = prompt ? MSG_PROMPT_NO_QUOTE : MSG_DEFAULT_NO_QUOTE;
        break;
    case KW_BAD_LENGTH:
        format = prompt ? MSG_PROMPT_LENGTH : MSG_DEFAULT_LENGTH;
        break;
    }
    std::printf(format, line);
    ++block.error_count;
}

void syntax_error(FunctionBlock &block, std::string_view text, long line)
{
    std::printf(MSG_SYNTAX, std::string(text).c_str(), line);
    ++block.error_count;
}

// ":" line: write the open function, then "(END)" closes it or the text
// names a new one of 1 to 8 characters.
void compile_header_line(FunctionBlock &block, const char *text, long line, FILE *library)
{
    if (block.open_count != 0)
        write_function_block(block.name, block.record_count, block.records, library,
                             block.error_count);
    if (std::strcmp(text, "(END)") == 0) {
        if (block.open_count == 0)
            std::fputs(MSG_END_OUTSIDE, stdout);
        block.open_count = 0;
        return;
    }
    size_t length = std::strlen(text);
    if (length == 0 || length >= sizeof block.name)
        fatal_at(MSG_BAD_FUNCTION_NAME, line);
    std::memset(block.name, 0, sizeof block.name);
    std::memcpy(block.name, text, length);
    ++block.open_count;
    block.switches_seen = false;
    block.error_count = 0;
    block.record_count = 0;
}

// Apply one parameter keyword; false when a refused keyword ends the line.
static bool apply_parameter_keyword(FunctionBlock &block, LibraryRecord &record,
                                    std::string_view field, long line)
{
    const char *refusal = nullptr;
    switch (keyword_of(field)) {
    case KEY_REQUIRED:
        if (record.default_text[0] != '~')
            refusal = MSG_REQUIRED_DEFAULT;
        else if (record.flags & PF_REQUIRED)
            refusal = MSG_REPEATED_REQUIRED;
        else
            record.flags |= PF_REQUIRED;
        break;
    case KEY_PROMPT:
        if (!(record.flags & PF_REQUIRED))
            refusal = MSG_PROMPT_ORDER;
        else if (KeywordResult r = read_keyword_string(field, record.prompt, PROMPT_LIMIT)) {
            report_keyword(r, true, block, line);
            return false;
        }
        break;
    case KEY_DEFAULT:
        if ((record.flags & PF_REQUIRED) || record.default_text[0] != '~')
            refusal = MSG_PARAM_DEFAULT;
        else if (KeywordResult r = read_keyword_string(field, record.default_text, DEFAULT_LIMIT)) {
            report_keyword(r, false, block, line);
            return false;
        } else
            record.flags = static_cast<uint16_t>((record.flags & ~PF_DEFAULT) | DEFAULT_STRING);
        break;
    default:
        syntax_error(block, field, line);
        return true;
    }
    if (refusal != nullptr) {
        std::printf(refusal, line);
        ++block.error_count;
        return false;
    }
    return true;
}

// Equal when the letters a-z are folded.
static bool equal_folded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// "$" line: the name must be the next "P<n>", inside a function, before
// any switch; then the keywords left to right.
void compile_parameter_line(FunctionBlock &block, const char *text, long line)
{
    std::vector<std::string_view> fields = split_fields(text);
    char expected[16];
    std::snprintf(expected, sizeof expected, "P%d", block.record_count + 1);
    if (fields.empty() || !equal_folded(fields[0], expected))
        fatal_at(MSG_PARAM_NAME, line);
    if (block.open_count == 0)
        fatal_at(MSG_PARAM_OUTSIDE, line);
    if (block.switches_seen)
        fatal_at(MSG_PARAM_AFTER_SWITCH, line);
    LibraryRecord *record = add_record(block, line);
    std::memcpy(record->name, expected, std::strlen(expected));
    for (size_t i = 1; i < fields.size(); ++i)
        if (!apply_parameter_keyword(block, *record, fields[i], line))
            break;
}
