// copy - copies a file; its command line is the function COPY of COPY.VSL,
// compiled from COPY.VSD by vsdc as a build step and linked into the program
// (voskar_embed_definitions), so the program needs no file beside it.
//
//   copy FROM TO [/CONFIRM | /NOCONFIRM] [/LOG=file] [/MODE=BINARY|TEXT] [/HELP | /?]
//
// /HELP (or /?) prints the help text the definition's HELP texts and
// description lines give, before anything is asked for.
//
// File names are taken as users write them, "\" between directories and in
// any letter case: copy 'sub\in' out opens sub/in, or SUB/IN where that is
// what the directory holds.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include <voskar/params.h>

#include "copy_vsl.h"

int main(int argc, char **argv)
{
    static CommandDef command;
    VskError error = {0, nullptr};
    if (vsk_load_memory(copy_vsl, copy_vsl_size, "COPY.VSL", "COPY", &command, &error) != 0) {
        if (error.message != nullptr)           // a damaged build: ?VSK02 to ?VSK04
            std::fputs(error.message, stdout);
        vsk_error_free(&error);
        return 1;
    }
    // Nothing is asked for before /HELP has been looked at.
    if (vsk_parse(&command, argc, argv, &vsk_defer_prompts, &error) != 0 ||
        (!vsk_is_on(vsk_find(&command, "HELP")) && !vsk_is_on(vsk_find(&command, "?")) &&
         vsk_prompt_missing(&command, nullptr, &error) != 0)) {
        std::fputs(error.message != nullptr ? error.message : vsk_message_format(error.code),
                   stdout);
        vsk_error_free(&error);
        return 1;
    }
    if (vsk_is_on(vsk_find(&command, "HELP")) || vsk_is_on(vsk_find(&command, "?"))) {
        std::vector<char> text(static_cast<size_t>(vsk_format_help(&command, "copy", 0, nullptr, 0)) + 1);
        vsk_format_help(&command, "copy", 0, text.data(), text.size());
        std::fputs(text.data(), stdout);
        return 0;
    }

    // Each record by its name; COPY.VSD, linked in, declares all of them.
    const char *from = vsk_value(vsk_find(&command, "P1"));
    const char *to = vsk_value(vsk_find(&command, "P2"));
    const ParamDef &confirm = *vsk_find(&command, "CONFIRM");
    const ParamDef &log = *vsk_find(&command, "LOG");
    std::string mode = vsk_value(vsk_find(&command, "MODE"));   // the default or /MODE=...
    for (char &c : mode)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (mode != "BINARY" && mode != "TEXT") {
        std::printf("copy: unknown mode '%s'\n", mode.c_str());
        return 1;
    }

    bool ask = confirm.status == ST_DEFAULT_ON || confirm.status == ST_GIVEN;
    if (FILE *existing = vsk_host_fopen(to, "rb")) {
        std::fclose(existing);
        if (ask) {
            std::printf("Replace %s? (Y/N) ", to);
            std::fflush(stdout);
            int answer = std::getchar();
            if (answer != 'y' && answer != 'Y') {
                std::printf("copy: %s not replaced\n", to);
                return 1;
            }
        }
    }

    FILE *in = vsk_host_fopen(from, "rb");
    if (in == nullptr) {
        std::printf("copy: cannot open %s\n", from);
        return 1;
    }
    FILE *out = vsk_host_fopen(to, "wb");
    if (out == nullptr) {
        std::printf("copy: cannot create %s\n", to);
        return 1;
    }
    long bytes = 0;
    int c, held = EOF;
    while ((c = std::getc(in)) != EOF) {
        if (mode == "TEXT" && held == '\r' && c != '\n')
            std::putc('\r', out), ++bytes;
        held = c;
        if (mode == "TEXT" && c == '\r')
            continue;
        std::putc(c, out), ++bytes;
    }
    if (mode == "TEXT" && held == '\r')
        std::putc('\r', out), ++bytes;
    std::fclose(in);
    if (std::fclose(out) != 0) {
        std::printf("copy: writing %s failed\n", to);
        return 1;
    }
    if (log.status == ST_GIVEN_VALUE) {
        if (FILE *f = vsk_host_fopen(log.value, "a")) {
            std::fprintf(f, "%s -> %s, %ld bytes, %s\n", from, to, bytes, mode.c_str());
            std::fclose(f);
        }
    }
    std::printf("%s -> %s, %ld bytes\n", from, to, bytes);
    return 0;
}
