// compiler.h - what the parts of the definition compiler share.
#ifndef VOSKAR_COMPILER_H
#define VOSKAR_COMPILER_H

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <voskar/library_file.h>
#include <voskar/params.h>

// The state of one compilation: the function being compiled.
struct FunctionBlock {
    long open_count = 0;                        // 0 while no function is open
    char name[VSL_NAME_SIZE] = {};              // open function, or last one opened
    LibraryRecord *records[VSL_MAX_RECORDS] = {};
    int record_count = 0;                       // records since the last header
    long error_count = 0;                       // counted errors since the last header
    bool switches_seen = false;                 // no more parameter lines
};

// The compiler's own command line (driver.cpp).
extern CommandDef compiler_command;
extern ParamDef compiler_verbose;

// File names (file_name.cpp).
struct FileNameParts {
    std::string drive, directory, base, extension;
    bool has_base = false, has_extension = false;
};
FileNameParts split_file_name(const char *name);
std::string join_file_name(const FileNameParts &parts);

// Lines and fields (normalize.cpp).
enum KeywordResult { KW_OK, KW_NO_EQUALS, KW_NO_QUOTE, KW_BAD_LENGTH };
enum Keyword { KEY_NONE, KEY_REQUIRED, KEY_NEGATABLE, KEY_VALUE, KEY_PROMPT, KEY_DEFAULT };
void normalize_line(char *line);
std::vector<std::string_view> split_fields(std::string_view text);
Keyword keyword_of(std::string_view field);
KeywordResult read_keyword_string(std::string_view field, char *destination, size_t limit);
void copy_until(char *destination, std::string_view source, char stop);
inline constexpr size_t PROMPT_LIMIT = 50;
inline constexpr size_t DEFAULT_LIMIT = 80;

// Header, parameter and switch lines (function_block.cpp, switch_line.cpp).
void compile_header_line(FunctionBlock &block, const char *text, long line, FILE *library);
void compile_parameter_line(FunctionBlock &block, const char *text, long line);
void compile_switch_line(FunctionBlock &block, const char *text, long line);
LibraryRecord *add_record(FunctionBlock &block, long line);
bool refuse(FunctionBlock &block, const char *format, long line);
bool report_keyword(KeywordResult result, bool prompt, FunctionBlock &block, long line);
void syntax_error(FunctionBlock &block, std::string_view text, long line);

// The library file (library_writer.cpp); a null library writes nothing.
void write_library_signature(FILE *library);
void write_function_block(const char *name, int record_count, LibraryRecord **records,
                          FILE *library, long error_count);

// A fatal message with a line number, then the way out.
[[noreturn]] void fatal_at(const char *format, long line);

#endif
