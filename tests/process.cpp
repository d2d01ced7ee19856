// process.cpp - fork, exec, feed standard input, collect both outputs.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

bool under_wine()
{
#ifdef VOSKAR_TEST_UNDER_WINE
    return true;
#else
    return false;
#endif
}

// A Windows program's text-mode stream as the same program writes it
// elsewhere: each CR LF back to LF. With strict (the program itself, not a
// shell around it, was run), an LF without its CR means the stream was not
// in text mode, which fails the calling test.
static std::string from_text_mode(const std::string &text, const std::string &program, bool strict)
{
    std::string lines;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            continue;
        if (strict && text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) {
            ADD_FAILURE() << program << " wrote a line feed without CR in text mode:\n" << text;
            return text;
        }
        lines += text[at];
    }
    return lines;
}

std::string from_text_output(const std::string &bytes)
{
    return under_wine() ? from_text_mode(bytes, "", false) : bytes;
}

// One run of program: its outputs as they came and its status.
static RunResult run_once(const std::string &program, const std::vector<std::string> &args,
                          const std::string &input, const std::string &cwd)
{
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        std::abort();
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    RunResult result;
    size_t fed = 0;
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    bool out_open = true, err_open = true;
    while (out_open || err_open) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        nfds_t n = in[1] >= 0 ? 3 : 2;
        if (poll(fds, n, -1) < 0)
            continue;
        char buffer[65536];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0)
                continue;
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                (i == 0 ? out_open : err_open) = false;
                fds[i].fd = -1;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(got));
            }
        }
        if (!out_open)
            out[0] = -1;
        if (!err_open)
            err[0] = -1;
        if (n == 3 && fds[2].revents != 0) {
            ssize_t put = write(in[1], input.data() + fed, input.size() - fed);
            if (put > 0)
                fed += static_cast<size_t>(put);
            if (put < 0 || fed == input.size()) {
                close(in[1]);
                in[1] = -1;
            }
        }
    }
    if (in[1] >= 0)
        close(in[1]);
    close(out[0] >= 0 ? out[0] : -1);
    close(err[0] >= 0 ? err[0] : -1);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return result;
}

#ifdef VOSKAR_TEST_UNDER_WINE
// What a run may have changed in directory (empty: the current one): every
// entry's name, size and time of last change.
static std::string directory_state(const std::string &directory)
{
    std::string state;
    std::error_code failed;
    for (const auto &entry :
         std::filesystem::directory_iterator(directory.empty() ? "." : directory, failed)) {
        struct stat info;
        if (lstat(entry.path().c_str(), &info) != 0)
            continue;
        state += entry.path().filename().string() + " " + std::to_string(info.st_size) + " " +
                 std::to_string(info.st_mtim.tv_sec) + "." +
                 std::to_string(info.st_mtim.tv_nsec) + "\n";
    }
    return state;
}
#endif

RunResult run_program(const std::string &program, const std::vector<std::string> &args,
                      const std::string &input, const std::string &cwd)
{
#ifdef VOSKAR_TEST_UNDER_WINE
    std::string before = directory_state(cwd);
#endif
    RunResult result = run_once(program, args, input, cwd);
#ifdef VOSKAR_TEST_UNDER_WINE
    bool strict = program == VSDC_PATH || program == VSLTRY_PATH || program == RUNTIME_CLIENT_PATH;
    // Now and then, on a loaded machine, Wine fails to start a program: the
    // run ends with status 1, nothing written and nothing created, which
    // none of the programs ever does when it runs (vsdc's sign-on comes
    // first). Only such a run, which has done nothing, is made again; a run
    // of a shell script around the programs never is.
    for (int attempt = 1; attempt < 3 && (strict || program == VSLDUMP_PATH) &&
                          result.status == 1 && result.out.empty() && result.err.empty() &&
                          directory_state(cwd) == before;
         ++attempt) {
        std::fprintf(stderr, "note: Wine did not start %s; running it again\n", program.c_str());
        result = run_once(program, args, input, cwd);
    }
    // vsldump writes its standard output in binary mode.
    if (program != VSLDUMP_PATH)
        result.out = from_text_mode(result.out, program, strict);
    result.err = from_text_mode(result.err, program, strict || program == VSLDUMP_PATH);
#endif
    if (result.err.find("Sanitizer") != std::string::npos ||
        result.err.find("runtime error:") != std::string::npos)
        ADD_FAILURE() << program << " reported:\n" << result.err;
    return result;
}

// The directories made for a test run, removed when it ends.
static struct TempDirs {
    std::vector<std::string> paths;
    ~TempDirs()
    {
        for (const std::string &path : paths)
            std::filesystem::remove_all(path);
    }
} temp_dirs;

std::string make_temp_dir()
{
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/voskar-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        std::abort();
    temp_dirs.paths.push_back(buffer.data());
    return buffer.data();
}

std::string read_file(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool file_exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

int run_shell(const std::string &dir, const std::string &script)
{
    std::string command = "cd '" + dir + "' || exit 99\n" + script;
    auto previous = signal(SIGPIPE, SIG_DFL);
    int status = std::system(command.c_str());
    signal(SIGPIPE, previous);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}
