// library_file_ops.cpp - the POSIX host's file operations behind the library
// file (the Windows ones are in library_file_ops_windows.cpp).
#include "library_file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

// The library's stream buffer: blocks reach the file in large writes.
static constexpr size_t LIBRARY_BUFFER = 1 << 16;

bool open_standard_descriptors()
{
    bool output_open = true;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (descriptor == 1)
            output_open = false;
        int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
    return output_open;
}

bool is_same_file(FILE *source, const char *path)
{
    struct stat source_stat, path_stat;
    return fstat(fileno(source), &source_stat) == 0 && stat(path, &path_stat) == 0 &&
           source_stat.st_dev == path_stat.st_dev && source_stat.st_ino == path_stat.st_ino;
}

// The library written in place: created or truncated at path itself.
static bool create_in_place(LibraryFile &library, const char *path)
{
    library.file = std::fopen(path, "wb");
    if (library.file != nullptr)
        std::setvbuf(library.file, nullptr, _IOFBF, LIBRARY_BUFFER);
    return library.file != nullptr;
}

// The file a library name stands for: a symbolic link's final target, or
// the name itself; empty for a link that leads to no file.
static std::string target_of(const char *path)
{
    struct stat link_stat;
    if (lstat(path, &link_stat) != 0 || !S_ISLNK(link_stat.st_mode))
        return path;
    char *resolved = realpath(path, nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string target = resolved;
    std::free(resolved);
    return target;
}

bool create_library(LibraryFile &library, const char *path)
{
    library = LibraryFile();
    std::string target = target_of(path);
    if (target.empty())
        return create_in_place(library, path);
    mode_t mode;
    struct stat existing;
    if (stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode) || existing.st_nlink > 1)
            return create_in_place(library, path);
        int writable = open(target.c_str(), O_WRONLY | O_CLOEXEC);  // not truncated
        if (writable < 0)
            return create_in_place(library, path);
        close(writable);
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    size_t slash = target.rfind('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string temporary = target.substr(0, base) + "." + target.substr(base) + ".XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return create_in_place(library, path);
    FILE *file = fchmod(descriptor, mode) == 0 ? fdopen(descriptor, "wb") : nullptr;
    if (file == nullptr) {
        close(descriptor);
        unlink(temporary.c_str());
        return create_in_place(library, path);
    }
    std::setvbuf(file, nullptr, _IOFBF, LIBRARY_BUFFER);
    library.file = file;
    library.temporary = temporary;
    library.target = target;
    return true;
}

bool close_library(LibraryFile &library)
{
    bool lost = std::ferror(library.file) != 0;     // a write failed earlier in the run
    bool closed = std::fclose(library.file) == 0;
    library.file = nullptr;
    if (library.temporary.empty())
        return closed && !lost;
    if (std::rename(library.temporary.c_str(), library.target.c_str()) != 0) {
        unlink(library.temporary.c_str());
        return false;
    }
    return closed && !lost;
}
