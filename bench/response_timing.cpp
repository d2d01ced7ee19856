// response_timing - a response file of about 1 MB of arguments against the
// same arguments in argv: response_timing FILE [REPETITIONS] writes FILE,
// then parses both ways, interleaved, in one process with the file in the
// page cache, and prints the median microseconds of each and their ratio.
// bench/run also times vsltry both ways, as a user runs it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <voskar/params.h>

using Clock = std::chrono::steady_clock;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Switches with values and without, positional texts at the two positions:
// 32,000 words of about 32 bytes, within a parse's 32,767 words and 1 MiB.
std::vector<std::string> arguments()
{
    std::vector<std::string> words;
    for (int i = 0; i < 32000; ++i) {
        char text[64];
        if (i % 4 == 0)
            std::snprintf(text, sizeof text, "/OUTPUT=C:\\OUT\\FILE%05d.DAT_____", i);
        else if (i % 4 == 1)
            std::snprintf(text, sizeof text, "/LOG=\"log %07d of the run\"", i);
        else if (i % 4 == 2)
            std::snprintf(text, sizeof text, "/NOVERBOSE/VERBOSE/NOQUIET/QUIET");
        else
            std::snprintf(text, sizeof text, "/L=value-%020d", i);
        words.emplace_back(text);
    }
    return words;
}

ParamDef record(ParamFlags flags, const char *name, ParamDef *next)
{
    ParamDef p = {};
    p.flags = flags;
    std::strncpy(p.name, name, sizeof p.name);
    p.next = next;
    return p;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: response_timing FILE [REPETITIONS]\n", stderr);
        return 1;
    }
    size_t repetitions = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 11;
    std::vector<std::string> words = arguments();
    // The file: the words one a line, quoted where the argv text holds a blank.
    std::FILE *file = std::fopen(argv[1], "wb");
    if (file == nullptr)
        return 1;
    size_t bytes = 0;
    for (std::string &w : words) {
        std::string line = w + "\n";
        bytes += line.size();
        std::fputs(line.c_str(), file);
        w.erase(std::remove(w.begin(), w.end(), '"'), w.end());   // argv has no quotes
    }
    if (std::fclose(file) != 0)
        return 1;

    ParamDef quiet = record(PF_SWITCH | PF_NEGATABLE, "QUIET", nullptr);
    ParamDef verbose = record(PF_SWITCH | PF_NEGATABLE, "VERBOSE", &quiet);
    ParamDef log = record(PF_SWITCH | VALUE_OPTIONAL, "LOG", &verbose);
    ParamDef output = record(PF_SWITCH | VALUE_REQUIRED, "OUTPUT", &log);
    CommandDef command = {4, &output};

    std::vector<char *> direct{const_cast<char *>("prog")};
    for (std::string &w : words)
        direct.push_back(w.data());
    direct.push_back(nullptr);
    std::string at = std::string("@") + argv[1];
    char *through_file[] = {const_cast<char *>("prog"), at.data(), nullptr};
    VskParseOptions options;
    options.size = sizeof options;
    options.prompter = &vsk_no_prompts;
    options.environment = nullptr;
    options.response_files = 1;

    std::vector<double> file_us, argv_us, ratios;
    for (size_t r = 0; r < repetitions + 1; ++r) {     // the first round only warms up
        double both[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            bool file_side = (side == 0) == (r % 2 == 0);
            VskError error = {0, nullptr};
            Clock::time_point start = Clock::now();
            int code = file_side ? vsk_parse_with(&command, 2, through_file, &options, &error)
                                 : vsk_parse(&command, static_cast<int>(direct.size() - 1),
                                             direct.data(), &vsk_no_prompts, &error);
            std::chrono::duration<double, std::micro> spent = Clock::now() - start;
            if (code != 0) {
                std::fprintf(stderr, "response_timing: %s", error.message);
                return 1;
            }
            both[file_side ? 0 : 1] = spent.count();
        }
        if (r == 0)
            continue;
        file_us.push_back(both[0]);
        argv_us.push_back(both[1]);
        ratios.push_back(both[0] / both[1]);
    }
    vsk_release(&command);
    std::printf("bytes %zu\nwords %zu\n", bytes, words.size());
    std::printf("file %.0f\nargv %.0f\nratio %.3f\n", median(file_us), median(argv_us),
                median(ratios));

    return 0;
}
