// fuzz_loader - load_function and the block reader over arbitrary files.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "fatal_trap.h"
#include <voskar/params.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    static char path[] = "/tmp/voskar-fuzz-loader-XXXXXX";
    static int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    if (std::FILE *file = std::fopen(path, "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CommandDef command = {0, nullptr};
    if (setjmp(fatal_trap) == 0)
        load_function(path, "DEMO", &command);
    return 0;
}
