// compile_core.cpp - one source line from read to handler, the end of the
// input, and the silent in-memory compilation built on them.
#include "compile_core.h"

#include <cstring>
#include <memory>

#include "compiler.h"
#include "diagnostics.h"
#include "line_reader.h"

// Takes one read of the source through numbering, listing and dispatch on its first normalized
// character, and compiles a whole source held in memory on top of that. compile_source sets up a
// silent run that writes into its result, passes each read to compile_source_line until the input
// ends or a line is fatal, and calls finish_compilation only in the first case. compile_lines
// joins its lines into one text and goes the same way.
LineResult compile_source_line(CompileRun &run, char *read, size_t length,
                               const NormalizedLine &normalized)
{
    ++run.line;
    if (run.listing != nullptr) {
        const char after = read[length];
        read[length] = '\0';
        if (read[length - 1] == '\n')          // beyond the text when a NUL
            read[length - 1] = '\0';           // comes first: no matter
        std::fprintf(run.listing, LISTING_LINE, run.line, read);
        read[length] = after;                   // the next read's first character
    }
    // The text is a buffer of its own in normalized, so the NUL the listing leaves in read does
    // not reach the handlers.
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

CompileResult compile_source(std::string_view source, SignatureChoice signature)
{
    CompileResult result;
    auto run = std::make_unique<CompileRun>();
    run->diagnostics.silent = true;
    // The run writes straight into result, which must therefore outlive it.
    run->library.bytes = &result.library;
    if (signature == WITH_SIGNATURE)
        write_library_signature(run->library);
    auto reader = std::make_unique<LineReader>();
    read_from_memory(*reader, source.data(), source.size());
    bool fatal = false;
    size_t length;
    auto normalized = std::make_unique<NormalizedLine>();
    // fatal is tested before the read, so nothing more is read after a fatal line.
    for (char *read; !fatal && (read = read_source_line(*reader, length, *normalized)) != nullptr;)
        fatal = compile_source_line(*run, read, length, *normalized) == LN_FATAL;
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
    // A line of 200 characters becomes 201 with its line feed and is read as 131 and then 70, each
    // numbered and dispatched by itself.
    for (std::string_view line : lines) {
        source += line;
        source += '\n';
    }
    return compile_source(source, signature);
}
