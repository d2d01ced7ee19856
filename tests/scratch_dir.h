// scratch_dir.h - a fresh directory per test, removed with everything in it,
// and the ways tests write, read and list what lies there.
#ifndef VOSKAR_TESTS_SCRATCH_DIR_H
#define VOSKAR_TESTS_SCRATCH_DIR_H

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "process.h"

// A fresh directory, private to its owner unless made with a mode (0755 lets
// every user pass through it); removed at the end, whatever lies in it.
struct Scratch {
    std::string dir = make_temp_dir();
    Scratch() = default;
    explicit Scratch(mode_t mode) { chmod(dir.c_str(), mode); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string path(const std::string &name) const { return dir + "/" + name; }
    void write(const std::string &name, const std::string &bytes) const { write_file(path(name), bytes); }
    std::string read(const std::string &name) const { return read_file(path(name)); }
    // Write a file, creating the directories on its way.
    void put(const std::string &name, const std::string &bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        write_file(path(name), bytes);
    }
    // The entries of dir or of its subdirectory sub (not below), sorted.
    std::vector<std::string> entries(const std::string &sub = ".") const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(path(sub)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Every entry below dir, relative and sorted.
    std::vector<std::string> all_entries() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
            names.push_back(entry.path().lexically_relative(dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Every regular file and symbolic link below dir, relative and sorted.
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
            if (entry.is_symlink() || entry.is_regular_file())
                names.push_back(entry.path().lexically_relative(dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

#endif
