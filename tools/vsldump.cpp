// vsldump - prints a library file as definition source that compiles back
// to the same blocks: vsldump LIBRARY
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "abbreviation.h"
#include "library_reader.h"
#include <voskar/params.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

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

// A checked block, held in no more room than its records take.
struct Function {
    std::string name;
    std::vector<LibraryRecord> records;
};

static void print_function(const Function &function)
{
    std::printf(":%s\n", function.name.c_str());
    std::vector<std::string> switches;
    for (const LibraryRecord &r : function.records)
        if (r.flags & PF_SWITCH)
            switches.push_back(field(r.name, sizeof r.name));
    size_t switch_index = 0;
    for (const LibraryRecord &r : function.records) {
        if (!expressible(r))
            std::printf("! flags 0x%04X of the next record cannot be written as source\n", r.flags);
        SourceLine line = record_line(r, false);
        if (line.text.size() > LINE_LIMIT)
            line = record_line(r, true);
        if (r.flags & PF_SWITCH) {
            std::string comment = abbreviation_comment(
                shortest_abbreviation(switches, switch_index++, r.flags & PF_NEGATABLE));
            if (line.quoted || line.text.size() + 2 + comment.size() > LINE_LIMIT)
                std::printf("%s\n", comment.c_str());   // a comment inside quotes is text
            else
                line.text += "  " + comment;
        }
        std::fwrite(line.text.data(), 1, line.text.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::printf(":(END)\n");
}

int main(int argc, char **argv)
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);       // LF alone, so the dump compiles back the same
#endif
    if (argc != 2) {
        std::fputs("usage: vsldump LIBRARY\n", stdout);
        vsk_fatal_exit();
    }
    FILE *file = voskar::vsl_open(argv[1]);
    static voskar::LibraryBlock block;
    std::vector<Function> functions;            // all of it is checked before printing
    while (voskar::vsl_next_block(file, argv[1], &block))
        functions.push_back({block.name, {block.records, block.records + block.count}});
    std::fclose(file);
    for (size_t i = 0; i < functions.size(); ++i) {
        if (i > 0)
            std::fputc('\n', stdout);
        print_function(functions[i]);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("vsldump: cannot write standard output\n", stderr);
        return 1;                               // output lost: never report success
    }
    return 0;
}
