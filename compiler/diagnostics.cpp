// diagnostics.cpp - the one door through which every compiler message passes.
#include <cstdarg>
#include <cstdio>

#include "compiler.h"

// The message's text, formatted in memory (silent runs keep the first one).
static std::string format_text(const char *format, va_list arguments)
{
    va_list again;
    // Measuring uses up the list it is given, so it runs on a copy and leaves the arguments whole
    // for the formatting pass.
    va_copy(again, arguments);
    int length = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The size passed counts the terminating null, which lands on the string's own.
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

LineResult report(CompileRun &run, DiagnosticWeight weight, const char *format, ...)
{
    Diagnostics &diagnostics = run.diagnostics;
    va_list arguments;
    va_start(arguments, format);
    if (!diagnostics.silent) {
        std::vprintf(format, arguments);
    } else if (!diagnostics.any) {
        // Later messages of a silent run find any already set, so this text and its line stay.
        diagnostics.first = format_text(format, arguments);
        diagnostics.first_line = run.line;
    }
    va_end(arguments);
    diagnostics.any = true;
    switch (weight) {
    case DIAG_PLAIN:
        return LN_GO_ON;
    case DIAG_COUNTED:
        // The block's count starts again at each accepted function header; the one in diagnostics
        // is not reset there.
        ++run.block.error_count;
        ++diagnostics.counted;
        return LN_REFUSED;
    case DIAG_FATAL:
        diagnostics.fatal = true;
        return LN_FATAL;
    }
    return LN_GO_ON;
}
