// switch_line.cpp - switch lines and their keywords.
#include <cstdio>
#include <cstring>

#include "compiler.h"
#include "messages.h"

static void set_mode(LibraryRecord &record, unsigned mask, unsigned mode)
{
    record.flags = static_cast<uint16_t>((record.flags & ~mask) | mode);
}

// Apply one switch keyword; false when a refused keyword ends the line.
static bool apply_switch_keyword(FunctionBlock &block, LibraryRecord &record,
                                 std::string_view field, long line)
{
    unsigned value_mode = record.flags & PF_VALUE;
    unsigned default_mode = record.flags & PF_DEFAULT;
    const char *refusal = nullptr;
    switch (keyword_of(field)) {
    case KEY_NEGATABLE:
        if (record.flags & PF_NEGATABLE)
            refusal = MSG_REPEATED_NEGATABLE;
        else
            record.flags |= PF_NEGATABLE;
        break;
    case KEY_DEFAULT:
        if (default_mode != DEFAULT_NONE)
            refusal = MSG_REPEATED_DEFAULT;
        else if (field.find('=') == std::string_view::npos)
            set_mode(record, PF_DEFAULT, DEFAULT_ON);
        else if (value_mode == VALUE_REQUIRED)
            refusal = MSG_REQUIRED_NO_DEFAULT;
        else if (KeywordResult r = read_keyword_string(field, record.default_text, DEFAULT_LIMIT)) {
            report_keyword(r, false, block, line);
            return false;
        } else
            set_mode(record, PF_DEFAULT, DEFAULT_STRING);
        break;
    case KEY_VALUE:
        if (value_mode != VALUE_NONE)
            refusal = MSG_REPEATED_VALUE;
        else
            set_mode(record, PF_VALUE, VALUE_OPTIONAL);
        break;
    case KEY_REQUIRED:
        if (default_mode == DEFAULT_STRING)
            refusal = MSG_REQUIRED_WITH_TEXT;
        else if (value_mode == VALUE_NONE)
            fatal_at(MSG_REQUIRED_NEEDS_VALUE, line);
        else if (value_mode == VALUE_REQUIRED)
            refusal = MSG_REPEATED_REQUIRED;
        else
            set_mode(record, PF_VALUE, VALUE_REQUIRED);
        break;
    case KEY_PROMPT:
        if (value_mode != VALUE_REQUIRED)
            refusal = MSG_PROMPT_ORDER;
        else if (KeywordResult r = read_keyword_string(field, record.prompt, PROMPT_LIMIT)) {
            report_keyword(r, true, block, line);
            return false;
        }
        break;
    case KEY_NONE:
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

// "/" line: a name of 1 to 17 characters (stored as at most 16), inside a
// function, prefixing no earlier name; then the keywords left to right.
void compile_switch_line(FunctionBlock &block, const char *text, long line)
{
    std::vector<std::string_view> fields = split_fields(text);
    std::string name = fields.empty() ? std::string() : std::string(fields[0]);
    if (name.empty() || name.size() > 17) {
        std::printf(MSG_SWITCH_NAME_LENGTH, name.c_str(), line);
        ++block.error_count;
        return;
    }
    if (block.open_count == 0)
        fatal_at(MSG_SWITCH_OUTSIDE, line);
    size_t stored = std::min(name.size(), sizeof(LibraryRecord::name));
    for (int i = 0; i < block.record_count; ++i)
        if (std::memcmp(block.records[i]->name, name.data(), stored) == 0) {
            std::printf(MSG_CONFLICT, block.records[i]->name, line);
            fatal_exit();
        }
    block.switches_seen = true;
    LibraryRecord *record = add_record(block, line);
    record->flags = PF_SWITCH;
    std::memcpy(record->name, name.data(), stored);
    for (size_t i = 1; i < fields.size(); ++i)
        if (!apply_switch_keyword(block, *record, fields[i], line))
            break;
}
