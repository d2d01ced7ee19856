// library_file_ops.h - the host's file operations behind the library file:
// standard descriptors, the same-file check, and a library written under a
// temporary name that takes the library's name at the end of the run.
#ifndef VOSKAR_LIBRARY_FILE_OPS_H
#define VOSKAR_LIBRARY_FILE_OPS_H

#include <cstdio>
#include <string>

// Open every closed one of descriptors 0, 1 and 2 on the null device, so no
// file opened later takes a standard stream's place. Returns false when
// standard output was closed. (On Windows it also leaves standard error
// unbuffered, so the sign-on comes ahead of standard output.)
bool open_standard_descriptors();

// Whether path names the file open as source (the same file on the host).
bool is_same_file(FILE *source, const char *path);

// The library being written: file is the open stream; temporary is the
// name it is written under, or empty when the library is written in place.
struct LibraryFile {
    FILE *file = nullptr;
    std::string temporary;
    std::string target;         // the name the temporary takes at the end
};

// Create the library at path for writing, replacing what is there at the
// end: under a temporary name beside the file path names, or in place when
// that file is no regular file, has other links or no temporary can be made
// there. False when the library cannot be written at path.
bool create_library(LibraryFile &library, const char *path);

// Close the library; a temporary then takes the library's name. False when
// the close or the renaming failed (no temporary is left behind).
bool close_library(LibraryFile &library);

#endif
