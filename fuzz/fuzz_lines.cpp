// fuzz_lines - normalization, fields and keyword strings over arbitrary lines.
#include <cstring>
#include <string>

#include "compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    std::string line(reinterpret_cast<const char *>(data), size);
    line.resize(std::min<size_t>(std::strlen(line.c_str()), 131));
    normalize_line(line.data());
    line.resize(std::strlen(line.c_str()));
    if (line.empty())
        return 0;
    char prompt[51], default_text[81];
    for (std::string_view field : split_fields(std::string_view(line).substr(1))) {
        if (field.empty() || field.find(';') != std::string_view::npos)
            __builtin_trap();
        if (keyword_of(field) == KEY_PROMPT && read_keyword_string(field, prompt, 50) == KW_OK &&
            std::strlen(prompt) > 50)
            __builtin_trap();
        if (keyword_of(field) == KEY_DEFAULT &&
            read_keyword_string(field, default_text, 80) == KW_OK && std::strlen(default_text) > 80)
            __builtin_trap();
    }
    return 0;
}
