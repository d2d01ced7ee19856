// background_writer.h - the library's bytes written by a thread of their
// own, a large piece at a time, so that the system's work of storing them
// overlaps the compilation instead of following it.
#ifndef VOSKAR_COMPILER_BACKGROUND_WRITER_H
#define VOSKAR_COMPILER_BACKGROUND_WRITER_H

#include <cstddef>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "slot_ring.h"

// A ring of pieces: the compilation fills one while the writing thread
// writes those filled before it to the file, and a second thread asks the
// host to store what is written. The file is theirs from start to finish.
struct BackgroundWriter {
    std::FILE *file = nullptr;
    std::string replaced;           // the earlier library this one replaces, or empty
    std::vector<unsigned char> pieces[RING_SLOTS];
    std::string handed[RING_SLOTS]; // a slot's bytes handed whole, written instead of its piece
    size_t sizes[RING_SLOTS] = {};  // the bytes of each piece handed over
    int filling = 0;                // the piece the compilation fills
    size_t filled = 0;              // its bytes so far
    SlotRing slots;
    std::thread thread;
    // What the writing thread has written, for the thread that stores it.
    int descriptor = -1;            // the file's descriptor
    std::mutex progress_lock;       // guards written and written_all
    std::condition_variable progressed;
    unsigned long long written = 0;
    bool written_all = false;
    std::thread storing;
};

// The size of a piece: what one write of the file takes. Large enough that
// handing one over costs nothing beside its compilation (64 KiB pieces
// spent a tenth of vsdc's time waking the thread), small beside the run.
inline constexpr size_t BACKGROUND_PIECE = 1 << 18;

// Start the thread over file, which stays the caller's and on which nothing
// was written yet; replaced names the earlier library that file is to
// replace at the end of the run (empty for none). False, with nothing
// started, when the host has no memory or no thread for it: the caller
// then writes the file itself.
bool start_background_writer(BackgroundWriter &writer, std::FILE *file,
                             const std::string &replaced);

// Append size bytes to what the thread writes, in order.
void write_in_background(BackgroundWriter &writer, const unsigned char *bytes, size_t size);

// Append bytes to what the thread writes, in order, without copying them:
// they are taken, and bytes is left empty, though it may hold the room of
// bytes handed earlier, for the caller to fill again.
void hand_in_background(BackgroundWriter &writer, std::string &bytes);

// Hand over the last bytes and wait until the thread has written them and
// ended; a failed write shows in the file's ferror, as if the caller had
// written it. Nothing is done for a writer that never started.
void finish_background_writer(BackgroundWriter &writer);

#endif
