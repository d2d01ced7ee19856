// load_last - load_function of one function against reading the whole
// library: load_last LIBRARY FUNCTION [REPETITIONS] times both, interleaved,
// in one process with the file in the page cache, and prints the median
// microseconds of each and their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <voskar/params.h>

using Clock = std::chrono::steady_clock;

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every byte of the file through a 1 MiB buffer, stdio's own left out:
// the best a read of the file gives. The byte count.
static size_t read_whole(const char *name)
{
    static char buffer[1 << 20];
    std::FILE *file = std::fopen(name, "rb");
    if (file == nullptr)
        return 0;
    std::setvbuf(file, nullptr, _IONBF, 0);
    size_t total = 0, got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        total += got;
    std::fclose(file);
    return total;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: load_last LIBRARY FUNCTION [REPETITIONS]\n", stderr);
        return 1;
    }
    size_t repetitions = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 11;
    std::vector<double> load_us, read_us, ratios;
    size_t bytes = 0;
    int16_t records = 0;
    for (size_t r = 0; r < repetitions + 1; ++r) {     // the first round only warms up
        double both[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            bool load_side = (side == 0) == (r % 2 == 0);
            Clock::time_point start = Clock::now();
            if (load_side) {
                CommandDef command = {0, nullptr};  // the runtime keeps what it loads
                load_function(argv[1], argv[2], &command);
                records = command.count;
            } else {
                bytes = read_whole(argv[1]);
            }
            std::chrono::duration<double, std::micro> spent = Clock::now() - start;
            both[load_side ? 0 : 1] = spent.count();
        }
        if (r == 0)
            continue;
        load_us.push_back(both[0]);
        read_us.push_back(both[1]);
        ratios.push_back(both[0] / both[1]);
    }
    std::printf("bytes %zu records %d\n", bytes, records);
    std::printf("load_function %.1f us\n", median(load_us));
    std::printf("read %.1f us\n", median(read_us));
    std::printf("ratio %.3f\n", median(ratios));
    return 0;
}
