// switch_line.cpp - switch lines and their keywords.
#include <cstdio>
#include <cstring>

#include "compiler.h"
#include "diagnostics.h"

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
    switch (keyword_of(field)) {
    case KEY_NEGATABLE:
        if (record.flags & PF_NEGATABLE)
            return refuse(block, MSG_REPEATED_NEGATABLE, line);
        record.flags |= PF_NEGATABLE;
        return true;
    case KEY_DEFAULT:
        if (default_mode != DEFAULT_NONE)
            return refuse(block, MSG_REPEATED_DEFAULT, line);
        if (field.find('=') == std::string_view::npos) {
            set_mode(record, PF_DEFAULT, DEFAULT_ON);
            return true;
        }
        if (value_mode == VALUE_REQUIRED)
            return refuse(block, MSG_REQUIRED_NO_DEFAULT, line);
        if (!report_keyword(read_keyword_string(field, record.default_text, DEFAULT_LIMIT), false,
                            block, line))
            return false;
        set_mode(record, PF_DEFAULT, DEFAULT_STRING);
        return true;
    case KEY_VALUE:
        if (value_mode != VALUE_NONE)
            return refuse(block, MSG_REPEATED_VALUE, line);
        set_mode(record, PF_VALUE, VALUE_OPTIONAL);
        return true;
    case KEY_REQUIRED:
        if (default_mode == DEFAULT_STRING)
            return refuse(block, MSG_REQUIRED_WITH_TEXT, line);
        if (value_mode == VALUE_NONE)
            fatal_at(MSG_REQUIRED_NEEDS_VALUE, line);
        if (value_mode == VALUE_REQUIRED)
            return refuse(block, MSG_REPEATED_REQUIRED, line);
        set_mode(record, PF_VALUE, VALUE_REQUIRED);
        return true;
    case KEY_PROMPT:
        if (value_mode != VALUE_REQUIRED)
            return refuse(block, MSG_PROMPT_ORDER, line);
        return report_keyword(read_keyword_string(field, record.prompt, PROMPT_LIMIT), true,
                              block, line);
    case KEY_NONE:
        break;
    }
    syntax_error(block, field, line);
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
            vsk_fatal_exit();
        }
    block.switches_seen = true;
    LibraryRecord *record = add_record(block, line);
    record->flags = PF_SWITCH;
    std::memcpy(record->name, name.data(), stored);
    for (size_t i = 1; i < fields.size(); ++i)
        if (!apply_switch_keyword(block, *record, fields[i], line))
            break;
}
