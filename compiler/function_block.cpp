// function_block.cpp - function headers and parameter lines.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "compiler.h"
#include "diagnostics.h"

LibraryRecord *add_record(CompileRun &run, std::string_view name)
{
    FunctionBlock &block = run.block;
    if (block.record_count >= VSL_MAX_RECORDS) {
        report(run, DIAG_FATAL, MSG_TOO_MANY, run.line);
        return nullptr;
    }
    static const LibraryRecord blank = {0, {}, {'~'}, {'~'}};  // no prompt, no default
    static_assert(VSL_MAX_RECORDS < 256, "a record's slot plus one fits a link");
    const unsigned char first = static_cast<unsigned char>(name[0]);
    const int slot = block.record_count++;
    const unsigned char link = static_cast<unsigned char>(slot + 1);
    block.next_with[slot] = 0;
    if (block.last_with[first] != 0)
        block.next_with[block.last_with[first] - 1] = link;
    else
        block.first_with[first] = link;
    block.last_with[first] = link;
    LibraryRecord *record = &block.records[slot];
    *record = blank;
    std::memcpy(record->name, name.data(), std::min(name.size(), sizeof record->name));
    return record;
}

const LibraryRecord *first_record_prefixed(const FunctionBlock &block, std::string_view name,
                                           size_t stored)
{
    for (unsigned link = block.first_with[static_cast<unsigned char>(name[0])]; link != 0;
         link = block.next_with[link - 1]) {
        const LibraryRecord &record = block.records[link - 1];
        if (std::memcmp(record.name, name.data(), stored) == 0)
            return &record;
    }
    return nullptr;
}

// A new function's block: no records, none chained.
static void start_records(FunctionBlock &block)
{
    for (int i = 0; i < block.record_count; ++i) {
        const unsigned char first = static_cast<unsigned char>(block.records[i].name[0]);
        block.first_with[first] = block.last_with[first] = 0;
    }
    block.record_count = 0;
}

// Turns the outcome of read_keyword_string into a counted message, with prompt choosing between
// the PROMPT and DEFAULT wording; KW_OK reports nothing and lets the line go on.
LineResult report_keyword(CompileRun &run, KeywordResult result, bool prompt)
{
    switch (result) {
    case KW_OK:
        break;
    case KW_NO_EQUALS:
        return report(run, DIAG_COUNTED, prompt ? MSG_PROMPT_NO_EQUALS : MSG_DEFAULT_NO_EQUALS,
                      run.line);
    case KW_NO_QUOTE:
        return report(run, DIAG_COUNTED, prompt ? MSG_PROMPT_NO_QUOTE : MSG_DEFAULT_NO_QUOTE,
                      run.line);
    case KW_BAD_LENGTH:
        return report(run, DIAG_COUNTED, prompt ? MSG_PROMPT_LENGTH : MSG_DEFAULT_LENGTH,
                      run.line);
    }
    return LN_GO_ON;
}

// The view need not end in a null, so it is copied into a string for %s. The error is counted, but
// the caller decides whether the line goes on.
void syntax_error(CompileRun &run, std::string_view text)
{
    report(run, DIAG_COUNTED, MSG_SYNTAX, std::string(text).c_str(), run.line);
}

// ":" line: write the open function, then "(END)" closes it or the text
// names a new one of 1 to 8 characters.
LineResult compile_header_line(CompileRun &run, std::string_view text)
{
    FunctionBlock &block = run.block;
    if (block.open_count != 0)
        write_open_function(run);
    if (text == "(END)") {
        LineResult result = LN_GO_ON;
        if (block.open_count == 0)
            result = report(run, DIAG_PLAIN, MSG_END_OUTSIDE);
        block.open_count = 0;
        return result;
    }
    if (text.empty() || text.size() >= sizeof block.name)
        return report(run, DIAG_FATAL, MSG_BAD_FUNCTION_NAME, run.line);
    std::memset(block.name, 0, sizeof block.name);
    std::memcpy(block.name, text.data(), text.size());
    ++block.open_count;
    block.switches_seen = false;
    block.error_count = 0;
    start_records(block);
    block.descriptions.clear();
    block.record_help.clear();
    return LN_GO_ON;
}

// Apply one parameter keyword; LN_REFUSED when a refused keyword ends the line.
static LineResult apply_parameter_keyword(CompileRun &run, LibraryRecord &record,
                                          std::string_view field)
{
    switch (keyword_of(field)) {
    case KEY_REQUIRED:
        if (record.default_text[0] != '~')
            return report(run, DIAG_COUNTED, MSG_REQUIRED_DEFAULT, run.line);
        if (record.flags & PF_REQUIRED)
            return report(run, DIAG_COUNTED, MSG_REPEATED_REQUIRED, run.line);
        record.flags |= PF_REQUIRED;
        return LN_GO_ON;
    case KEY_PROMPT:
        if (!(record.flags & PF_REQUIRED))
            return report(run, DIAG_COUNTED, MSG_PROMPT_ORDER, run.line);
        return report_keyword(run, read_keyword_string(field, record.prompt, PROMPT_LIMIT), true);
    case KEY_HELP:
        return apply_help_keyword(run, record, field);
    case KEY_DEFAULT: {
        if ((record.flags & PF_REQUIRED) || record.default_text[0] != '~')
            return report(run, DIAG_COUNTED, MSG_PARAM_DEFAULT, run.line);
        KeywordResult result = read_keyword_string(field, record.default_text, DEFAULT_LIMIT);
        if (result != KW_OK)
            return report_keyword(run, result, false);
        record.flags = static_cast<uint16_t>((record.flags & ~PF_DEFAULT) | DEFAULT_STRING);
        return LN_GO_ON;
    }
    default:
        syntax_error(run, field);
        return LN_GO_ON;
    }
}

// The parameter name "P<number>" (number in decimal, without leading zeros)
// into name; returns its length.
static size_t parameter_name(int number, char *name)
{
    char digits[12];
    size_t count = 0;
    // Digits come out lowest first and are reversed below: 12 is stored as '2', '1' and becomes
    // "P12", length 3. No terminating null is written.
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    name[0] = 'P';
    for (size_t i = 0; i < count; ++i)
        name[1 + i] = digits[count - 1 - i];
    return count + 1;
}

// "$" line: the name must be the next "P<n>", inside a function, before
// any switch; then the keywords left to right.
LineResult compile_parameter_line(CompileRun &run, LineFields &rest)
{
    FunctionBlock &block = run.block;
    std::string_view token;
    char expected[VSL_RECORD_NAME_SIZE];
    // The number follows from the records already held: with two in the table, only "P3" is
    // accepted.
    std::string_view name(expected, parameter_name(block.record_count + 1, expected));
    // The line is normalized: its letters outside quotes are raised already.
    if (!next_field(rest, token) || token != name)
        return report(run, DIAG_FATAL, MSG_PARAM_NAME, run.line);
    if (block.open_count == 0)
        return report(run, DIAG_FATAL, MSG_PARAM_OUTSIDE, run.line);
    if (block.switches_seen)
        return report(run, DIAG_FATAL, MSG_PARAM_AFTER_SWITCH, run.line);
    LibraryRecord *record = add_record(run, name);
    if (record == nullptr)
        return LN_FATAL;
    // A refused keyword drops the rest of the line but not the run; the record stays in the table
    // and the error is already counted.
    for (std::string_view field; next_field(rest, field);)
        if (apply_parameter_keyword(run, *record, field) != LN_GO_ON)
            break;
    return LN_GO_ON;
}
