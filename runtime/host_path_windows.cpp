// host_path_windows.cpp - the host layer on Windows, where a DOS name is a
// host path: drive, "\" and all, it is opened as it stands, and the file
// system's own case-insensitivity finds the file.
#include <voskar/params.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" char *vsk_host_path(const char *dos_name)
{
    size_t size = std::strlen(dos_name) + 1;
    char *path = static_cast<char *>(std::malloc(size));
    if (path != nullptr)
        std::memcpy(path, dos_name, size);
    return path;
}

extern "C" FILE *vsk_host_fopen(const char *dos_name, const char *mode)
{
    return std::fopen(dos_name, mode);
}
