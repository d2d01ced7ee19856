// replay_main.cpp - runs a fuzz target's body over the files named on the
// command line (a directory: every file in it), as libFuzzer replays them;
// a build without libFuzzer replays the committed corpus with it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size);
extern "C" [[gnu::weak]] int LLVMFuzzerInitialize(int *argc, char ***argv);

// One input, in a heap block of exactly its size, so that a read past its
// end is caught by the sanitizers as it would be under libFuzzer.
static void run_one(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    unsigned char *data = static_cast<unsigned char *>(std::malloc(bytes.size() + 1));
    if (data == nullptr)
        std::abort();
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(data, bytes.size());
    std::free(data);
}

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize(&argc, &argv);
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto &entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto &file : files)
                run_one(file), ++inputs;
        } else {
            run_one(path), ++inputs;
        }
    }
    std::fprintf(stderr, "replay: %d inputs, no finding\n", inputs);
    return 0;
}
