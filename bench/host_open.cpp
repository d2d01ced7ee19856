// host_open - opening a name through the host layer in a large directory:
// host_open DIRECTORY [FILES [REPETITIONS]] fills the new DIRECTORY with
// FILES (20000) files F0000000.VSL ..., works in it, and times, interleaved:
// vsk_host_fopen of an existing name as written against fopen of it, and
// of the same name in other letter case against one readdir pass over the
// directory. Prints the median microseconds and both ratios.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <voskar/params.h>

using Clock = std::chrono::steady_clock;

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

static std::string file_name(size_t i)
{
    char name[32];
    std::snprintf(name, sizeof name, "F%07zu.VSL", i);
    return name;
}

// Microseconds per call of work, over calls calls.
template <typename Work> static double time_us(size_t calls, Work work)
{
    Clock::time_point start = Clock::now();
    for (size_t i = 0; i < calls; ++i)
        work();
    std::chrono::duration<double, std::micro> spent = Clock::now() - start;
    return spent.count() / static_cast<double>(calls);
}

static bool open_close(std::FILE *file)
{
    return file != nullptr && std::fclose(file) == 0;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: host_open DIRECTORY [FILES [REPETITIONS]]\n", stderr);
        return 1;
    }
    size_t files = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20000;
    size_t repetitions = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 11;
    if (files == 0 || mkdir(argv[1], 0777) != 0 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "host_open: cannot make the directory %s\n", argv[1]);
        return 1;
    }
    for (size_t i = 0; i < files; ++i)
        if (!open_close(std::fopen(file_name(i).c_str(), "wb")))
            return 1;
    std::string exact = file_name(files / 2), other = exact;
    for (char &c : other)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    bool ok = true;
    size_t entries = 0;
    auto scan = [&] {
        entries = 0;
        DIR *dir = opendir(".");
        while (dir != nullptr && readdir(dir) != nullptr)
            ++entries;
        ok = ok && dir != nullptr && closedir(dir) == 0;
    };
    std::vector<double> fopen_us, exact_us, scan_us, other_us, exact_ratio, other_ratio;
    for (size_t r = 0; r < repetitions + 1; ++r) {      // the first round only warms up
        double fopen_t, exact_t, scan_t, other_t;
        if (r % 2 == 0) {
            fopen_t = time_us(2000, [&] { ok = ok && open_close(std::fopen(exact.c_str(), "rb")); });
            exact_t = time_us(2000, [&] { ok = ok && open_close(vsk_host_fopen(exact.c_str(), "rb")); });
            scan_t = time_us(20, scan);
            other_t = time_us(20, [&] { ok = ok && open_close(vsk_host_fopen(other.c_str(), "rb")); });
        } else {
            other_t = time_us(20, [&] { ok = ok && open_close(vsk_host_fopen(other.c_str(), "rb")); });
            scan_t = time_us(20, scan);
            exact_t = time_us(2000, [&] { ok = ok && open_close(vsk_host_fopen(exact.c_str(), "rb")); });
            fopen_t = time_us(2000, [&] { ok = ok && open_close(std::fopen(exact.c_str(), "rb")); });
        }
        if (r == 0)
            continue;
        fopen_us.push_back(fopen_t);
        exact_us.push_back(exact_t);
        scan_us.push_back(scan_t);
        other_us.push_back(other_t);
        exact_ratio.push_back(exact_t / fopen_t);
        other_ratio.push_back(other_t / scan_t);
    }
    if (!ok || entries < files) {
        std::fputs("host_open: a name was not opened\n", stderr);
        return 1;
    }
    std::printf("files %zu name %s other %s\n", files, exact.c_str(), other.c_str());
    std::printf("fopen %.2f us\nexact %.2f us\nratio_exact %.3f\n", median(fopen_us),
                median(exact_us), median(exact_ratio));
    std::printf("readdir %.2f us\nother %.2f us\nratio_other %.3f\n", median(scan_us),
                median(other_us), median(other_ratio));
    return 0;
}
