// header_memory - voskar.hpp when allocations fail (run under the test
// preload that makes malloc fail): parses its arguments against OUTPUT
// (which takes a value) and VERBOSE, and prints what came of it: "parsed",
// the Error's code and text and the suggestions, or what was thrown.
#include <cstdio>
#include <new>
#include <string>

#include <voskar/voskar.hpp>

int main(int argc, char **argv)
{
    static ParamDef verbose = {PF_SWITCH, "VERBOSE", nullptr, nullptr, nullptr, ST_ABSENT, nullptr};
    static ParamDef output = {PF_SWITCH | VALUE_REQUIRED, "OUTPUT", nullptr, nullptr, &verbose,
                              ST_ABSENT, nullptr};
    try {
        voskar::Command command(CommandDef{2, &output});
        try {
            command.parse(argc, argv, voskar::defer_prompts);
            std::printf("parsed\n");
        } catch (const voskar::Error &e) {
            std::printf("%d %s\n", static_cast<int>(e.code()), e.what());
            for (const std::string &line : command.suggest(e))
                std::printf("%s\n", line.c_str());
        }
    } catch (const voskar::Error &e) {
        std::printf("then %d %s\n", static_cast<int>(e.code()), e.what());
    } catch (const std::bad_alloc &) {
        std::printf("bad_alloc\n");
    }
    return 0;
}
