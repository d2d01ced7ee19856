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

// What a program under test wrote to a text-mode stream that was sent to a
// file: the bytes themselves, or under Wine with each CR LF back to LF.
std::string from_text_output(const std::string &bytes);

// Skip a case that cannot apply to the Windows programs, saying why.
#define SKIP_UNDER_WINE(reason)                                                                    \
    do {                                                                                           \
        if (under_wine())                                                                          \
            GTEST_SKIP() << "not under Wine: " << (reason);                                        \
    } while (0)

// Skip a table row that cannot apply to the Windows programs: its
// not_under_wine field says why, or is null for a row that applies.
#define SKIP_ROW_UNDER_WINE(reason)                                                                \
    do {                                                                                           \
        if ((reason) != nullptr)                                                                   \
            SKIP_UNDER_WINE(reason);                                                               \
    } while (0)

// Why cases cannot apply to the Windows programs under Wine.
inline const char *const wine_closed_descriptors =
    "closed POSIX descriptors (Wine gives the program handles of its own; "
    "all three closed hang it)";
inline const char *const wine_devices = "a POSIX device path such as /dev/full";
inline const char *const wine_links = "symbolic links";
inline const char *const wine_signals = "POSIX signals and file-size limits";
inline const char *const wine_modes = "POSIX permission bits and the umask";
inline const char *const wine_memory_limit =
    "an address-space limit (ulimit -v) that Wine itself outgrows";
inline const char *const wine_directories =
    "a directory is no file on Windows: opening it fails, so it is not found";
inline const char *const wine_case_pairs =
    "two names that differ only in letter case, which a Windows file system does not hold";
inline const char *const wine_drives =
    "the drive is kept on Windows, and C: is Wine's own drive, not the test directory's";
inline const char *const wine_command_line =
    "a Windows command line holds at most 32,767 characters";
inline const char *const wine_high_bytes =
    "a high byte in an argument from Linux becomes \"?\" in Wine's code-page conversion";

// Whether the tests run under AddressSanitizer, which needs more address
// space than the memory limits of the out-of-memory cases allow.
#if defined(__SANITIZE_ADDRESS__)
#define VOSKAR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOSKAR_TEST_ASAN 1
#endif
#endif
#ifdef VOSKAR_TEST_ASAN
#define SKIP_UNDER_ADDRESS_SANITIZER()                                                             \
    GTEST_SKIP() << "the address sanitizer needs more address space than these limits"
#else
#define SKIP_UNDER_ADDRESS_SANITIZER() static_cast<void>(0)
#endif

// A fresh empty directory under the system's temporary directory.
std::string make_temp_dir();

std::string read_file(const std::string &path);
void write_file(const std::string &path, const std::string &bytes);
bool file_exists(const std::string &path);

// Run script with sh in dir, SIGPIPE at its default as a shell user has it;
// the exit status, 128 + signal when killed, 99 when dir cannot be entered.
int run_shell(const std::string &dir, const std::string &script);

#endif
