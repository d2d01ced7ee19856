// normalize.cpp - source line normalization, fields and keyword strings.
#include "compiler.h"

#include <cstring>

// Drop blanks and a "!" comment outside quotes, raise a-z outside quotes;
// text between double quotes passes untouched.
void normalize_line(char *line)
{
    bool quoted = false;
    char *out = line;
    for (const char *in = line; *in; ++in) {
        char c = *in;
        if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r'))
            continue;
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '!')
            break;
        else if (!quoted)
            c = fold_letter(c);
        *out++ = c;
    }
    *out = '\0';
}

// Every ";" separates, quoted or not; no field is empty.
std::vector<std::string_view> split_fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        size_t end = text.find(';');
        std::string_view field = text.substr(0, end);
        if (!field.empty())
            fields.push_back(field);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return fields;
}

// REQUIRED, NEGATABLE and VALUE stand alone; PROMPT and DEFAULT by their start.
Keyword keyword_of(std::string_view field)
{
    if (field == "REQUIRED")
        return KEY_REQUIRED;
    if (field == "NEGATABLE")
        return KEY_NEGATABLE;
    if (field == "VALUE")
        return KEY_VALUE;
    if (field.starts_with("PROMPT"))
        return KEY_PROMPT;
    if (field.starts_with("DEFAULT"))
        return KEY_DEFAULT;
    return KEY_NONE;
}

// The quoted text after the first "=": its length, counted to the end of the
// field, must be 1 to limit; the copy ends at the closing quote. A text that
// replaces an older one leaves no byte of it behind.
KeywordResult read_keyword_string(std::string_view field, char *destination, size_t limit)
{
    size_t equals = field.find('=');
    if (equals == std::string_view::npos)
        return KW_NO_EQUALS;
    if (equals + 1 >= field.size() || field[equals + 1] != '"')
        return KW_NO_QUOTE;
    std::string_view text = field.substr(equals + 2);
    if (text.empty() || text.size() > limit)
        return KW_BAD_LENGTH;
    std::memset(destination, 0, limit + 1);
    copy_until(destination, text, '"');
    return KW_OK;
}

// Copy source up to the first stop character, then a NUL.
void copy_until(char *destination, std::string_view source, char stop)
{
    size_t length = std::min(source.find(stop), source.size());
    std::memcpy(destination, source.data(), length);
    destination[length] = '\0';
}
