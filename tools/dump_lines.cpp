// dump_lines.cpp - the source line of each record of a block, and the
// comment on each switch line from the runtime's spelling analysis.
#include "dump_lines.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "spelling.h"
#include <voskar/params.h>

// The compiler reads a line of at most 131 characters as one line.
static const size_t LINE_LIMIT = 131;

// A source line being built; tracks whether a double quote is open, since
// the compiler keeps blanks and letter case only inside quotes.
struct SourceLine {
    std::string text;
    bool quoted = false;
    void add(std::string_view piece)
    {
        for (char c : piece)
            quoted ^= c == '"';
        text += piece;
    }
};

// Whether text survives normalization outside quotes unchanged.
static bool plain_text(std::string_view text)
{
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '!' || (c >= 'a' && c <= 'z'))
            return false;
    return true;
}

// ;KEY="text" - at the limit the closing quote must go, since it counts;
// close false leaves it off as well. Inside an open quote, ;KEY"="text
// closes it first, unless the text passes unquoted.
static void add_text(SourceLine &line, const char *key, std::string_view text, size_t limit,
                     bool close = true)
{
    bool requote = line.quoted && !plain_text(text);
    line.add(std::string(";") + key + (requote ? "\"=\"" : "=\""));
    line.add(text);
    if (close && text.size() < limit)
        line.add("\"");
}

static std::string field(const char *bytes, size_t size)
{
    return std::string(bytes, strnlen(bytes, size));
}

// tight: the shortest form, for a line that is too long otherwise - a
// default text followed by a prompt loses its closing quote too.
static SourceLine record_line(const LibraryRecord &r, bool tight)
{
    SourceLine line;
    std::string prompt = field(r.prompt, sizeof r.prompt);
    std::string default_text = field(r.default_text, sizeof r.default_text);
    unsigned value_mode = r.flags & PF_VALUE, default_mode = r.flags & PF_DEFAULT;
    bool last_is_text = false;
    if (!(r.flags & PF_SWITCH)) {
        line.add("$" + field(r.name, sizeof r.name));
        if (default_mode == DEFAULT_STRING)
            add_text(line, "DEFAULT", default_text, 80, !tight), last_is_text = true;
        if (r.flags & PF_REQUIRED)
            line.add(";REQUIRED"), last_is_text = false;
    } else {
        line.add("/" + field(r.name, sizeof r.name));
        if (r.flags & PF_NEGATABLE)
            line.add(";NEGATABLE");
        if (value_mode != VALUE_NONE)
            line.add(";VALUE");
        if (value_mode == VALUE_REQUIRED)
            line.add(";REQUIRED");
        if (default_mode == DEFAULT_ON)
            line.add(";DEFAULT");
        if (default_mode == DEFAULT_STRING)
            add_text(line, "DEFAULT", default_text, 80), last_is_text = true;
    }
    if (prompt != "~")
        add_text(line, "PROMPT", prompt, 50), last_is_text = true;
    // A last text may end the line without its closing quote.
    if (line.text.size() > LINE_LIMIT && last_is_text && line.text.back() == '"' &&
        line.text[line.text.size() - 2] != '"') {
        line.text.pop_back();
        line.quoted = !line.quoted;
    }
    return line;
}

// What no source line can give: flags the compiler never writes.
static bool expressible(const LibraryRecord &r)
{
    if (r.flags & PF_SWITCH)
        return !(r.flags & PF_REQUIRED) && (r.flags & PF_VALUE) != PF_VALUE &&
               (r.flags & PF_DEFAULT) != PF_DEFAULT;
    return (r.flags & (PF_NEGATABLE | PF_VALUE)) == 0 &&
           ((r.flags & PF_DEFAULT) == DEFAULT_NONE || (r.flags & PF_DEFAULT) == DEFAULT_STRING);
}

// Why no typed name selects a switch in its plain form.
static std::string never_selected(const voskar::SwitchSpelling &s, const std::string &name)
{
    switch (s.kind) {
    case voskar::SPELL_EMPTY:
        return "its name is empty";
    case voskar::SPELL_AMBIGUOUS:
        return "every abbreviation of it also abbreviates " +
               (s.rival != nullptr ? field(s.rival->name, sizeof s.rival->name)
                                   : std::string("another switch"));
    case voskar::SPELL_SEPARATOR:
        return "its name holds \"/\" or \"=\" where it becomes unambiguous";
    case voskar::SPELL_NO_ALONE:
        return "a typed NO alone is an invalid switch";
    case voskar::SPELL_NEGATION:
    case voskar::SPELL_SELECTED:
        break;
    }
    return "a typed " + name + " is the negation of " + name.substr(2);
}

// The "! ..." comment that tells a definition's author what users can type.
static std::string switch_comment(const voskar::SwitchSpelling &s)
{
    std::string name = field(s.record->name, sizeof s.record->name);
    std::string text = "! ";
    if (s.kind == voskar::SPELL_SELECTED)
        text += "/" + name.substr(0, s.shortest) + " selects it";
    else
        text += "never selected: " + never_selected(s, name);
    if (s.negated_longest > 0)
        text += ", /NO" + name.substr(0, s.shortest) + " negates it";
    return text;
}

// The block's records as a CommandDef (flags and names: what matching
// reads), for the spelling analysis; records holds them.
static CommandDef definition_of(const voskar::LibraryBlock &block, std::vector<ParamDef> &records)
{
    records.assign(block.count, ParamDef{});
    for (uint32_t i = 0; i < block.count; ++i) {
        records[i].flags = block.records[i].flags;
        std::memcpy(records[i].name, block.records[i].name, sizeof records[i].name);
        records[i].next = i + 1 < block.count ? &records[i + 1] : nullptr;
    }
    return {static_cast<int16_t>(block.count), block.count > 0 ? records.data() : nullptr};
}

std::vector<std::string> function_lines(const voskar::LibraryBlock &block,
                                        std::vector<size_t> *record_at)
{
    std::vector<std::string> lines;
    lines.push_back(":" + field(block.name, sizeof block.name));
    std::vector<ParamDef> records;
    CommandDef command = definition_of(block, records);
    std::vector<voskar::SwitchSpelling> spellings(voskar::count_switches(&command));
    if (!voskar::analyse_spellings(&command, spellings.data()))
        throw std::bad_alloc();
    size_t switch_index = 0;
    if (record_at != nullptr)
        record_at->clear();
    for (uint32_t i = 0; i < block.count; ++i) {
        const LibraryRecord &r = block.records[i];
        if (!expressible(r)) {
            char comment[80];
            std::snprintf(comment, sizeof comment,
                          "! flags 0x%04X of the next record cannot be written as source", r.flags);
            lines.push_back(comment);
        }
        SourceLine line = record_line(r, false);
        if (line.text.size() > LINE_LIMIT)
            line = record_line(r, true);
        if (r.flags & PF_SWITCH) {
            std::string comment = switch_comment(spellings[switch_index++]);
            if (line.quoted || line.text.size() + 2 + comment.size() > LINE_LIMIT)
                lines.push_back(comment);       // a comment inside quotes is text
            else
                line.text += "  " + comment;
        }
        if (record_at != nullptr)
            record_at->push_back(lines.size());
        lines.push_back(std::move(line.text));
    }
    lines.push_back(":(END)");
    return lines;
}
