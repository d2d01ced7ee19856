// library_runs.h - what the library tests share: sources of many functions,
// and vsdc started in the background, where a test can signal it.
#ifndef VOSKAR_TESTS_LIBRARY_RUNS_H
#define VOSKAR_TESTS_LIBRARY_RUNS_H

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

// functions functions of two records each (313 bytes a function in the
// library), named after tag; three lines each.
inline std::string generated_source(int functions, const std::string &tag = "F")
{
    std::string source;
    for (int i = 0; i < functions; ++i)
        source += ":" + tag + std::to_string(i % 100000) + "\n$P1;REQUIRED;PROMPT=\"" + tag +
                  "\"\n/SW;VALUE\n";
    return source;
}

// Start vsdc with args in dir, its standard streams on the null device,
// under env(1)'s settings where there are any; SIGINT, SIGTERM and SIGHUP
// at their default but ignored (0: none), and no signal blocked. Its
// process id.
inline pid_t start_vsdc(const std::string &dir, const std::vector<std::string> &args,
                        const std::vector<std::string> &settings = {}, int ignored = 0)
{
    std::vector<std::string> words;
    if (!settings.empty())
        words.push_back("/usr/bin/env");
    words.insert(words.end(), settings.begin(), settings.end());
    words.push_back(VSDC_PATH);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null < 0 || chdir(dir.c_str()) != 0)
            _exit(126);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        for (int number : {SIGINT, SIGTERM, SIGHUP})
            signal(number, number == ignored ? SIG_IGN : SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

#endif
