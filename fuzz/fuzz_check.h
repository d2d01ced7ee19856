// fuzz_check.h - how a fuzz target reports a broken promise: what failed on
// standard error, then abort(), which libFuzzer and the replay driver both
// count as a finding.
#ifndef VOSKAR_FUZZ_CHECK_H
#define VOSKAR_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzz_failed(const char *file, int line, const char *what)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition))                                                                        \
            fuzz_failed(__FILE__, __LINE__, #condition);                                         \
    } while (0)

#endif
