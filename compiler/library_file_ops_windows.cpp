// library_file_ops_windows.cpp - the Windows host's file operations behind
// the library file: the same contracts as the POSIX ones beside it, with
// files known by volume and file index and the temporary moved over the
// library by the system's replace calls.
#include "library_file_ops.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

// Whether descriptor is open on some handle of the process.
static bool descriptor_open(int descriptor)
{
    intptr_t handle = _get_osfhandle(descriptor);
    return handle != -1 && handle != -2;
}

bool open_standard_descriptors()
{
    bool output_open = true;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (descriptor_open(descriptor))
            continue;
        if (descriptor == 1)
            output_open = false;
        int opened = _open("NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            _dup2(opened, descriptor);
            _close(opened);
        }
    }
    // Unbuffered, so that what goes to standard error (the sign-on first)
    // comes ahead of standard output on a console or pipe they share.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    return output_open;
}

// The identity of the file open on handle: its volume and file index.
static bool file_identity(HANDLE handle, BY_HANDLE_FILE_INFORMATION &info)
{
    return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info) != 0;
}

// The file path names, opened for no access at all (a directory too);
// INVALID_HANDLE_VALUE when there is none.
static HANDLE open_for_identity(const char *path)
{
    return CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool is_same_file(FILE *source, const char *path)
{
    HANDLE source_handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(source)));
    HANDLE other = open_for_identity(path);
    BY_HANDLE_FILE_INFORMATION source_info, other_info;
    bool same = file_identity(source_handle, source_info) && file_identity(other, other_info) &&
                source_info.dwVolumeSerialNumber == other_info.dwVolumeSerialNumber &&
                source_info.nFileIndexHigh == other_info.nFileIndexHigh &&
                source_info.nFileIndexLow == other_info.nFileIndexLow;
    if (other != INVALID_HANDLE_VALUE)
        CloseHandle(other);
    return same;
}

// The library written in place: created or truncated at path itself.
static bool create_in_place(LibraryFile &library, const char *path)
{
    library.file = std::fopen(path, "wb");
    return library.file != nullptr;
}

// Whether a library at path may be written under a temporary name: no file
// is there yet, or a plain disk file with one link that can be written.
static bool replaceable(const char *path)
{
    HANDLE existing = CreateFileA(path, GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (existing == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND;
    BY_HANDLE_FILE_INFORMATION info;
    const DWORD not_plain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    bool plain = GetFileType(existing) == FILE_TYPE_DISK && file_identity(existing, info) &&
                 info.nNumberOfLinks == 1 && (info.dwFileAttributes & not_plain) == 0;
    CloseHandle(existing);
    return plain;
}

// A new file beside path named "." + its name + a unique suffix, open for
// writing; null when none can be made there.
static FILE *create_temporary(const char *path, std::string &temporary)
{
    std::string target = path;
    size_t separator = target.find_last_of("\\/:");
    size_t base = separator == std::string::npos ? 0 : separator + 1;
    unsigned long process = GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%lX%02X", process, attempt);
        temporary = target.substr(0, base) + "." + target.substr(base) + suffix;
        HANDLE handle = CreateFileA(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return nullptr;
        }
        int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (descriptor < 0) {
            CloseHandle(handle);
            DeleteFileA(temporary.c_str());
            return nullptr;
        }
        FILE *file = _fdopen(descriptor, "wb");
        if (file == nullptr) {
            _close(descriptor);
            DeleteFileA(temporary.c_str());
        }
        return file;
    }
    return nullptr;
}

bool create_library(LibraryFile &library, const char *path)
{
    library = LibraryFile();
    if (!replaceable(path))
        return create_in_place(library, path);
    std::string temporary;
    FILE *file = create_temporary(path, temporary);
    if (file == nullptr)
        return create_in_place(library, path);
    library.file = file;
    library.temporary = temporary;
    library.target = path;
    return true;
}

// The temporary takes the target's name: over an existing file with
// ReplaceFile, which keeps that file's attributes and security; where that
// is refused, or no file is there, by MoveFileEx.
static bool move_over(const char *temporary, const char *target)
{
    if (GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES &&
        ReplaceFileA(target, temporary, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr) != 0)
        return true;
    return MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool close_library(LibraryFile &library)
{
    bool lost = std::ferror(library.file) != 0;     // a write failed earlier in the run
    bool closed = std::fclose(library.file) == 0;
    library.file = nullptr;
    if (library.temporary.empty())
        return closed && !lost;
    if (!move_over(library.temporary.c_str(), library.target.c_str())) {
        DeleteFileA(library.temporary.c_str());
        return false;
    }
    return closed && !lost;
}
