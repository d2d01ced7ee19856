// normalize.cpp - source line normalization, fields and keyword strings.
#include "compiler.h"

#include <array>
#include <cstring>

// The characters that stay as they are outside quotes: all but NUL, the
// four blanks, the double quote, "!" and the letters that fold_letter raises.
static constexpr std::array<bool, 256> unchanged_outside = [] {
    std::array<bool, 256> table{};
    for (size_t c = 1; c < table.size(); ++c)
        table[c] = fold_letter(static_cast<char>(c)) == static_cast<char>(c);
    for (char role : {'\n', '\r', ' ', '\t', '"', '!'})
        table[static_cast<unsigned char>(role)] = false;
    return table;
}();

// Keep the characters from from to end: they move to out unless already there.
static char *keep(char *out, const char *from, const char *end)
{
    if (out == from)
        return out + (end - from);
    while (from < end)
        *out++ = *from++;
    return out;
}

// Drop blanks and a "!" comment outside quotes, raise a-z outside quotes;
// text between double quotes passes untouched. The line is rewritten in
// place, characters moving only once something before them was dropped.
void normalize_line(char *line)
{
    char *out = line;                           // the normalized text ends here
    const char *in = line;
    for (;;) {
        const char *run = in;
        while (unchanged_outside[static_cast<unsigned char>(*in)])
            ++in;
        out = keep(out, run, in);
        char c = *in++;
        if (c == '\0' || c == '!')
            break;
        if (c == '"') {                         // a quoted stretch, as written,
            const char *quote = in - 1;         // to its closing quote or the end
            while (*in != '\0' && *in != '"')
                ++in;
            if (*in == '"')
                ++in;
            out = keep(out, quote, in);
        } else if (fold_letter(c) != c) {
            *out++ = fold_letter(c);
        }                                       // else a blank, dropped
    }
    *out = '\0';
}

std::vector<std::string_view> split_fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (std::string_view field; next_field(text, field);)
        fields.push_back(field);
    return fields;
}

// REQUIRED, NEGATABLE and VALUE stand alone; PROMPT and DEFAULT by their
// start. No two keywords begin with the same letter.
Keyword keyword_of(std::string_view field)
{
    switch (field.empty() ? '\0' : field[0]) {
    case 'R':
        return field == "REQUIRED" ? KEY_REQUIRED : KEY_NONE;
    case 'N':
        return field == "NEGATABLE" ? KEY_NEGATABLE : KEY_NONE;
    case 'V':
        return field == "VALUE" ? KEY_VALUE : KEY_NONE;
    case 'P':
        return field.starts_with("PROMPT") ? KEY_PROMPT : KEY_NONE;
    case 'D':
        return field.starts_with("DEFAULT") ? KEY_DEFAULT : KEY_NONE;
    default:
        return KEY_NONE;
    }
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
    size_t length = 0;
    for (; length < source.size() && source[length] != stop; ++length)
        destination[length] = source[length];
    destination[length] = '\0';
}
