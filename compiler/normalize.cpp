// normalize.cpp - source line normalization, fields and keyword strings.
#include "compiler.h"

#include <array>
#include <cstring>

// What a character outside quotes does: it is dropped (a blank), kept
// (raised where it is a letter a-z), separates fields (";", kept too), or
// ends the run of ordinary characters (NUL, "!" and the double quote). The
// first two are how far the output moves on.
enum OutsideRole : unsigned char { DROPPED = 0, KEPT = 1, SEMICOLON, ENDS_RUN };
static constexpr std::array<OutsideRole, 256> outside_role = [] {
    std::array<OutsideRole, 256> table{};
    table.fill(KEPT);
    for (char blank : {'\n', '\r', ' ', '\t'})
        table[static_cast<unsigned char>(blank)] = DROPPED;
    for (char end : {'\0', '!', '"'})
        table[static_cast<unsigned char>(end)] = ENDS_RUN;
    table[static_cast<unsigned char>(';')] = SEMICOLON;
    return table;
}();
static constexpr std::array<char, 256> raised = [] {
    std::array<char, 256> table{};
    for (size_t c = 0; c < table.size(); ++c)
        table[c] = fold_letter(static_cast<char>(c));
    return table;
}();

void normalize_line(char *line)
{
    normalize_into(line, line);
}

// Drop blanks and a "!" comment outside quotes, raise a-z outside quotes;
// text between double quotes passes untouched. Outside quotes every
// character is written and the output moves on only for those kept, so
// blanks and letters take no branch of their own. Every ";" kept, quoted or
// not, is told to semicolon with its place in the output.
template <typename Semicolon>
static size_t normalize_core(char *out, const char *in, Semicolon semicolon)
{
    char *start = out;
    for (;;) {
        OutsideRole role;
        while ((role = outside_role[static_cast<unsigned char>(*in)]) <= KEPT) {
            *out = raised[static_cast<unsigned char>(*in)];
            out += role;
            ++in;
        }
        if (role == SEMICOLON) {
            semicolon(static_cast<size_t>(out - start));
            *out++ = *in++;
            continue;
        }
        if (*in != '"')
            break;                              // the end, or a comment
        *out++ = *in++;                         // a quoted stretch, as written,
        while (*in != '\0' && *in != '"') {    // to its closing quote or the end
            if (*in == ';')
                semicolon(static_cast<size_t>(out - start));
            *out++ = *in++;
        }
        if (*in == '\0')
            break;
        *out++ = *in++;
    }
    *out = '\0';
    return static_cast<size_t>(out - start);
}

size_t normalize_into(char *out, const char *in)
{
    return normalize_core(out, in, [](size_t) {});
}

void normalize_read(NormalizedLine &line, const char *read)
{
    size_t count = 0;
    line.length = normalize_core(line.text, read, [&line, &count](size_t place) {
        line.semicolons[count++] = static_cast<unsigned char>(place);
    });
    line.semicolon_count = count;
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
    size_t length = source.find(stop);
    if (length == std::string_view::npos)
        length = source.size();
    std::memcpy(destination, source.data(), length);
    destination[length] = '\0';
}
