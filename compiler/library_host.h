// library_host.h - the small host primitives under the library file's
// policy (library_file_ops.cpp): one POSIX and one Windows implementation
// (library_file_ops_posix.cpp, library_file_ops_windows.cpp). Files are
// C run-time descriptors on both hosts.
#ifndef VOSKAR_LIBRARY_HOST_H
#define VOSKAR_LIBRARY_HOST_H

#include <cstdio>
#include <string>

// What stands under a library's name before the run writes it.
struct ExistingFile {
    int descriptor = -1;        // the file, open for writing; -1: no file of that name
    bool regular = false;       // a plain disk file (no device, pipe or directory)
    bool replaceable = false;   // a file of one link that a renamed temporary may replace
    std::string target;         // where the replacement goes: a link's target, or the name
    // The file's owner, group and mode, given to its replacement (POSIX).
    long owner = -1, group = -1;
    unsigned mode = 0;
};

// Open the file path names for writing, neither creating nor truncating it,
// so the system's own rules on following links apply; a link that leads to
// no file has its target created through it (and is written in place).
// Without a file of that name, existing.descriptor stays -1 and
// existing.target is path. False when a file is there but cannot be
// opened for writing (a directory, a read-only file).
bool open_existing(const char *path, ExistingFile &existing);

// Create a new file at path for writing; -1 when it cannot be made.
int create_new_file(const char *path);

// A new file beside existing.target, named "." + its name + a unique
// suffix, open for writing and carrying existing's owner, group and mode
// (or, with no file there, 0666 less the umask); its name in temporary.
// -1, with nothing left behind, where none can be made or it cannot carry
// them. The file is registered with remove_on_signal before it is returned.
int create_temporary(const ExistingFile &existing, std::string &temporary);

// Lock a regular file for writing, waiting while another writer holds it
// (readers are never refused); where the file system has no such lock,
// nothing. The lock ends when the descriptor is closed.
void lock_for_writing(int descriptor);

// Cut a regular file to length zero; false when the host refuses.
bool truncate_file(int descriptor);

// A binary stream for writing over descriptor; null (the descriptor still
// open) when none can be made.
std::FILE *stream_over(int descriptor);

// Close a descriptor that no stream owns.
void close_descriptor(int descriptor);

// The closed temporary takes target's name; false when the host refuses.
// exchanged tells whether the earlier file now has the temporary's name
// (the host swapped the two names), to be removed by the caller.
bool move_over(const std::string &temporary, const std::string &target, bool &exchanged);

// Remove a temporary that will not take the library's name; false when the
// host refuses.
bool remove_temporary(const std::string &temporary);

// Hold the signals (on Windows, the console's break events) that end a
// run: one that arrives waits, and is dropped should the process end while
// they are held.
void hold_ending_signals();

// Let the signals held since hold_ending_signals end the run after all.
void release_ending_signals();

// The temporary that a run ended by a signal (or the console's break)
// removes before it ends; null for none. The name must stay valid while it
// is registered.
void remove_on_signal(const char *temporary);

#endif
