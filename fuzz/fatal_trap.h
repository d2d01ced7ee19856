// fatal_trap.h - keeps a fuzz target alive across the runtime's fatal ends:
// fatal_exit jumps back to the target instead of leaving the process.
#ifndef VOSKAR_FUZZ_FATAL_TRAP_H
#define VOSKAR_FUZZ_FATAL_TRAP_H

#include <csetjmp>

extern std::jmp_buf fatal_trap;

#endif
