// fuzz_parse - parse_command_line over arbitrary arguments and definitions.
// Input: a definition of up to 8 records (2 bytes of flags, a name byte
// pattern), then arguments separated by NUL bytes. Standard input is empty,
// so a prompt ends in ?VSK05.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fatal_trap.h"
#include <voskar/params.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::freopen("/dev/null", "r", stdin);
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    static const char *const names[] = {"P1", "P2", "LIST", "LISTALL", "NOTIFY", "V", "OUTPUT",
                                        "ABCDEFGHIJKLMNOP"};
    if (size < 1)
        return 0;
    size_t records = data[0] % 9, at = 1;
    std::vector<ParamDef> defs(records);
    for (size_t i = 0; i < records && at + 1 < size; ++i, at += 2) {
        ParamDef &p = defs[i];
        p.flags = static_cast<ParamFlags>((data[at] | data[at + 1] << 8) & 0x7F);
        std::memcpy(p.name, names[(data[at] >> 1) % 8], std::strlen(names[(data[at] >> 1) % 8]));
        p.prompt = (data[at + 1] & 0x80) ? "Prompt" : nullptr;
        p.default_text = (data[at + 1] & 0x40) ? "default" : nullptr;
        p.next = i + 1 < records ? &defs[i + 1] : nullptr;
    }
    CommandDef command = {static_cast<int16_t>(records), records ? &defs[0] : nullptr};
    std::vector<std::string> texts{"prog"};
    std::string current;
    for (; at < size; ++at) {
        if (data[at] == 0) {
            texts.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[at]);
        }
    }
    texts.push_back(current);
    std::vector<char *> argv;
    for (std::string &t : texts)
        argv.push_back(t.data());
    argv.push_back(nullptr);
    current_command = &command;
    if (setjmp(fatal_trap) == 0)
        parse_command_line("", static_cast<int>(texts.size()), argv.data());
    return 0;
}
