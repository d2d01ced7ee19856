// dump_lines.cpp - the source line of each record of a block, and the
// comment on each switch line from the runtime's spelling analysis.
#include "dump_lines.h"

#include <cstring>
#include <new>
#include <string_view>

#include <voskar/params.h>

#include "compiler.h"
#include "spelling.h"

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
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '!' || fold_letter(c) != c)
            return false;
    return true;
}

// ;KEY="text" - at the limit the closing quote must go, since it counts;
// close false leaves it off as well. Inside an open quote, ;KEY"="text
// closes it first, unless the text passes unquoted.
static void add_text(SourceLine &line, std::string_view key, std::string_view text, size_t limit,
                     bool close = true)
{
    bool requote = line.quoted && !plain_text(text);
    line.add(";");
    line.add(key);
    line.add(requote ? "\"=\"" : "=\"");
    line.add(text);
    if (close && text.size() < limit)
        line.add("\"");
}

static std::string_view field(const char *bytes, size_t size)
{
    return std::string_view(bytes, strnlen(bytes, size));
}

// ;HELP="text" - closed unless the text is at its limit. HELP takes no
// characters between its name and its "=", so it cannot close a quote
// left open before it on a quote of its own: there its opening quote
// closes the open one and the text stands outside quotes (which only a
// plain text survives), with no closing quote after it. So it comes first,
// or last. close false leaves its closing quote off as well: the keywords
// after it are read within its quote, and a text after it closes it.
static void add_help(SourceLine &line, std::string_view help, bool close = true)
{
    bool after_open = line.quoted;
    line.add(";HELP=\"");
    line.add(help);
    if (close && !after_open && help.size() < VSL_DEFAULT_LIMIT)
        line.add("\"");
}

// Where a record's HELP goes on its line.
enum HelpPlace { HELP_FIRST, HELP_LAST };

// tight: the shortest form, for a line that is too long otherwise - a
// default text followed by a prompt loses its closing quote too. help,
// when not empty, is the record's help text, placed as place says.
static void record_line(const LibraryRecord &r, bool tight, std::string_view help, HelpPlace place,
                        SourceLine &line)
{
    line.text.clear();
    line.quoted = false;
    std::string_view prompt = field(r.prompt, sizeof r.prompt);
    std::string_view default_text = field(r.default_text, sizeof r.default_text);
    unsigned value_mode = r.flags & PF_VALUE, default_mode = r.flags & PF_DEFAULT;
    bool last_is_text = false;
    // Tight, a plain help text last may close the quote of a text left open.
    bool open_before_help = tight && place == HELP_LAST && !help.empty() && plain_text(help);
    if (!(r.flags & PF_SWITCH)) {
        line.add("$");
        line.add(field(r.name, sizeof r.name));
        if (!help.empty() && place == HELP_FIRST)
            add_help(line, help, !tight);
        if (default_mode == DEFAULT_STRING)
            add_text(line, "DEFAULT", default_text, VSL_DEFAULT_LIMIT, !tight), last_is_text = true;
        if (r.flags & PF_REQUIRED)
            line.add(";REQUIRED"), last_is_text = false;
    } else {
        line.add("/");
        line.add(field(r.name, sizeof r.name));
        if (!help.empty() && place == HELP_FIRST)
            add_help(line, help, !tight);
        if (r.flags & PF_NEGATABLE)
            line.add(";NEGATABLE");
        if (value_mode != VALUE_NONE)
            line.add(";VALUE");
        if (value_mode == VALUE_REQUIRED)
            line.add(";REQUIRED");
        if (default_mode == DEFAULT_ON)
            line.add(";DEFAULT");
        if (default_mode == DEFAULT_STRING)
            add_text(line, "DEFAULT", default_text, VSL_DEFAULT_LIMIT, !open_before_help),
                last_is_text = true;
    }
    if (prompt != "~")
        add_text(line, "PROMPT", prompt, VSL_PROMPT_LIMIT, !open_before_help), last_is_text = true;
    if (!help.empty() && place == HELP_LAST)
        add_help(line, help), last_is_text = true;
    // A last text may end the line without its closing quote.
    if (line.text.size() > LINE_LIMIT && last_is_text && line.text.back() == '"' &&
        line.text[line.text.size() - 2] != '"') {
        line.text.pop_back();
        line.quoted = !line.quoted;
    }
}

void add_never_selected(std::string &text, const SwitchSpelling &s,
                               std::string_view name)
{
    switch (s.kind) {
    case SPELL_EMPTY:
        text += "its name is empty";
        return;
    case SPELL_AMBIGUOUS:
        text += "every abbreviation of it also abbreviates ";
        text += s.rival != nullptr ? field(s.rival->name, sizeof s.rival->name) : "another switch";
        return;
    case SPELL_SEPARATOR:
        text += "its name holds \"/\" or \"=\" where it becomes unambiguous";
        return;
    case SPELL_NO_ALONE:
        text += "a typed NO alone is an invalid switch";
        return;
    case SPELL_NEGATION:
    case SPELL_SELECTED:
    case SPELL_EMPTY_TYPED:
        break;
    }
    text += "a typed ";
    text += name;
    text += " is the negation of ";
    text += name.substr(2);
}

// The "! ..." comment that tells a definition's author what users can type.
static void switch_comment(const SwitchSpelling &s, std::string &text)
{
    std::string_view name = field(s.record->name, sizeof s.record->name);
    text = "! ";
    if (s.kind == SPELL_SELECTED) {
        text += "/";
        text += name.substr(0, s.shortest);
        text += " selects it";
    } else if (s.kind == SPELL_EMPTY_TYPED) {
        text += "/=value selects it";           // the lone switch, by its value alone
    } else {
        text += "never selected: ";
        add_never_selected(text, s, name);
    }
    if (s.negated_longest > 0) {
        text += ", /NO";
        text += name.substr(0, s.shortest);
        text += " negates it";
    }
}

CommandDef definition_of(const LibraryBlock &block, ParamDef *records)
{
    for (uint32_t i = 0; i < block.count; ++i) {
        records[i] = ParamDef{};
        records[i].flags = block.records[i].flags;
        std::memcpy(records[i].name, block.records[i].name, sizeof records[i].name);
        records[i].next = i + 1 < block.count ? &records[i + 1] : nullptr;
    }
    return {static_cast<int16_t>(block.count), block.count > 0 ? records : nullptr};
}

// Append one line and its line feed.
static void add_line(FunctionText &out, std::string_view line)
{
    out.line_starts.push_back(out.text.size());
    out.text += line;
    out.text += '\n';
}

// The line of record r that compiles back within one read: its help text
// first or last, each in its full form before its tight one; the last
// tried where none fits.
static void fitting_line(const LibraryRecord &r, std::string_view help, SourceLine &line)
{
    for (HelpPlace place : {HELP_FIRST, HELP_LAST}) {
        for (bool tight : {false, true}) {
            record_line(r, tight, help, place, line);
            if (line.text.size() <= LINE_LIMIT)
                return;
        }
        if (help.empty())
            return;
    }
}

// The help texts of help (null: none) for the records of block: each
// record's text (empty: none), and the description lines in order.
static void help_texts(const LibraryBlock &block, const LibraryBlock *help,
                       std::vector<std::string_view> &texts,
                       std::vector<std::string_view> &descriptions)
{
    texts.assign(block.count, std::string_view());
    descriptions.clear();
    for (uint32_t i = 0; help != nullptr && i < help->count; ++i) {
        const LibraryRecord &h = help->records[i];
        std::string_view text = field(h.default_text, sizeof h.default_text);
        size_t k = vski_described_record(block.records, block.count, h.name);
        if (h.name[0] == '\0')
            descriptions.push_back(text);
        else if (k < block.count && texts[k].empty())
            texts[k] = text;
    }
}

void function_text(const LibraryBlock &block, const LibraryBlock *help, FunctionText &out)
{
    out.text.clear();
    out.line_starts.clear();
    out.record_at.clear();
    out.line_starts.push_back(0);
    out.text += ':';
    out.text += field(block.name, sizeof block.name);
    out.text += '\n';
    std::vector<std::string_view> texts, descriptions;
    help_texts(block, help, texts, descriptions);
    for (std::string_view description : descriptions) {
        std::string line = "\"";
        line += description;
        line += '"';
        add_line(out, line);
    }
    out.descriptions = descriptions.size();

    ParamDef records[VSL_MAX_RECORDS];
    CommandDef command = definition_of(block, records);
    SwitchSpelling spellings[VSL_MAX_RECORDS];
    if (!vski_analyse_spellings(&command, spellings))
        throw std::bad_alloc();
    size_t switch_index = 0;
    SourceLine line;
    std::string comment;
    for (uint32_t i = 0; i < block.count; ++i) {
        const LibraryRecord &r = block.records[i];
        fitting_line(r, texts[i], line);
        if (r.flags & PF_SWITCH) {
            switch_comment(spellings[switch_index++], comment);
            if (line.quoted || line.text.size() + 2 + comment.size() > LINE_LIMIT) {
                add_line(out, comment);         // a comment inside quotes is text
            } else {
                line.text += "  ";
                line.text += comment;
            }
        }
        out.record_at.push_back(out.line_starts.size());
        add_line(out, line.text);
    }
    add_line(out, ":(END)");
}
