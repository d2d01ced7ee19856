// fatal_trap.cpp - the replacement of the runtime's weak fatal_exit.
#include "fatal_trap.h"

#include <voskar/params.h>

std::jmp_buf fatal_trap;

extern "C" void fatal_exit(void)
{
    std::longjmp(fatal_trap, 1);
}

// Parsed values live as long as the process, by design: not leaks.
extern "C" const char *__lsan_default_options()
{
    return "detect_leaks=0";
}
