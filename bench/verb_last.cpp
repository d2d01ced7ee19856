// verb_last - vsk_parse_verb of the last function of a library against
// vsk_load of it by name: verb_last LIBRARY FUNCTION [REPETITIONS] times
// both, interleaved, in one process with the file in the page cache, and
// prints the median microseconds of each, their ratio, and the heap the
// verb parse holds at its peak beyond the load's peak, a function: with
// the word on the command line (the pass chooses as it reads, keeping no
// names) and with the word answered at the "Command" prompt (the names
// kept while it is asked).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <voskar/params.h>

using Clock = std::chrono::steady_clock;

// The heap in use and its peak, counted by usable size through the C
// library's own allocator (this program's malloc is the runtime's).
static size_t in_use = 0, peak = 0;

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void __libc_free(void *block);

static void *counted(void *block)
{
    if (block != nullptr) {
        in_use += malloc_usable_size(block);
        peak = std::max(peak, in_use);
    }
    return block;
}

void *malloc(size_t size)
{
    return counted(__libc_malloc(size));
}

void *calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}

void *realloc(void *block, size_t size)
{
    if (block != nullptr)
        in_use -= malloc_usable_size(block);
    void *grown = __libc_realloc(block, size);
    if (grown == nullptr && block != nullptr && size > 0)
        in_use += malloc_usable_size(block);    // the old block stays
    return counted(grown);
}

void free(void *block)
{
    if (block != nullptr)
        in_use -= malloc_usable_size(block);
    __libc_free(block);
}
}

// The prompter's answer: the function's name.
static char *answer_name(void *context, const char *label)
{
    (void)label;
    const char *name = static_cast<const char *>(context);
    char *copy = static_cast<char *>(std::malloc(std::strlen(name) + 1));
    if (copy != nullptr)
        std::strcpy(copy, name);
    return copy;
}

static double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The peak heap of one call beyond what was in use before it, and its
// time in microseconds.
template <class Call> static double measure(Call call, size_t *beyond)
{
    size_t before = in_use;
    peak = in_use;
    Clock::time_point start = Clock::now();
    call();
    std::chrono::duration<double, std::micro> spent = Clock::now() - start;
    *beyond = peak - before;
    return spent.count();
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: verb_last LIBRARY FUNCTION [REPETITIONS]\n", stderr);
        return 1;
    }
    size_t repetitions = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 11;
    std::vector<double> load_us, verb_us, ratios;
    size_t load_peak = 0, verb_peak = 0;
    std::string program = "tool", word = argv[2];
    char *verb_argv[] = {program.data(), word.data(), nullptr};
    int failed = 0;
    for (size_t r = 0; r < repetitions + 1; ++r) {     // the first round only warms up
        double both[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            bool load_side = (side == 0) == (r % 2 == 0);
            CommandDef command = {0, nullptr};
            VskError error = {0, nullptr};
            char verb[VSK_VERB_SIZE];
            if (load_side)
                both[0] = measure([&] { failed |= vsk_load(argv[1], argv[2], &command, &error); },
                                  &load_peak);
            else
                both[1] = measure([&] {
                    failed |= vsk_parse_verb(argv[1], &command, verb, 2, verb_argv,
                                             &vsk_defer_prompts, &error);
                }, &verb_peak);
            vsk_release(&command);
            vsk_error_free(&error);
        }
        if (r == 0)
            continue;
        load_us.push_back(both[0]);
        verb_us.push_back(both[1]);
        ratios.push_back(both[1] / both[0]);
    }
    if (failed) {
        std::fputs("verb_last: a load or a verb parse failed\n", stderr);
        return 1;
    }
    // The word asked for: the names are kept while the prompter answers.
    size_t prompted_peak = 0;
    {
        CommandDef command = {0, nullptr};
        VskError error = {0, nullptr};
        char verb[VSK_VERB_SIZE];
        char *alone[] = {program.data(), nullptr};
        VskPrompter prompter = {answer_name, argv[2]};
        measure([&] { failed |= vsk_parse_verb(argv[1], &command, verb, 1, alone, &prompter, &error); },
                &prompted_peak);
        vsk_release(&command);
        vsk_error_free(&error);
    }
    // The functions: the blocks of the library, counted by vsk_format_verbs' lines.
    VskError error = {0, nullptr};
    int length = vsk_format_verbs(argv[1], nullptr, 0, &error);
    std::vector<char> list(length > 0 ? static_cast<size_t>(length) + 1 : 1);
    vsk_format_verbs(argv[1], list.data(), list.size(), &error);
    size_t functions = static_cast<size_t>(std::count(list.begin(), list.end(), '\n'));
    std::printf("functions %zu\n", functions);
    std::printf("vsk_load %.1f us\n", median(load_us));
    std::printf("vsk_parse_verb %.1f us\n", median(verb_us));
    std::printf("ratio %.3f\n", median(ratios));
    auto per_function = [&](size_t peak_bytes) {
        return functions > 0 ? static_cast<double>(peak_bytes - std::min(peak_bytes, load_peak)) /
                                   static_cast<double>(functions)
                             : 0.0;
    };
    std::printf("beyond %.2f bytes a function\n", per_function(verb_peak));
    std::printf("beyond_prompted %.2f bytes a function\n", per_function(prompted_peak));
    return 0;
}
