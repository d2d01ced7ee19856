// fail_io.h - the variables that run a program under the test-only
// preload fail_io.c, which makes its writes, close, renaming or removal
// fail or wait; those variables are read by the preload alone.
#ifndef VOSKAR_TESTS_FAIL_IO_H
#define VOSKAR_TESTS_FAIL_IO_H

#include <cstdlib>
#include <string>
#include <vector>

// NAME=VALUE settings for env(1): the preload, then variables. Under
// AddressSanitizer the preload comes ahead of its runtime, which is then
// told not to mind.
inline std::vector<std::string> fail_io_settings(const std::vector<std::string> &variables)
{
    const char *asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> settings = {
        std::string("LD_PRELOAD=") + FAIL_IO_PATH,
        std::string("ASAN_OPTIONS=") + (asan != nullptr ? std::string(asan) + ":" : "") +
            "verify_asan_link_order=0"};
    settings.insert(settings.end(), variables.begin(), variables.end());
    return settings;
}

// The same settings as the words of a shell command, each quoted.
inline std::string fail_io_words(const std::vector<std::string> &variables)
{
    std::string words;
    for (const std::string &setting : fail_io_settings(variables))
        words += "'" + setting + "' ";
    return words;
}

#endif
