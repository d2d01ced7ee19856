// fatal.cpp - the one way out after a fatal message.
#include <cstdlib>

#include <voskar/params.h>

// Leave through the normal exit path, so buffered output reaches the console
// and open files are closed.
extern "C" void vsk_fatal_exit(void)
{
    std::exit(1);
}
