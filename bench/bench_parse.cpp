// bench_parse - the parser on a typical command line, and line normalization.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "compiler.h"
#include <voskar/params.h>

// Times the parser over a chained list of six records, then normalize_line over one loosely spaced
// line. parse_command_line is handed no definition, so current_command is set first. Records and
// argument texts are built once outside the timed loop, and each pass parses the same ones again.
static void BM_ParseCommandLine(benchmark::State &state)
{
    ParamDef records[6] = {};
    const char *names[] = {"P1", "P2", "CONFIRM", "LOG", "MODE", "LISTALL"};
    const ParamFlags flags[] = {PF_REQUIRED, 0, PF_SWITCH | PF_NEGATABLE | DEFAULT_ON,
                                PF_SWITCH | VALUE_REQUIRED, PF_SWITCH | VALUE_OPTIONAL | DEFAULT_STRING,
                                PF_SWITCH};
    for (int i = 0; i < 6; ++i) {
        records[i].flags = flags[i];
        // No terminator is copied; the zero-initialized records supply the zeros after the name.
        std::memcpy(records[i].name, names[i], std::strlen(names[i]));
        records[i].default_text = "BINARY";
        records[i].next = i < 5 ? &records[i + 1] : nullptr;
    }
    CommandDef command = {6, records};
    current_command = &command;
    std::vector<std::string> texts = {"copy", "from.txt", "to.txt/noconf", "/log=copy.log",
                                      "/mode=text/lista"};
    // These pointers lead into texts, which must stay unchanged while argv is in use.
    std::vector<char *> argv;
    for (std::string &t : texts)
        argv.push_back(t.data());
    for (auto _ : state)
        parse_command_line("", static_cast<int>(argv.size()), argv.data());
}
BENCHMARK(BM_ParseCommandLine);

static void BM_NormalizeLine(benchmark::State &state)
{
    const std::string source = "  /Mode ; Value ; Default = \"Binary mode\"   ! how files are copied";
    char line[132];
    for (auto _ : state) {
        // normalize_line works in the buffer itself, so each pass restores the raw line,
        // terminator included.
        std::memcpy(line, source.c_str(), source.size() + 1);
        normalize_line(line);
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_NormalizeLine);

BENCHMARK_MAIN();
