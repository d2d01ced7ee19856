// library_file_ops.cpp - how a library takes its place, on every host:
// under a temporary name that replaces the old file when the run ends, or,
// where no replacement can keep what the old file had, written in place
// under a writers' lock. The host's part is in library_host.h.
#include "library_file_ops.h"

#include "library_host.h"

#include <new>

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

// The finished temporary copied into the library in place, as if it had
// been written there from the start (locked, cut, then written), through
// the library's own buffer; false when the library cannot be opened or a
// read, write or close fails, the library then left as far as written.
static bool copy_in_place(LibraryFile &library)
{
    std::FILE *from = std::fopen(library.temporary.c_str(), "rb");
    if (from == nullptr)                        // before anything of the library is touched
        return false;
    ExistingFile existing;
    if (!open_existing(library.target.c_str(), existing)) {
        std::fclose(from);
        return false;
    }
    if (existing.descriptor < 0) {
        existing.descriptor = create_new_file(library.target.c_str());
        existing.regular = true;
        if (existing.descriptor < 0) {
            std::fclose(from);
            return false;
        }
    }
    LibraryFile place;
    place.buffer.swap(library.buffer);
    if (!write_in_place(place, existing)) {
        std::fclose(from);
        return false;
    }
    char piece[1 << 12];
    for (size_t got; (got = std::fread(piece, 1, sizeof piece, from)) > 0;)
        if (std::fwrite(piece, 1, got, place.file) != got)
            break;
    bool read = !std::ferror(from) && std::feof(from);
    std::fclose(from);
    bool written = !std::ferror(place.file);
    return std::fclose(place.file) == 0 && read && written;
}

bool close_library(LibraryFile &library)
{
    library.left_behind.clear();
    bool lost = std::ferror(library.file) != 0;     // a write failed earlier in the run
    bool closed = std::fclose(library.file) == 0;
    library.file = nullptr;
    if (library.temporary.empty())
        return closed && !lost;
    bool kept = closed && !lost;
    if (kept) {
        hold_ending_signals();                      // from here on, for good once it is named
        bool exchanged = false;
        if (move_over(library.temporary, library.target, exchanged)) {
            remove_on_signal(nullptr);                  // the name is the library's now
            if (exchanged && !remove_temporary(library.temporary))
                library.left_behind.swap(library.temporary);   // the earlier library
            library.temporary.clear();
            return true;
        }
        release_ending_signals();                   // a signal then ends the run as in place
        try {
            kept = copy_in_place(library);
        } catch (const std::bad_alloc &) {          // before anything of the library was cut
            kept = false;
        }
    }
    bool removed = remove_temporary(library.temporary);
    remove_on_signal(nullptr);
    if (!removed)
        library.left_behind.swap(library.temporary);
    library.temporary.clear();
    return kept;
}
