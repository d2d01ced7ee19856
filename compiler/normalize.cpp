// normalize.cpp - source line normalization, fields and keyword strings.
#include "compiler.h"

#include <array>
#include <cstring>

// What each character does, one table per question, so that the loops
// below ask each with one load: whether the output moves on past it
// outside quotes (blanks are overwritten by what follows), whether it is a
// ";", whether it ends the run of ordinary characters (outside quotes NUL,
// "!" and the double quote; between them NUL and the double quote; in a
// read of the source, whose one line feed is its end, the line feed too),
// and what it is raised to outside quotes.
struct CharacterTables {
    std::array<unsigned char, 256> kept_outside, semicolon;
    std::array<unsigned char, 256> ends_outside, ends_inside;
    std::array<unsigned char, 256> read_ends_outside, read_ends_inside;
    std::array<char, 256> raised;
};
static constexpr CharacterTables characters = [] {
    CharacterTables tables{};
    tables.kept_outside.fill(1);
    for (char blank : {'\n', '\r', ' ', '\t'})
        tables.kept_outside[static_cast<unsigned char>(blank)] = 0;
    for (char end : {'\0', '!', '"'})
        tables.ends_outside[static_cast<unsigned char>(end)] = 1;
    for (char end : {'\0', '"'})
        tables.ends_inside[static_cast<unsigned char>(end)] = 1;
    tables.read_ends_outside = tables.ends_outside;
    tables.read_ends_inside = tables.ends_inside;
    tables.read_ends_outside[static_cast<unsigned char>('\n')] = 1;
    tables.read_ends_inside[static_cast<unsigned char>('\n')] = 1;
    tables.semicolon[static_cast<unsigned char>(';')] = 1;
    for (size_t c = 0; c < tables.raised.size(); ++c)
        tables.raised[c] = fold_letter(static_cast<char>(c));
    return tables;
}();

void normalize_line(char *line)
{
    normalize_into(line, line);
}

// Drop blanks and a "!" comment outside quotes, raise a-z outside quotes;
// text between double quotes passes untouched. Every character is written
// and the output moves on only past those kept, and the place of every ";"
// kept, quoted or not, is written to semicolons (when record is set) with
// the count moved on only past a ";": blanks, letters and ";" take no
// branch of their own, and a run ends only at a quote, a comment or the
// end (with read set, a line feed is an end too). semicolons has room for
// one place more than the line has characters. stop is left where the
// input ended: its NUL, its line feed, or the "!" of its comment.
template <bool record, bool read>
static size_t normalize_core(char *out, const char *in, unsigned char *semicolons, size_t &count,
                             const char *&stop)
{
    const CharacterTables &t = characters;
    const std::array<unsigned char, 256> &ends_outside = read ? t.read_ends_outside : t.ends_outside;
    const std::array<unsigned char, 256> &ends_inside = read ? t.read_ends_inside : t.ends_inside;
    size_t at = 0, found = 0;
    for (;;) {
        unsigned char c;
        while (!ends_outside[c = static_cast<unsigned char>(*in)]) {
            out[at] = t.raised[c];
            if constexpr (record) {
                semicolons[found] = static_cast<unsigned char>(at);
                found += t.semicolon[c];
            }
            at += t.kept_outside[c];
            ++in;
        }
        if (c != '"')
            break;                              // the end, or a comment
        out[at++] = *in++;                      // a quoted stretch, as written,
        while (!ends_inside[c = static_cast<unsigned char>(*in)]) {
            out[at] = static_cast<char>(c);     // to its closing quote or the end
            if constexpr (record) {
                semicolons[found] = static_cast<unsigned char>(at);
                found += t.semicolon[c];
            }
            ++at;
            ++in;
        }
        if (c != '"')
            break;
        out[at++] = *in++;
    }
    out[at] = '\0';
    count = found;
    stop = in;
    return at;
}

size_t normalize_into(char *out, const char *in)
{
    size_t none;
    const char *stop;
    return normalize_core<false, false>(out, in, nullptr, none, stop);
}

const char *normalize_read(NormalizedLine &line, const char *read)
{
    const char *stop;
    line.length = normalize_core<true, true>(line.text, read, line.semicolons,
                                             line.semicolon_count, stop);
    return stop;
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
    case 'H':   // HELPFUL is no keyword
        return field == "HELP" || field.starts_with("HELP=") ? KEY_HELP : KEY_NONE;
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
