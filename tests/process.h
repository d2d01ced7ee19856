// process.h - runs a program as a user would and captures what it did.
#ifndef VOSKAR_TESTS_PROCESS_H
#define VOSKAR_TESTS_PROCESS_H

#include <string>
#include <vector>

struct RunResult {
    std::string out;        // standard output, byte for byte
    std::string err;        // standard error
    int status = -1;        // exit status, or 128 + signal
};

// Run program with args (argv[0] is the program), input on standard input,
// in directory cwd (empty: the current one). A sanitizer report in the
// child's standard error fails the calling test.
RunResult run_program(const std::string &program, const std::vector<std::string> &args,
                      const std::string &input = "", const std::string &cwd = "");

// Whether the programs under test are a Windows build's, run through Wine
// (VOSKAR_TEST_WINDOWS_DIR). run_program then gives their text-mode output
// with the CR that Windows puts before every LF taken out again.
bool under_wine();

// Skip a case that cannot apply to the Windows programs, saying why.
#define SKIP_UNDER_WINE(reason)                                                                    \
    do {                                                                                           \
        if (under_wine())                                                                          \
            GTEST_SKIP() << "not under Wine: " << (reason);                                        \
    } while (0)

// A fresh empty directory under the system's temporary directory.
std::string make_temp_dir();

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);
bool file_exists(const std::string &path);

#endif
