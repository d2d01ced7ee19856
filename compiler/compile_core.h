// compile_core.h - the definition compiler as a library: compiles source
// text in memory with vsdc's own line handling, silently.
//
// Nothing is printed and the process never ends here: a diagnostic is only
// counted (the first one's text is kept), and a fatal one stops the
// compilation and is returned. The library bytes are those vsdc would have
// left in the library file after the same source: the signature (when
// asked for) and every block written before the end or the fatal line; a
// fatal line leaves the open function without a block, as in vsdc.
#ifndef VOSKAR_COMPILE_CORE_H
#define VOSKAR_COMPILE_CORE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a silent compilation gave.
struct CompileResult {
    bool fatal = false;         // a fatal diagnostic stopped it
    long errors = 0;            // counted diagnostics of the whole run
    bool any_message = false;   // any diagnostic at all, counted, fatal or plain
    std::string first_message;  // the first diagnostic, as vsdc prints it ("?...\n")
    long first_line = 0;        // the line being compiled when it was reported
    std::string library;        // the library bytes (see above)
};

// Whether the library bytes begin with the signature or are the blocks alone.
enum SignatureChoice { WITHOUT_SIGNATURE, WITH_SIGNATURE };

// Compile source as vsdc compiles a file holding exactly these bytes: read
// in lines of at most LINE_LIMIT characters (compiler.h), the line feed
// included, each line's text ending at its first NUL, and a last line
// without a line feed compiled too.
CompileResult compile_source(std::string_view source, SignatureChoice signature);

// Compile lines as vsdc compiles a file holding each of them followed by a
// line feed (so a line that does not fit one read is read as several).
CompileResult compile_lines(const std::vector<std::string_view> &lines,
                            SignatureChoice signature);

#endif
