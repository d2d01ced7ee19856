/* host_path_windows.c - the host layer on Windows (and DOS), where a DOS
 * name is a host path: drive, "\" and all, it is opened as it stands, and
 * the file system's own case-insensitivity finds the file. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <voskar/params.h>

char *vsk_host_path(const char *dos_name)
{
    size_t size = strlen(dos_name) + 1;
    char *path = (char *)malloc(size);
    if (path != NULL)
        memcpy(path, dos_name, size);
    return path;
}

FILE *vsk_host_fopen(const char *dos_name, const char *mode)
{
    return fopen(dos_name, mode);
}
