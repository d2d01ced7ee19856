// help_text.cpp - help texts: the HELP keyword of parameter and switch
// lines, and description lines; both become records of the help block.
#include <cstring>

#include "compiler.h"
#include "diagnostics.h"

// A help block's record: the help flags, the name field given (all zero for
// a description line), no prompt, the text as its default_text.
static LibraryRecord help_record(const char *name_field, std::string_view text)
{
    LibraryRecord record = {VSL_HELP_FLAGS, {}, {'~'}, {}};
    if (name_field != nullptr)
        std::memcpy(record.name, name_field, sizeof record.name);
    std::memcpy(record.default_text, text.data(), text.size());
    return record;
}

// The counted message when the function already holds as many help texts
// as its help block can.
static bool too_many_help_texts(CompileRun &run)
{
    const FunctionBlock &block = run.block;
    if (block.descriptions.size() + block.record_help.size() < VSL_MAX_RECORDS)
        return false;
    report(run, DIAG_COUNTED, MSG_TOO_MANY_HELP, run.line);
    return true;
}

LineResult apply_help_keyword(CompileRun &run, const LibraryRecord &record,
                              std::string_view field)
{
    char text[DEFAULT_LIMIT + 1] = {};
    switch (read_keyword_string(field, text, DEFAULT_LIMIT)) {
    case KW_OK:
        break;
    case KW_NO_EQUALS:
        return report(run, DIAG_COUNTED, MSG_HELP_NO_EQUALS, run.line);
    case KW_NO_QUOTE:
        return report(run, DIAG_COUNTED, MSG_HELP_NO_QUOTE, run.line);
    case KW_BAD_LENGTH:
        return report(run, DIAG_COUNTED, MSG_HELP_LENGTH, run.line);
    }
    if (text[0] == '\0')        // HELP="": a help text says something
        return report(run, DIAG_COUNTED, MSG_HELP_LENGTH, run.line);
    std::vector<LibraryRecord> &help = run.block.record_help;
    LibraryRecord given = help_record(record.name, text);
    // Only the record's own line gives it a text, so a text it has is the last.
    if (!help.empty() && std::memcmp(help.back().name, record.name, sizeof record.name) == 0) {
        help.back() = given;
        return LN_GO_ON;
    }
    if (too_many_help_texts(run))
        return LN_REFUSED;
    help.push_back(given);
    return LN_GO_ON;
}

// The text after the opening quote up to the next one, 1 to DEFAULT_LIMIT
// characters, inside a function; anything after the closing quote is the
// line's syntax error, the description kept.
LineResult compile_description_line(CompileRun &run, std::string_view text)
{
    FunctionBlock &block = run.block;
    if (block.open_count == 0)
        return report(run, DIAG_COUNTED, MSG_DESCRIPTION_OUTSIDE, run.line);
    size_t close = text.find('"', 1);
    if (close == std::string_view::npos)
        return report(run, DIAG_COUNTED, MSG_DESCRIPTION_OPEN, run.line);
    std::string_view description = text.substr(1, close - 1);
    if (description.empty() || description.size() > DEFAULT_LIMIT)
        return report(run, DIAG_COUNTED, MSG_DESCRIPTION_LENGTH, run.line);
    if (too_many_help_texts(run))
        return LN_REFUSED;
    block.descriptions.push_back(help_record(nullptr, description));
    if (close + 1 < text.size())
        syntax_error(run, text.substr(close + 1));
    return LN_GO_ON;
}
