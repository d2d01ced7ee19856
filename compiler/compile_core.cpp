// compile_core.cpp - one source line from read to handler, the end of the
// input, and the silent in-memory compilation built on them.
#include "compile_core.h"

#include <cstring>
#include <memory>

#include "compiler.h"
#include "diagnostics.h"
#include "line_reader.h"

void normalize_source_read(NormalizedLine &line, char *read, size_t length)
{
    if (length > 0 && read[length - 1] == '\n')   // beyond the text when a NUL
        read[length - 1] = '\0';                   // comes first: no matter
    normalize_read(line, read);
}

LineResult compile_source_line(CompileRun &run, char *read, size_t length)
{
    ++run.line;
    NormalizedLine normalized;
    normalize_source_read(normalized, read, length);
    if (run.listing != nullptr)
        std::fprintf(run.listing, LISTING_LINE, run.line, read);
    std::string_view text(normalized.text, normalized.length);
    if (text.empty())
        return LN_GO_ON;
    LineFields fields = fields_of(normalized);
    switch (text[0]) {
    case ':':
        return compile_header_line(run, text.substr(1));
    case '$':
        return compile_parameter_line(run, fields);
    case '/':
        return compile_switch_line(run, fields);
    case '"':
        return compile_description_line(run, text);
    default:
        syntax_error(run, text);
        return LN_GO_ON;
    }
}

void finish_compilation(CompileRun &run)
{
    if (run.block.open_count != 0)
        write_open_function(run);
}

LineResult compile_text(CompileRun &run, std::string_view text, TextEnd end)
{
    auto reader = std::make_unique<LineReader>();
    read_from_memory(*reader, text.data(), text.size());
    size_t length;
    for (char *read; (read = read_source_line(*reader, length)) != nullptr;) {
        LineResult result = compile_source_line(run, read, length);
        if (result == LN_FATAL)
            return LN_FATAL;
        if (end == UNTIL_MESSAGE && run.diagnostics.any)
            return LN_REFUSED;
    }
    return LN_GO_ON;
}

CompileResult compile_source(std::string_view source, SignatureChoice signature)
{
    CompileResult result;
    auto run = std::make_unique<CompileRun>();
    run->diagnostics.silent = true;
    run->library.bytes = &result.library;
    if (signature == WITH_SIGNATURE)
        write_library_signature(run->library);
    bool fatal = compile_text(*run, source, WHOLE_TEXT) == LN_FATAL;
    if (!fatal)
        finish_compilation(*run);
    result.fatal = fatal;
    result.errors = run->diagnostics.counted;
    result.any_message = run->diagnostics.any;
    result.first_message = run->diagnostics.first;
    result.first_line = run->diagnostics.first_line;
    return result;
}

CompileResult compile_lines(const std::vector<std::string_view> &lines,
                            SignatureChoice signature)
{
    std::string source;
    for (std::string_view line : lines) {
        source += line;
        source += '\n';
    }
    return compile_source(source, signature);
}
