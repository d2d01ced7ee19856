// parse_timing - parse_command_line against getopt_long on the same command
// line, in one process: parse_timing [--shared-leading-letters] [TOKENS
// [REPETITIONS]] (20000, 21) times both over TOKENS switch tokens of the
// 50-switch set (or of the set whose nine-letter names share their first
// letters), interleaved, and prints the median ns per token of each and
// their ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "getopt_side.h"
#include "switch_set.h"

using Clock = std::chrono::steady_clock;

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The switch set as the runtime's in-memory definition.
static CommandDef build_command(std::vector<ParamDef> &records)
{
    const std::vector<bench::BenchSwitch> &set = bench::switch_set();
    records.assign(set.size(), ParamDef{});
    for (size_t i = 0; i < set.size(); ++i) {
        ParamDef &p = records[i];
        p.flags = set[i].flags;
        std::memcpy(p.name, set[i].name.c_str(), set[i].name.size());
        p.default_text = set[i].default_text == "~" ? nullptr : set[i].default_text.c_str();
        p.next = i + 1 < set.size() ? &records[i + 1] : nullptr;
    }
    return CommandDef{static_cast<int16_t>(set.size()), records.data()};
}

// argv for one side: the program, then prefix + token for every token.
static std::vector<char *> arguments(std::vector<std::string> &storage,
                                     const std::vector<std::string> &tokens, const char *prefix)
{
    storage.assign(1, "parse_timing");
    for (const std::string &t : tokens)
        storage.push_back(prefix + t);
    std::vector<char *> argv;
    for (std::string &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return argv;
}

static std::vector<bench::Outcome> runtime_outcomes(const std::vector<ParamDef> &records)
{
    std::vector<bench::Outcome> outcomes;
    for (const ParamDef &p : records)
        outcomes.push_back({p.status, p.value});
    return outcomes;
}

int main(int argc, char **argv)
{
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--shared-leading-letters") == 0) {
        bench::choose_switch_set(bench::SHARED_LEADING_LETTERS);
        first = 2;
    }
    size_t count = argc > first ? std::strtoul(argv[first], nullptr, 10) : 20000;
    size_t repetitions = argc > first + 1 ? std::strtoul(argv[first + 1], nullptr, 10) : 21;
    if (count == 0 || repetitions == 0) {
        std::fputs("usage: parse_timing [--shared-leading-letters] [TOKENS [REPETITIONS]]\n",
                   stderr);
        return 1;
    }
    std::vector<std::string> tokens = bench::switch_tokens(count, 1);
    std::vector<std::string> runtime_storage, getopt_storage;
    std::vector<char *> runtime_argv = arguments(runtime_storage, tokens, "/");
    std::vector<char *> getopt_argv = arguments(getopt_storage, tokens, "--");
    int runtime_argc = static_cast<int>(runtime_argv.size() - 1);
    int getopt_argc = static_cast<int>(getopt_argv.size() - 1);

    std::vector<ParamDef> records;
    CommandDef command = build_command(records);
    current_command = &command;
    std::vector<bench::Outcome> peer;

    std::vector<double> runtime_ns, getopt_ns, ratios;
    for (size_t r = 0; r < repetitions + 1; ++r) {     // the first round only warms up
        double both[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            bool runtime_side = (side == 0) == (r % 2 == 0);    // alternate who goes first
            Clock::time_point start = Clock::now();
            if (runtime_side) {
                parse_command_line("", runtime_argc, runtime_argv.data());
            } else if (!bench::getopt_parse(getopt_argc, getopt_argv.data(), peer)) {
                std::fputs("parse_timing: getopt_long refused the command line\n", stderr);
                return 1;
            }
            std::chrono::duration<double, std::nano> spent = Clock::now() - start;
            both[runtime_side ? 0 : 1] = spent.count() / static_cast<double>(count);
        }
        if (r == 0)
            continue;
        runtime_ns.push_back(both[0]);
        getopt_ns.push_back(both[1]);
        ratios.push_back(both[0] / both[1]);
    }

    // Both must have read the command line alike, values included.
    std::string runtime_lines = bench::outcome_lines(runtime_outcomes(records));
    if (runtime_lines != bench::outcome_lines(peer)) {
        std::fputs("parse_timing: parse_command_line and getopt_long disagree\n", stderr);
        return 1;
    }
    std::printf("tokens %zu repetitions %zu\n", count, repetitions);
    std::printf("parse_command_line %.1f ns/token\n", median(runtime_ns));
    std::printf("getopt_long %.1f ns/token\n", median(getopt_ns));
    std::printf("ratio %.3f\n", median(ratios));
    return 0;
}
