// library_file_ops_windows.cpp - the Windows host's part of the library
// file: the same contracts as the POSIX ones beside it, with files known by
// volume and file index, a writers' lock on a byte beyond any file's end,
// and the temporary moved over the library by the system's replace calls
// (which keep the old file's attributes and security).
#include "library_file_ops.h"
#include "library_host.h"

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

// ---- the console's break events ----------------------------------------------

// The temporary a break removes (the handler runs on a thread of its own).
static const char *volatile signal_temporary = nullptr;

// Whether breaks are held: the handler then waits until they are released,
// or until the process ends, which drops the break.
static volatile LONG breaks_held = 0;

// Remove the temporary, then let the system end the process as it would.
static BOOL WINAPI end_by_break(DWORD)
{
    while (breaks_held != 0)
        Sleep(1);
    const char *temporary = signal_temporary;
    if (temporary != nullptr)
        DeleteFileA(temporary);     // opened with FILE_SHARE_DELETE: gone when closed
    return FALSE;
}

void catch_ending_signals()
{
    SetConsoleCtrlHandler(end_by_break, TRUE);
}

void remove_on_signal(const char *temporary)
{
    signal_temporary = temporary;
}

void hold_ending_signals()
{
    InterlockedExchange(&breaks_held, 1);
}

void release_ending_signals()
{
    InterlockedExchange(&breaks_held, 0);
}

// ---- files -------------------------------------------------------------------

// A descriptor over handle, or -1 (and the handle closed).
static int descriptor_of(HANDLE handle)
{
    if (handle == INVALID_HANDLE_VALUE)
        return -1;
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0)
        CloseHandle(handle);
    return descriptor;
}

static HANDLE handle_of(int descriptor)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

static const DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool open_existing(const char *path, ExistingFile &existing)
{
    existing = ExistingFile();
    existing.target = path;
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, share_all, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    BY_HANDLE_FILE_INFORMATION info;
    existing.regular = GetFileType(handle) == FILE_TYPE_DISK && file_identity(handle, info) &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    DWORD name_attributes = GetFileAttributesA(path);     // of a link itself, not its target
    existing.replaceable = existing.regular && info.nNumberOfLinks == 1 &&
                           name_attributes != INVALID_FILE_ATTRIBUTES &&
                           (name_attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    existing.descriptor = descriptor_of(handle);
    return existing.descriptor >= 0;
}

int create_new_file(const char *path)
{
    return descriptor_of(CreateFileA(path, GENERIC_WRITE, share_all, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
}

int create_temporary(const ExistingFile &existing, std::string &temporary)
{
    const std::string &target = existing.target;
    size_t separator = target.find_last_of("\\/:");
    size_t base = separator == std::string::npos ? 0 : separator + 1;
    unsigned long process = GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%lX%02X", process, attempt);
        temporary = target.substr(0, base) + "." + target.substr(base) + suffix;
        HANDLE handle = CreateFileA(temporary.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return -1;
        }
        int descriptor = descriptor_of(handle);
        if (descriptor < 0)
            DeleteFileA(temporary.c_str());
        else
            signal_temporary = temporary.c_str();
        return descriptor;
    }
    return -1;
}

void lock_for_writing(int descriptor)
{
    HANDLE handle = handle_of(descriptor);
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return;
    // One byte far beyond any end of file: writers wait for each other,
    // while no read of the file's bytes ever meets the lock.
    OVERLAPPED where = {};
    where.Offset = 0xFFFFFFFEu;
    where.OffsetHigh = 0x7FFFFFFFu;
    LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where);
}

bool truncate_file(int descriptor)
{
    HANDLE handle = handle_of(descriptor);
    LARGE_INTEGER start = {};
    return SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) != 0 && SetEndOfFile(handle) != 0;
}

std::FILE *stream_over(int descriptor)
{
    return _fdopen(descriptor, "wb");
}

void close_descriptor(int descriptor)
{
    _close(descriptor);
}

// Whether a refused move may succeed a moment later: another process (such
// as a second run replacing the same library) has the file open.
static bool move_blocked(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

// The temporary takes the target's name: over an existing file with
// ReplaceFile, which keeps that file's attributes and security; where that
// is refused, or no file is there, by MoveFileEx. A move that another
// process blocks is tried again for about two seconds.
bool move_over(const std::string &temporary, const std::string &target, bool &exchanged)
{
    exchanged = false;
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
            ReplaceFileA(target.c_str(), temporary.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0)
            return true;
        if (MoveFileExA(temporary.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
            return true;
        if (!move_blocked(GetLastError()))
            return false;
        Sleep(10);
    }
    return false;
}

bool remove_temporary(const std::string &temporary)
{
    return DeleteFileA(temporary.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
}
