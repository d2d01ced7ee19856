// switch_line.cpp - switch lines and their keywords.
#include <cstring>

#include "compiler.h"
#include "diagnostics.h"

// Turns one switch line into a library record of the open function and refuses keyword
// combinations that cannot stand together. compile_switch_line checks the name and adds the
// record, then hands it with one field at a time to apply_switch_keyword. The record's flags are
// the only memory between keywords: set_mode replaces one group of bits in them and keeps the
// others. So order matters: value, then required, then prompt passes, going from VALUE_NONE to
// VALUE_OPTIONAL to VALUE_REQUIRED, while a prompt before required is refused.
static void set_mode(LibraryRecord &record, unsigned mask, unsigned mode)
{
    record.flags = static_cast<uint16_t>((record.flags & ~mask) | mode);
}

// Apply one switch keyword; LN_REFUSED when a refused keyword ends the line.
static LineResult apply_switch_keyword(CompileRun &run, LibraryRecord &record,
                                       std::string_view field)
{
    unsigned value_mode = record.flags & PF_VALUE;
    unsigned default_mode = record.flags & PF_DEFAULT;
    switch (keyword_of(field)) {
    case KEY_NEGATABLE:
        if (record.flags & PF_NEGATABLE)
            return report(run, DIAG_COUNTED, MSG_REPEATED_NEGATABLE, run.line);
        record.flags |= PF_NEGATABLE;
        return LN_GO_ON;
    case KEY_DEFAULT: {
        if (default_mode != DEFAULT_NONE)
            return report(run, DIAG_COUNTED, MSG_REPEATED_DEFAULT, run.line);
        if (field.find('=') == std::string_view::npos) {
            set_mode(record, PF_DEFAULT, DEFAULT_ON);
            return LN_GO_ON;
        }
        // The same clash is caught under KEY_REQUIRED when the default text comes first; a default
        // without '=' goes with a required value in either order.
        if (value_mode == VALUE_REQUIRED)
            return report(run, DIAG_COUNTED, MSG_REQUIRED_NO_DEFAULT, run.line);
        KeywordResult result = read_keyword_string(field, record.default_text, DEFAULT_LIMIT);
        if (result != KW_OK)
            return report_keyword(run, result, false);
        // Set only once the text was read, so a failed read leaves the mode at DEFAULT_NONE.
        set_mode(record, PF_DEFAULT, DEFAULT_STRING);
        return LN_GO_ON;
    }
    case KEY_VALUE:
        // Refused after required too, so a required value never falls back to optional.
        if (value_mode != VALUE_NONE)
            return report(run, DIAG_COUNTED, MSG_REPEATED_VALUE, run.line);
        set_mode(record, PF_VALUE, VALUE_OPTIONAL);
        return LN_GO_ON;
    case KEY_REQUIRED:
        // Tested before the missing value, so a default text followed by required draws this
        // counted message and not the fatal one.
        if (default_mode == DEFAULT_STRING)
            return report(run, DIAG_COUNTED, MSG_REQUIRED_WITH_TEXT, run.line);
        if (value_mode == VALUE_NONE)
            return report(run, DIAG_FATAL, MSG_REQUIRED_NEEDS_VALUE, run.line);
        if (value_mode == VALUE_REQUIRED)
            return report(run, DIAG_COUNTED, MSG_REPEATED_REQUIRED, run.line);
        set_mode(record, PF_VALUE, VALUE_REQUIRED);
        return LN_GO_ON;
    case KEY_PROMPT:
        if (value_mode != VALUE_REQUIRED)
            return report(run, DIAG_COUNTED, MSG_PROMPT_ORDER, run.line);
        return report_keyword(run, read_keyword_string(field, record.prompt, PROMPT_LIMIT), true);
    case KEY_HELP:
        return apply_help_keyword(run, record, field);
    case KEY_NONE:
        break;
    }
    // Unlike a refused keyword, an unknown one lets the rest of the line be read.
    syntax_error(run, field);
    return LN_GO_ON;
}

// "/" line: a name of 1 to SWITCH_NAME_LIMIT characters (stored in the record's
// name field, without a NUL when it fills it), inside a function, prefixing
// no earlier name; then the keywords left to right.
LineResult compile_switch_line(CompileRun &run, LineFields &rest)
{
    FunctionBlock &block = run.block;
    std::string_view name;
    if (!next_field(rest, name) || name.size() > SWITCH_NAME_LIMIT)
        return report(run, DIAG_COUNTED, MSG_SWITCH_NAME_LENGTH, std::string(name).c_str(),
                      run.line);
    if (block.open_count == 0)
        return report(run, DIAG_FATAL, MSG_SWITCH_OUTSIDE, run.line);
    // Only the characters the name field can hold take part in the search for a conflict.
    size_t stored = std::min(name.size(), sizeof(LibraryRecord::name));
    if (const LibraryRecord *earlier = first_record_prefixed(block, name, stored))
        return report(run, DIAG_FATAL, MSG_CONFLICT, earlier->name, run.line);
    block.switches_seen = true;
    LibraryRecord *record = add_record(run, name);
    if (record == nullptr)
        return LN_FATAL;
    record->flags = PF_SWITCH;
    for (std::string_view field; next_field(rest, field);) {
        LineResult result = apply_switch_keyword(run, *record, field);
        // A refused keyword drops the rest of its line but not the run; the record stays with what
        // earlier keywords set.
        if (result != LN_GO_ON)
            return result == LN_FATAL ? LN_FATAL : LN_GO_ON;
    }
    return LN_GO_ON;
}
