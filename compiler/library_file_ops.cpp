// library_file_ops.cpp - how a library takes its place, on every host:
// under a temporary name that replaces the old file when the run ends, or,
// where no replacement can keep what the old file had, written in place
// under a writers' lock. The host's part is in library_host.h.
#include "library_file_ops.h"

#include "library_host.h"

// The library's stream buffer: blocks reach the file in large writes.
static constexpr size_t LIBRARY_BUFFER = 1 << 16;

// The stream over descriptor, with the library's buffer; false (and the
// descriptor closed) when none can be made.
static bool open_stream(LibraryFile &library, int descriptor)
{
    library.file = stream_over(descriptor);
    if (library.file == nullptr) {
        close_descriptor(descriptor);
        return false;
    }
    std::setvbuf(library.file, library.buffer.get(), _IOFBF, LIBRARY_BUFFER);
    return true;
}

// The library written in place: locked against other writers, then cut to
// nothing (a device is written as it is).
static bool write_in_place(LibraryFile &library, const ExistingFile &existing)
{
    lock_for_writing(existing.descriptor);
    if (existing.regular && !truncate_file(existing.descriptor)) {
        close_descriptor(existing.descriptor);
        return false;
    }
    return open_stream(library, existing.descriptor);
}

bool create_library(LibraryFile &library, const char *path)
{
    library.file = nullptr;
    library.temporary.clear();
    library.target.clear();
    // Before anything is made, since it may find no memory; left as the
    // heap gives it, so a small library touches only the pages it fills.
    if (library.buffer == nullptr)
        library.buffer = std::make_unique_for_overwrite<char[]>(LIBRARY_BUFFER);
    ExistingFile existing;
    if (!open_existing(path, existing))
        return false;
    if (existing.descriptor < 0 || existing.replaceable) {
        library.target = existing.target;
        int descriptor = create_temporary(existing, library.temporary);
        if (descriptor >= 0) {
            if (existing.descriptor >= 0)
                close_descriptor(existing.descriptor);
            if (open_stream(library, descriptor))
                return true;
            remove_on_signal(nullptr);
            remove_temporary(library.temporary);
            library.temporary.clear();
            return false;
        }
        library.temporary.clear();
        library.target.clear();
    }
    if (existing.descriptor < 0) {
        existing.descriptor = create_new_file(path);
        existing.regular = true;
        if (existing.descriptor < 0)
            return false;
    }
    return write_in_place(library, existing);
}

bool close_library(LibraryFile &library)
{
    bool lost = std::ferror(library.file) != 0;     // a write failed earlier in the run
    bool closed = std::fclose(library.file) == 0;
    library.file = nullptr;
    if (library.temporary.empty())
        return closed && !lost;
    bool moved = move_over(library.temporary, library.target);
    if (!moved)
        remove_temporary(library.temporary);
    remove_on_signal(nullptr);
    library.temporary.clear();
    return moved && closed && !lost;
}
