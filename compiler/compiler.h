// compiler.h - what the parts of the definition compiler share: its limits,
// its run state and the routines that compile lines into a library.
#ifndef VOSKAR_COMPILER_H
#define VOSKAR_COMPILER_H

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <voskar/library_file.h>
#include <voskar/params.h>

#include "letter_case.h"

// Limits of the source text. One read of the source takes at most
// LINE_LIMIT characters, its line feed included; the buffer adds the NUL.
inline constexpr size_t LINE_LIMIT = 131;
inline constexpr size_t LINE_BUFFER = LINE_LIMIT + 1;
// A switch name passes the length test with one character more than its
// record field holds; such a name is stored without its NUL.
inline constexpr size_t SWITCH_NAME_LIMIT = VSL_RECORD_NAME_SIZE + 1;
// The longest prompt and default texts, as the record's fields hold them.
inline constexpr size_t PROMPT_LIMIT = VSL_PROMPT_LIMIT;
inline constexpr size_t DEFAULT_LIMIT = VSL_DEFAULT_LIMIT;

// The toolkit's one letter fold (a-z raised), shared with the runtime.
constexpr char fold_letter(char c)
{
    return VSKI_FOLD_LETTER(c);
}

// The state of one compilation: the function being compiled, which owns
// its records until its block is written.
struct FunctionBlock {
    long open_count = 0;                        // 0 while no function is open
    char name[VSL_NAME_SIZE] = {};              // open function, or last one opened
    LibraryRecord records[VSL_MAX_RECORDS];     // slots 0 to record_count - 1 in use
    // The records chained by their names' first characters, each link a
    // slot plus one (0: none): the first and the last record whose name
    // begins with a character, and after each record the next one so.
    unsigned char first_with[256] = {}, last_with[256] = {};
    unsigned char next_with[VSL_MAX_RECORDS] = {};
    int record_count = 0;                       // records since the last header
    long error_count = 0;                       // counted errors since the last header
    bool switches_seen = false;                 // no more parameter lines
    // The help block's records: the description lines in source order, and
    // the records' HELP texts in record order; at most a block's records
    // together (VSL_MAX_RECORDS).
    std::vector<LibraryRecord> descriptions;
    std::vector<LibraryRecord> record_help;
};

// Where the library's bytes go: a file, an in-memory buffer, or nowhere
// (both null: /NOOUTPUT). Write failures of the file show in its ferror.
struct LibraryOutput {
    FILE *file = nullptr;
    std::string *bytes = nullptr;
};

// How a diagnostic weighs: printed only, counted in the function's
// error_count, or fatal (the compilation stops after it).
enum DiagnosticWeight { DIAG_PLAIN, DIAG_COUNTED, DIAG_FATAL };

// Where diagnostics go: printed to standard output, or (silent) only
// counted, with the first one's text and line kept.
struct Diagnostics {
    bool silent = false;
    long counted = 0;           // counted errors of the whole run
    bool fatal = false;         // a fatal diagnostic was reported
    bool any = false;           // any diagnostic was reported
    std::string first;          // silent: the text of the first diagnostic
    long first_line = 0;        // silent: the line number when it was reported
};

// One run of the compiler over one source.
struct CompileRun {
    FunctionBlock block;
    long line = 0;              // number of the line being compiled; never wraps
    LibraryOutput library;
    Diagnostics diagnostics;
    FILE *listing = nullptr;    // listing and summaries (/VERBOSE), or none
};

// What a line or keyword handler tells its caller: go on; refused with a
// counted message (a keyword so refused ends its line); or fatal: the run
// stops, and nothing more is compiled or written for the open function.
enum LineResult { LN_GO_ON, LN_REFUSED, LN_FATAL };

// The one door for every diagnostic: prints format with its arguments to
// standard output (or, silent, keeps the first text); a counted one adds one
// to the function's error_count and the run's count, a fatal one marks the
// run. Returns LN_GO_ON, LN_REFUSED or LN_FATAL for the three weights.
[[gnu::format(printf, 3, 4)]] LineResult report(CompileRun &run, DiagnosticWeight weight,
                                                const char *format, ...);

// File names (file_name.cpp).
struct FileNameParts {
    std::string drive, directory, base, extension;
    bool has_base = false, has_extension = false;
};
FileNameParts split_file_name(const char *name);
std::string join_file_name(const FileNameParts &parts);

// Lines and fields (normalize.cpp).
enum KeywordResult { KW_OK, KW_NO_EQUALS, KW_NO_QUOTE, KW_BAD_LENGTH };
enum Keyword { KEY_NONE, KEY_REQUIRED, KEY_NEGATABLE, KEY_VALUE, KEY_PROMPT, KEY_DEFAULT, KEY_HELP };
void normalize_line(char *line);
// The same rules from in to out, which is either in itself or another buffer
// of as many bytes; in the latter the work runs faster, since no character
// is read where one was just written. Returns the length of the result.
size_t normalize_into(char *out, const char *in);

// One read of the source normalized, with the place of every ";" in it
// found by the same pass, so its fields need no second scan.
struct NormalizedLine {
    char text[LINE_BUFFER];
    size_t length = 0;
    unsigned char semicolons[LINE_BUFFER];      // places in text, ascending
    size_t semicolon_count = 0;
};
// Normalize a read of the source (at most LINE_LIMIT characters before a
// NUL) into line: its text ends at its first NUL or line feed. Returns
// where the pass stopped: that NUL or line feed, or the "!" of a comment.
const char *normalize_read(NormalizedLine &line, const char *read);

// The fields of a normalized line after its first character, each ended
// by a ";" or the end of the line; empty ones are passed over.
struct LineFields {
    const char *text;
    size_t length;
    const unsigned char *semicolons;
    size_t semicolon_count;
    size_t next_semicolon = 0;
    size_t start = 1;                           // where the next field begins
};
inline LineFields fields_of(const NormalizedLine &line)
{
    return LineFields{line.text, line.length, line.semicolons, line.semicolon_count, 0, 1};
}
// Take the next field; false when no field is left.
inline bool next_field(LineFields &fields, std::string_view &field)
{
    while (fields.start < fields.length) {
        size_t end = fields.next_semicolon < fields.semicolon_count
                         ? fields.semicolons[fields.next_semicolon++]
                         : fields.length;
        field = std::string_view(fields.text + fields.start, end - fields.start);
        fields.start = end + 1;
        if (!field.empty())
            return true;
    }
    return false;
}

// Take the next field of text, split at every ";" (none is empty) and
// remove it with its ";" from text; false when no field is left. Every ";"
// separates, quoted or not.
inline bool next_field(std::string_view &text, std::string_view &field)
{
    while (!text.empty()) {
        const char *start = text.data();
        const void *semicolon = std::memchr(start, ';', text.size());
        size_t length = semicolon == nullptr
                            ? text.size()
                            : static_cast<size_t>(static_cast<const char *>(semicolon) - start);
        field = std::string_view(start, length);
        text.remove_prefix(semicolon == nullptr ? length : length + 1);
        if (length != 0)
            return true;
    }
    return false;
}
// All the fields of text, in order.
std::vector<std::string_view> split_fields(std::string_view text);
Keyword keyword_of(std::string_view field);
KeywordResult read_keyword_string(std::string_view field, char *destination, size_t limit);
void copy_until(char *destination, std::string_view source, char stop);

// One read of the source, length characters and a writable byte after
// them, and the same read normalized (read_source_line, line_reader.h),
// compile_core.cpp: numbered, listed and dispatched on its first
// character. A line feed at the read's end is removed for the listing (in
// read, which is left so).
LineResult compile_source_line(CompileRun &run, char *read, size_t length,
                               const NormalizedLine &normalized);
// The end of the input: the open function's block is written.
void finish_compilation(CompileRun &run);

// Header, parameter and switch lines (function_block.cpp, switch_line.cpp).
// Each reads the text, or the fields, after its line's first character.
LineResult compile_header_line(CompileRun &run, std::string_view text);
LineResult compile_parameter_line(CompileRun &run, LineFields &fields);
LineResult compile_switch_line(CompileRun &run, LineFields &fields);
// A new record in the next slot, named name (its first characters, as many
// as the name field holds) with no prompt and no default; null after the
// fatal message that a 101st record draws.
LibraryRecord *add_record(CompileRun &run, std::string_view name);
// The first record of the open function whose name begins with the first
// stored characters of name, or null.
const LibraryRecord *first_record_prefixed(const FunctionBlock &block, std::string_view name,
                                           size_t stored);
// The counted message for a failed PROMPT (prompt) or DEFAULT keyword string.
LineResult report_keyword(CompileRun &run, KeywordResult result, bool prompt);
// A line or field of no known kind: counted; the line goes on.
void syntax_error(CompileRun &run, std::string_view text);

// Help texts (help_text.cpp). A HELP field of a parameter or switch line
// gives record its help text (a later one on the line replaces it);
// LN_REFUSED after its counted message.
LineResult apply_help_keyword(CompileRun &run, const LibraryRecord &record,
                              std::string_view field);
// A line whose normalized text begins with a double quote: a description
// line of the open function; its messages are counted.
LineResult compile_description_line(CompileRun &run, std::string_view text);

// The library file (library_writer.cpp).
// The one encoding of a function block: the name field's VSL_NAME_SIZE
// bytes as they are, the count, then the records, written from out on
// (VSL_BLOCK_HEAD + record_count * VSL_RECORD_SIZE bytes); returns their end.
unsigned char *encode_function_block(unsigned char *out, const char *name_field,
                                     unsigned long record_count, const LibraryRecord *records);
void write_library_signature(LibraryOutput &library);
void write_function_block(const char *name, int record_count, const LibraryRecord *records,
                          LibraryOutput &library, long error_count, FILE *listing);
// write_function_block for the run's open function, followed by its help
// block when it has help texts.
void write_open_function(CompileRun &run);

#endif
