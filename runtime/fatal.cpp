// fatal.cpp - the one way out after a fatal message.
#include <cstdlib>

#include "params.h"

// Leave through the normal exit path, so buffered output reaches the console
// and open files are closed. Weak, so that a fuzz target can keep the process.
extern "C" [[gnu::weak]] void fatal_exit(void)
{
    std::exit(1);
}
