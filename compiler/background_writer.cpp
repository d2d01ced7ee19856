// background_writer.cpp - the library's thread of writes: a piece handed
// over, written whole while the next one fills, and sent on to the disk at
// once.
#include "background_writer.h"

#include <cstring>
#include <new>
#include <system_error>

#include "library_host.h"

// The thread: write each piece handed over, until the end is told. A piece
// written is at once sent on to be stored: the system then never holds the
// whole library unstored, and a replacement's renaming, where the file
// system stores a file before it takes an older one's name, finds little
// left to do at the end of the run.
static void write_pieces(BackgroundWriter &writer)
{
    std::unique_lock<std::mutex> held(writer.lock);
    for (;;) {
        writer.changed.wait(held, [&writer] { return writer.handed != 0 || writer.ending; });
        if (writer.handed == 0)
            return;
        const unsigned char *piece = writer.pieces[1 - writer.filling].data();
        size_t size = writer.handed;
        held.unlock();
        std::fwrite(piece, 1, size, writer.file);
        begin_storing(writer.file, writer.stored, size);
        writer.stored += size;
        held.lock();
        writer.handed = 0;
        held.unlock();
        writer.changed.notify_one();
        held.lock();
    }
}

bool start_background_writer(BackgroundWriter &writer, std::FILE *file)
{
    try {
        for (std::vector<unsigned char> &piece : writer.pieces)
            piece.resize(BACKGROUND_PIECE);
        writer.file = file;
        writer.thread = std::thread(write_pieces, std::ref(writer));
        return true;
    } catch (const std::bad_alloc &) {
    } catch (const std::system_error &) {
    }
    for (std::vector<unsigned char> &piece : writer.pieces)
        std::vector<unsigned char>().swap(piece);
    writer.file = nullptr;
    return false;
}

// Give the thread the filled piece, once it is done with the other one,
// and go on filling that one.
static void hand_over(BackgroundWriter &writer)
{
    std::unique_lock<std::mutex> held(writer.lock);
    writer.changed.wait(held, [&writer] { return writer.handed == 0; });
    writer.handed = writer.filled;
    writer.filling = 1 - writer.filling;
    writer.filled = 0;
    held.unlock();
    writer.changed.notify_one();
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

void finish_background_writer(BackgroundWriter &writer)
{
    if (!writer.thread.joinable())
        return;
    if (writer.filled > 0)
        hand_over(writer);
    {
        std::lock_guard<std::mutex> held(writer.lock);
        writer.ending = true;
        writer.changed.notify_all();
    }
    writer.thread.join();
}
