// thread_scaling - the runtime's calls in threads at once: thread_scaling
// LIBRARY FUNCTION THREADS [ROUNDS [REPETITIONS]] times one thread doing
// ROUNDS rounds of vsk_load, vsk_parse (of the switch set's tokens) and
// vsk_release, then THREADS threads doing ROUNDS rounds each, interleaved,
// and prints the median milliseconds of each and their ratio: 1 where the
// threads run wholly in parallel, THREADS where they run one at a time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <voskar/params.h>

#include "switch_set.h"

using Clock = std::chrono::steady_clock;

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Work {
    const char *library;
    const char *function;
    std::vector<char *> argv;       // the program, then "/" + token for each token
    size_t rounds;
};

// rounds of load, parse and release; false when a call failed.
static bool one_thread(const Work &work)
{
    for (size_t r = 0; r < work.rounds; ++r) {
        CommandDef command = {0, nullptr};
        VskError error = {0, nullptr};
        bool done = vsk_load(work.library, work.function, &command, &error) == 0 &&
                    vsk_parse(&command, static_cast<int>(work.argv.size()), work.argv.data(),
                              &vsk_no_prompts, &error) == 0;
        vsk_release(&command);
        vsk_error_free(&error);
        if (!done)
            return false;
    }
    return true;
}

// Milliseconds for threads threads doing the work each; negative on failure.
static double timed(const Work &work, size_t threads)
{
    std::vector<std::thread> running;
    std::vector<char> ok(threads, 0);
    Clock::time_point start = Clock::now();
    for (size_t t = 0; t < threads; ++t)
        running.emplace_back([&work, &ok, t] { ok[t] = one_thread(work) ? 1 : 0; });
    for (std::thread &thread : running)
        thread.join();
    std::chrono::duration<double, std::milli> spent = Clock::now() - start;
    return std::count(ok.begin(), ok.end(), 1) == static_cast<long>(threads) ? spent.count() : -1;
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fputs("usage: thread_scaling LIBRARY FUNCTION THREADS [ROUNDS [REPETITIONS]]\n",
                   stderr);
        return 1;
    }
    size_t threads = std::strtoul(argv[3], nullptr, 10);
    Work work = {argv[1], argv[2], {}, argc > 4 ? std::strtoul(argv[4], nullptr, 10) : 2000};
    size_t repetitions = argc > 5 ? std::strtoul(argv[5], nullptr, 10) : 7;
    if (threads == 0 || work.rounds == 0 || repetitions == 0) {
        std::fputs("thread_scaling: THREADS, ROUNDS and REPETITIONS must be positive\n", stderr);
        return 1;
    }
    std::vector<std::string> storage = {"thread_scaling"};
    for (const std::string &token : bench::switch_tokens(20, 1))
        storage.push_back("/" + token);
    for (std::string &s : storage)
        work.argv.push_back(s.data());

    std::vector<double> one_ms, all_ms, ratios;
    for (size_t r = 0; r < repetitions + 1; ++r) {     // the first round only warms up
        bool one_first = r % 2 == 0;
        double one = one_first ? timed(work, 1) : 0;
        double all = timed(work, threads);
        if (!one_first)
            one = timed(work, 1);
        if (one < 0 || all < 0) {
            std::fputs("thread_scaling: a load or parse failed\n", stderr);
            return 1;
        }
        if (r == 0)
            continue;
        one_ms.push_back(one);
        all_ms.push_back(all);
        ratios.push_back(all / one);
    }
    std::printf("threads %zu rounds %zu\n", threads, work.rounds);
    std::printf("one %.2f ms\n", median(one_ms));
    std::printf("all %.2f ms\n", median(all_ms));
    std::printf("ratio %.3f\n", median(ratios));
    return 0;
}
