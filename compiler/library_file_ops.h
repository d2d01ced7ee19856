// library_file_ops.h - the host's file operations behind the library file:
// standard descriptors and signals, the same-file check, and a library
// written under a temporary name that takes the library's name at the end
// of the run, or written in place where no replacement can keep what the
// old file had.
#ifndef VOSKAR_LIBRARY_FILE_OPS_H
#define VOSKAR_LIBRARY_FILE_OPS_H

#include <cstdio>
#include <memory>
#include <string>

// Open every closed one of descriptors 0, 1 and 2 on the null device, so no
// file opened later takes a standard stream's place. Returns false when
// standard output was closed. (On Windows it also leaves standard error
// unbuffered, so the sign-on comes ahead of standard output.)
bool open_standard_descriptors();

// Make the signals that end a run remove its temporary file first (each
// then ends the process as it would have: SIGINT, SIGTERM, SIGHUP; one
// ignored at start stays ignored), and ignore SIGPIPE, so output lost to a
// closed pipe is a failed write like any other. On Windows the console's
// break events remove the temporary likewise.
void catch_ending_signals();

// Whether path names the file open as source (the same file on the host).
bool is_same_file(FILE *source, const char *path);

// The library being written: file is the open stream; temporary is the
// name it is written under, or empty when the library is written in place.
struct LibraryFile {
    FILE *file = nullptr;
    std::string temporary;
    std::string target;         // the name the temporary takes at the end
    std::unique_ptr<char[]> buffer;     // the stream's buffer, as long as it is open
    std::string left_behind;    // after the close: a temporary the host would not remove
};

// Create the library at path for writing. The name is first opened for
// writing as it stands (neither created nor truncated), so the system's
// rules on links apply. The library is then written under a temporary name
// beside the file path stands for, which keeps that file's owner, group and
// mode; or in place, locked against other writers and only then truncated,
// where the file is no regular file, has other links, lies where no
// temporary can be made, or where the replacement could not keep its owner
// and group or the directory would refuse the rename. False when the
// library cannot be written at path.
bool create_library(LibraryFile &library, const char *path);

// Close the library. A temporary then takes the library's name, with the
// signals that end a run held from then on (one that arrives is dropped
// when the process ends); where the host refuses the renaming, it is
// copied into the library in place instead, and removed. False when a
// write or the close failed, or that copy did: a temporary then never takes
// the library's name and is removed, so the earlier library stays as it
// was (and none is left where there was none), while a library written in
// place is left as far as it was written. A temporary the host would not
// remove is named in left_behind.
bool close_library(LibraryFile &library);

#endif
