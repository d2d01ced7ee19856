// function_block.cpp - function headers and parameter lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "compiler.h"
#include "diagnostics.h"

void fatal_at(const char *format, long line)
{
    std::printf(format, line);
    vsk_fatal_exit();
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

// A refused keyword: its message, counted; the rest of the line is ignored.
bool refuse(FunctionBlock &block, const char *format, long line)
{
    std::printf(format, line);
    ++block.error_count;
    return false;
}

// The message for a failed keyword string, counted; true for KW_OK.
bool report_keyword(KeywordResult result, bool prompt, FunctionBlock &block, long line)
{
    const char *format = nullptr;
    switch (result) {
    case KW_OK:
        return true;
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
    return refuse(block, format, line);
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
    switch (keyword_of(field)) {
    case KEY_REQUIRED:
        if (record.default_text[0] != '~')
            return refuse(block, MSG_REQUIRED_DEFAULT, line);
        if (record.flags & PF_REQUIRED)
            return refuse(block, MSG_REPEATED_REQUIRED, line);
        record.flags |= PF_REQUIRED;
        return true;
    case KEY_PROMPT:
        if (!(record.flags & PF_REQUIRED))
            return refuse(block, MSG_PROMPT_ORDER, line);
        return report_keyword(read_keyword_string(field, record.prompt, PROMPT_LIMIT), true,
                              block, line);
    case KEY_DEFAULT:
        if ((record.flags & PF_REQUIRED) || record.default_text[0] != '~')
            return refuse(block, MSG_PARAM_DEFAULT, line);
        if (!report_keyword(read_keyword_string(field, record.default_text, DEFAULT_LIMIT), false,
                            block, line))
            return false;
        record.flags = static_cast<uint16_t>((record.flags & ~PF_DEFAULT) | DEFAULT_STRING);
        return true;
    default:
        syntax_error(block, field, line);
        return true;
    }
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
