// background_writer.cpp - the library's threads: one writes each piece
// handed over whole while the next one fills, one sends what is written on
// to the disk.
#include "background_writer.h"

#include <cstring>
#include <new>
#include <system_error>

#include "library_host.h"

// The writing thread: write each piece handed over, in turn, until the end
// is told, and tell the storing thread how far it has come.
static void write_pieces(BackgroundWriter &writer)
{
    for (int piece = 0; wait_until_full(writer.slots, piece); piece = next_slot(piece)) {
        size_t size = writer.sizes[piece];
        std::string &handed = writer.handed[piece];
        std::fwrite(handed.empty() ? writer.pieces[piece].data()
                                   : reinterpret_cast<const unsigned char *>(handed.data()),
                    1, size, writer.file);
        handed.clear();                     // its room goes back with the next bytes handed
        mark_empty(writer.slots, piece);
        {
            std::lock_guard<std::mutex> held(writer.progress_lock);
            writer.written += size;
        }
        writer.progressed.notify_one();
    }
    {
        std::lock_guard<std::mutex> held(writer.progress_lock);
        writer.written_all = true;
    }
    writer.progressed.notify_one();
}

// The storing thread: first let the host forget the earlier library's
// cached pages (the file stays whole until the new one takes its name), so
// the renaming at the end, which frees them, has little left to free; then
// send what is written on to be stored as it comes. The system then never
// holds the whole library unstored, and a replacement's renaming, where the
// file system stores a file before it takes an older one's name, finds
// little left to do at the end of the run either.
static void store_pieces(BackgroundWriter &writer)
{
    if (!writer.replaced.empty())
        forget_cached_pages(writer.replaced);
    unsigned long long stored = 0;
    for (bool all = false; !all;) {
        unsigned long long written;
        {
            std::unique_lock<std::mutex> held(writer.progress_lock);
            writer.progressed.wait(held, [&] { return writer.written > stored || writer.written_all; });
            written = writer.written;
            all = writer.written_all;
        }
        if (written > stored)
            begin_storing(writer.descriptor, stored, static_cast<size_t>(written - stored));
        stored = written;
    }
}

bool start_background_writer(BackgroundWriter &writer, std::FILE *file,
                             const std::string &replaced)
{
    try {
        writer.replaced = replaced;
        for (std::vector<unsigned char> &piece : writer.pieces)
            piece.resize(BACKGROUND_PIECE);
        writer.file = file;
        writer.thread = std::thread(write_pieces, std::ref(writer));
    } catch (const std::bad_alloc &) {
    } catch (const std::system_error &) {
    }
    if (writer.thread.joinable()) {
        std::setvbuf(file, nullptr, _IONBF, 0);     // each piece one write of its own
        writer.descriptor = fileno(file);
        try {                           // without it the renaming does its work
            writer.storing = std::thread(store_pieces, std::ref(writer));
        } catch (const std::bad_alloc &) {
        } catch (const std::system_error &) {
        }
        return true;
    }
    for (std::vector<unsigned char> &piece : writer.pieces)
        std::vector<unsigned char>().swap(piece);
    writer.file = nullptr;
    return false;
}

// Give the thread the filled piece and go on with the next one, once the
// thread is done with it.
static void hand_over(BackgroundWriter &writer)
{
    writer.sizes[writer.filling] = writer.filled;
    mark_full(writer.slots, writer.filling);
    writer.filling = next_slot(writer.filling);
    writer.filled = 0;
    wait_until_empty(writer.slots, writer.filling);
}

void write_in_background(BackgroundWriter &writer, const unsigned char *bytes, size_t size)
{
    while (size > 0) {
        size_t room = BACKGROUND_PIECE - writer.filled;
        size_t taken = size < room ? size : room;
        std::memcpy(writer.pieces[writer.filling].data() + writer.filled, bytes, taken);
        writer.filled += taken;
        bytes += taken;
        size -= taken;
        if (writer.filled == BACKGROUND_PIECE)
            hand_over(writer);
    }
}

void hand_in_background(BackgroundWriter &writer, std::string &bytes)
{
    if (bytes.empty())
        return;
    if (writer.filled > 0)
        hand_over(writer);                  // what was appended before goes first
    writer.handed[writer.filling].swap(bytes);
    writer.filled = writer.handed[writer.filling].size();
    hand_over(writer);
}

void finish_background_writer(BackgroundWriter &writer)
{
    if (!writer.thread.joinable())
        return;
    if (writer.filled > 0)
        hand_over(writer);
    end_slots(writer.slots);
    writer.thread.join();
    if (writer.storing.joinable())
        writer.storing.join();
}
