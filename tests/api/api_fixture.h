// api_fixture.h - definitions and libraries for the in-process API tests.
#ifndef VOSKAR_TESTS_API_FIXTURE_H
#define VOSKAR_TESTS_API_FIXTURE_H

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <voskar/params.h>

// A definition the test builds: records "P1", switches, in list order.
struct Definition {
    // The command and each record's next point into this vector, so it must not grow or be
    // reassigned once the constructor has run.
    std::vector<ParamDef> records;
    CommandDef command = {0, nullptr};

    Definition(std::initializer_list<ParamDef> list) : records(list)
    {
        // The bound i + 1 < size() also holds for an empty list, where size() - 1 would wrap
        // round.
        for (size_t i = 0; i + 1 < records.size(); ++i)
            records[i].next = &records[i + 1];
        if (!records.empty())
            records.back().next = nullptr;
        command = {static_cast<int16_t>(records.size()), records.empty() ? nullptr : &records[0]};
    }
    // A copy's links would still lead into the source's records; deleting it also leaves no
    // implicit move.
    Definition(const Definition &) = delete;
};

inline ParamDef record(ParamFlags flags, const char *name, const char *prompt = nullptr,
                       const char *default_text = nullptr)
{
    // Zeroing first pads a short name with NULs and leaves next and value null.
    ParamDef p = {};
    p.flags = flags;
    std::memcpy(p.name, name, std::min(std::strlen(name), sizeof p.name));   // 16 fill it
    p.prompt = prompt;
    p.default_text = default_text;
    return p;
}

// An argv of the program "prog" and the arguments.
struct Arguments {
    std::vector<std::string> texts;
    std::vector<char *> argv;
    explicit Arguments(std::vector<std::string> arguments) : texts(std::move(arguments))
    {
        // The program name goes in before the pointers are taken, since inserting moves the
        // strings.
        texts.insert(texts.begin(), "prog");
        for (std::string &t : texts)
            argv.push_back(t.data());
        // The closing null is not counted by argc(): two arguments give argc 3 and four entries in
        // argv.
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(texts.size()); }
};

// The bytes of examples/TOOLBOX.VSD compiled by vsdc, and the library's
// path (compiled once per process into a temporary directory).
struct Toolbox {
    std::string dir;
    std::string path;
    std::string bytes;
    ~Toolbox()
    {
        // The error_code form reports a failure without throwing, which a destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

inline const Toolbox &toolbox()
{
    // A function-local static is initialised once even when several threads arrive together.
    static Toolbox t = [] {
        Toolbox made;
        // The process id keeps test programs running at the same time in separate directories.
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("voskar-api-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::string source = std::string(VOSKAR_SOURCE_DIR) + "/examples/TOOLBOX";
        // A slash starts a switch even inside an argument, so the path is passed with backslashes.
        for (char &c : source)
            if (c == '/')
                c = '\\';
        std::string command = "cd '" + dir.string() + "' && '" + VSDC_PATH + "' '" + source +
                              "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            std::abort();
        made.dir = dir.string();
        made.path = (dir / "TOOLBOX.VSL").string();
        std::ifstream in(made.path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        made.bytes = all.str();
        return made;
    }();
    return t;
}

#endif
