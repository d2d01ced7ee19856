// errors_hpp - every runtime message as a C++17 program gets it from
// voskar.hpp: the code by name, the text, the subject and, for a refused
// switch, what the user may have meant. APP_LIBRARY is the library of
// APP.VSD.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include <voskar/voskar.hpp>

#if defined(__SANITIZE_ADDRESS__)
#define NO_MEMORY_LIMIT 1       // AddressSanitizer needs more address space
#endif
// Under valgrind (VOSKAR_NO_MEMORY_LIMIT set) no limit is set either.

namespace {

ParamDef verbose = {PF_SWITCH, "VERBOSE", nullptr, nullptr, nullptr, ST_ABSENT, nullptr};
ParamDef overwrite = {PF_SWITCH | PF_NEGATABLE, "OVERWRITE", nullptr, nullptr, &verbose,
                      ST_ABSENT, nullptr};
ParamDef output = {PF_SWITCH | VALUE_REQUIRED | PF_NEGATABLE, "OUTPUT", nullptr, nullptr,
                   &overwrite, ST_ABSENT, nullptr};
ParamDef file = {PF_REQUIRED, "P1", "File", nullptr, &output, ST_ABSENT, nullptr};

// Runs f, which must throw voskar::Error with code; prints what it holds
// and, with a command, the suggestions.
void show(const char *name, VskCode code, const std::function<void()> &f,
          const voskar::Command *command = nullptr)
{
    try {
        f();
        std::cout << name << " nothing thrown\n";
    } catch (const voskar::Error &e) {
        std::cout << name << ' ' << e.code() << (e.code() == code ? "" : " (other code)") << " ["
                  << e.what() << "] [" << e.subject().value_or("(none)") << "]\n";
        if (command != nullptr)
            for (const std::string &line : command->suggest(e))
                std::cout << line << '\n';
    }
}

#ifndef NO_MEMORY_LIMIT
// The size of the process's address space, from /proc.
unsigned long address_space()
{
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    return pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
}
#endif

}

int main()
{
    std::ifstream in(APP_LIBRARY, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    voskar::Command command(CommandDef{4, &file});

    show("VSK_LIBRARY_NOT_FOUND", VSK_LIBRARY_NOT_FOUND,
         [] { voskar::Command::load("NOWHERE.VSL", "APP"); });
    show("VSK_NOT_A_LIBRARY", VSK_NOT_A_LIBRARY,
         [] { voskar::Command::load("junk", 4, "JUNK.VSL", "APP"); });
    show("VSK_FUNCTION_NOT_FOUND", VSK_FUNCTION_NOT_FOUND,
         [] { voskar::Command::load(APP_LIBRARY, "NONE"); });
    show("VSK_LIBRARY_DAMAGED", VSK_LIBRARY_DAMAGED,
         [&] { voskar::Command::load(bytes.data(), bytes.size() - 1, "CUT.VSL", "APP"); });
    show("VSK_INPUT_ENDED", VSK_INPUT_ENDED, [&] { command.parse({}); });
#ifndef NO_MEMORY_LIMIT
    if (std::getenv("VOSKAR_NO_MEMORY_LIMIT") == nullptr) {
        std::vector<std::string> positional{std::string(64ul << 20, 'x')};
        std::vector<std::string> switched{"f", "/ou=" + positional[0]};
        struct rlimit saved, limit;
        getrlimit(RLIMIT_AS, &saved);
        limit = saved;
        limit.rlim_cur = address_space() + (16ul << 20);
        setrlimit(RLIMIT_AS, &limit);
        show("VSK_NO_MEMORY", VSK_NO_MEMORY, [&] { command.parse(positional); });
        show("VSK_NO_MEMORY_FOR_SWITCH", VSK_NO_MEMORY_FOR_SWITCH,
             [&] { command.parse(switched); });
        setrlimit(RLIMIT_AS, &saved);
    }
#endif
    struct Case {
        const char *name;
        VskCode code;
        std::vector<std::string> arguments;
    };
    for (const Case &c : {Case{"VSK_AMBIGUOUS_SWITCH", VSK_AMBIGUOUS_SWITCH, {"f", "/o"}},
                          Case{"VSK_ILLEGAL_SWITCH", VSK_ILLEGAL_SWITCH, {"f", "/Outptu=x"}},
                          Case{"VSK_NEGATED_WITH_VALUE", VSK_NEGATED_WITH_VALUE, {"f", "/nooutput=x"}},
                          Case{"VSK_VALUE_NOT_ALLOWED", VSK_VALUE_NOT_ALLOWED, {"f", "/verbose=1"}},
                          Case{"VSK_NOT_NEGATABLE", VSK_NOT_NEGATABLE, {"f", "/nove"}},
                          Case{"VSK_VALUE_REQUIRED", VSK_VALUE_REQUIRED, {"f", "/out"}},
                          Case{"VSK_INVALID_PARAMETER", VSK_INVALID_PARAMETER, {"f", "g"}},
                          Case{"VSK_INVALID_NO", VSK_INVALID_NO, {"f", "/No"}}})
        show(c.name, c.code, [&] { command.parse(c.arguments); }, &command);
    voskar::Command taker = std::move(command);
    show("VSK_NO_DEFINITION", VSK_NO_DEFINITION, [&] { command.parse({"f"}); });

    // /VERBOSE seen before anything is asked; then the file is asked for.
    taker.parse(std::vector<std::string>{"/verbose"}, voskar::defer_prompts);
    std::cout << "deferred: verbose " << taker["VERBOSE"].on() << ", file status "
              << taker["P1"].status() << '\n';
    taker.prompt_missing([](std::string_view label) {
        return std::optional<std::string>(std::string(label) + " answered");
    });
    std::cout << "then: " << *taker["P1"].value() << '\n';
    return 0;
}
