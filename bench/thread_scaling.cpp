// thread_scaling - whether threads that load and parse at once run in
// parallel: thread_scaling LIBRARY FUNCTION THREADS ROUNDS REPETITIONS
// [ARGUMENT ...] times ROUNDS of (vsk_load_memory, vsk_parse of the
// ARGUMENTs, vsk_release) in one thread, and the same ROUNDS in each of
// THREADS threads at once, interleaved REPETITIONS times, and prints the
// median of each and their ratio (1 is perfect scaling, THREADS serial).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <voskar/params.h>

using Clock = std::chrono::steady_clock;

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Work {
    std::string bytes;
    const char *function;
    std::vector<char *> argv;
    long rounds;
};

// ROUNDS loads, parses and releases; exits on a failure.
static void rounds_of(const Work &work)
{
    for (long r = 0; r < work.rounds; ++r) {
        CommandDef command = {0, nullptr};
        if (vsk_load_memory(work.bytes.data(), work.bytes.size(), "LIB.VSL", work.function,
                            &command, nullptr) != 0 ||
            vsk_parse(&command, static_cast<int>(work.argv.size() - 1), work.argv.data(),
                      &vsk_no_prompts, nullptr) != 0) {
            std::fputs("thread_scaling: the load or the parse failed\n", stderr);
            std::exit(1);
        }
        vsk_release(&command);
    }
}

// Milliseconds for threads threads doing the work at once.
static double time_threads(const Work &work, int threads)
{
    Clock::time_point start = Clock::now();
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i)
        running.emplace_back(rounds_of, std::cref(work));
    for (std::thread &t : running)
        t.join();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int main(int argc, char **argv)
{
    if (argc < 6) {
        std::fputs("usage: thread_scaling LIBRARY FUNCTION THREADS ROUNDS REPETITIONS "
                   "[ARGUMENT ...]\n",
                   stderr);
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    Work work = {all.str(), argv[2], {argv[0]}, std::strtol(argv[4], nullptr, 10)};
    work.argv.insert(work.argv.end(), argv + 6, argv + argc);
    work.argv.push_back(nullptr);
    int threads = std::atoi(argv[3]);
    long repetitions = std::strtol(argv[5], nullptr, 10);
    std::vector<double> one, many, ratios;
    for (long r = 0; r < repetitions + 1; ++r) {    // the first round only warms up
        double pair[2];
        for (int side = 0; side < 2; ++side) {
            bool alone = (side == 0) == (r % 2 == 0);
            pair[alone ? 0 : 1] = time_threads(work, alone ? 1 : threads);
        }
        if (r == 0)
            continue;
        one.push_back(pair[0]);
        many.push_back(pair[1]);
        ratios.push_back(pair[1] / pair[0]);
    }
    std::printf("one %.1f ms\n", median(one));
    std::printf("threads %d\n", threads);
    std::printf("all %.1f ms\n", median(many));
    std::printf("ratio %.3f\n", median(ratios));
    return 0;
}
