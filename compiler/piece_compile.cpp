// piece_compile.cpp - where pieces begin, the workers that compile them
// silently, and the run that takes them in order.
#include "piece_compile.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// A piece's start at the end of the source, and one not found near enough.
static constexpr unsigned long long SOURCE_END = NOTHING_LEFT;
static constexpr unsigned long long NOT_NEAR = NOTHING_LEFT - 1;
// How much of the source one look for a piece's start reads at a time.
static constexpr size_t SCAN_BLOCK = 4096;
// Library bytes a piece's blocks take for each byte of its source, about:
// room made for them at once, rather than by doubling (a switch line of
// some 25 characters gives a record of 150 bytes).
static constexpr size_t LIBRARY_PER_SOURCE = 5;

PiecePlan host_piece_plan()
{
    PiecePlan plan;
    unsigned processors = std::thread::hardware_concurrency();
    plan.workers = static_cast<int>(std::clamp(processors > 2 ? processors - 2 : 1u, 1u, 3u));
    return plan;
}

// Read size bytes from offset on, fewer only at the end; -1 when a read failed.
static long long read_fully(const SourceReadAt &read_at, unsigned long long offset, char *buffer,
                            size_t size)
{
    size_t done = 0;
    while (done < size) {
        long long got = read_at(offset + done, buffer + done, size - done);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<long long>(done);
}

// Whether a line whose bytes (available of them) begin here may begin a
// piece: its first read is a function header other than "(END)".
static bool begins_piece(const char *bytes, size_t available)
{
    size_t length = std::min(available, LINE_LIMIT);
    if (const void *feed = std::memchr(bytes, '\n', length))
        length = static_cast<size_t>(static_cast<const char *>(feed) - bytes) + 1;
    char read[LINE_BUFFER];
    std::memcpy(read, bytes, length);
    read[length] = '\0';
    NormalizedLine line;
    normalize_source_read(line, read, length);
    std::string_view text(line.text, line.length);
    return !text.empty() && text[0] == ':' && text != ":(END)";
}

// The start of the first line at or after from that may begin a piece
// (0 for from 0); SOURCE_END when none does, NOT_NEAR when none does
// before reach bytes more; failed is set when a read of the source failed.
static unsigned long long piece_start(const SourceReadAt &read_at, unsigned long long from,
                                      unsigned long long reach, bool &failed)
{
    if (from == 0)
        return 0;
    std::vector<char> block(SCAN_BLOCK + LINE_LIMIT);
    unsigned long long at = from - 1;           // a line may begin right after it
    for (;;) {
        long long got = read_fully(read_at, at, block.data(), block.size());
        if (got < 0) {
            failed = true;
            return SOURCE_END;
        }
        size_t size = static_cast<size_t>(got);
        bool last = size < block.size();
        size_t next = size;                     // where the next block is read from
        for (size_t i = 0; i < size;) {
            const void *feed = std::memchr(block.data() + i, '\n', size - i);
            if (feed == nullptr)
                break;
            size_t start = static_cast<size_t>(static_cast<const char *>(feed) - block.data()) + 1;
            if (!last && start + LINE_LIMIT > size) {
                next = start - 1;               // its first read is not all here
                break;
            }
            if (start == size)
                return SOURCE_END;
            if (at + start >= from + reach)
                return NOT_NEAR;
            if (begins_piece(block.data() + start, size - start))
                return at + start;
            i = start;
        }
        if (last && next == size)
            return SOURCE_END;
        at += next;
        if (at >= from + reach)
            return NOT_NEAR;
    }
}

// One piece, read and compiled by a worker.
struct Piece {
    unsigned long long end = 0; // where the next piece begins
    bool last = false;          // it reaches the end of the source (end is not known)
    bool past_end = false;      // no piece begins here: the source has ended
    bool open_ended = false;    // its end lies too far: the run compiles it line by line
    bool read_failed = false;
    bool no_memory = false;
    bool clean = false;         // compiled without a message: library and lines hold
    long lines = 0;             // its reads
    std::string text;           // its bytes, kept for a piece to be compiled again
    std::string library;        // its blocks
};

// What the workers and the run share.
struct PieceWork {
    PieceWork(const SourceReadAt &source, const PiecePlan &how, bool library)
        : read_at(source), plan(how), wants_library(library)
    {
    }
    const SourceReadAt &read_at;
    PiecePlan plan;
    bool wants_library;         // the run writes a library
    std::mutex lock;            // guards the rest
    std::condition_variable changed;
    std::vector<Piece> done;    // made pieces by index modulo its size, whose are ready
    std::vector<char> ready;
    std::vector<std::string> spare; // room for pieces' blocks, taken back from the run
    size_t next_claimed = 0;    // the piece the next worker takes
    size_t next_taken = 0;      // the piece the run takes next
    size_t end = ~size_t(0);    // the first piece past the end, once known
    bool stopping = false;
};

// Read piece index of the source, and compile it by itself.
static void make_piece(PieceWork &work, size_t index, Piece &piece)
{
    bool failed = false;
    unsigned long long size = work.plan.piece_size, reach = work.plan.reach;
    unsigned long long start = piece_start(work.read_at, index * size, reach, failed);
    unsigned long long end =
        start >= NOT_NEAR ? start : piece_start(work.read_at, (index + 1) * size, reach, failed);
    piece.end = end;
    piece.last = end == SOURCE_END;
    if (failed || start >= NOT_NEAR || end == NOT_NEAR) {
        piece.read_failed = failed;
        piece.past_end = !failed && start >= NOT_NEAR;    // the piece before knows the rest
        piece.open_ended = !failed && start < NOT_NEAR;
        return;
    }
    if (end != SOURCE_END) {
        piece.text.resize(static_cast<size_t>(end - start));
        long long got = read_fully(work.read_at, start, piece.text.data(), piece.text.size());
        piece.read_failed = got < 0;
        piece.text.resize(got < 0 ? 0 : static_cast<size_t>(got));
    } else {
        for (unsigned long long at = start;;) {     // the last piece: all that is left
            size_t had = piece.text.size();
            piece.text.resize(had + SCAN_BLOCK * 16);
            long long got = work.read_at(at, piece.text.data() + had, SCAN_BLOCK * 16);
            piece.text.resize(had + (got < 0 ? 0 : static_cast<size_t>(got)));
            if (got <= 0) {
                piece.read_failed = got < 0;
                break;
            }
            at += static_cast<unsigned long long>(got);
        }
    }
    if (piece.read_failed)
        return;
    auto trial = std::make_unique<CompileRun>();
    trial->diagnostics.silent = true;
    if (work.wants_library) {
        piece.library.reserve(std::min(piece.text.size(), 2 * work.plan.piece_size) *
                              LIBRARY_PER_SOURCE);
        trial->library.bytes = &piece.library;
    }
    if (compile_text(*trial, piece.text, UNTIL_MESSAGE) == LN_GO_ON && !trial->diagnostics.any) {
        finish_compilation(*trial);
        piece.clean = true;
        piece.lines = trial->line;
        std::string().swap(piece.text);
    }
}

// A worker: claim the next piece while it lies within reach of the run
// (the run takes them in order; a worker runs ahead at most a piece per
// worker), make it and leave it for the run.
static void work_on_pieces(PieceWork &work)
{
    std::unique_lock<std::mutex> held(work.lock);
    size_t ahead = static_cast<size_t>(work.plan.workers) + 1;
    for (;;) {
        work.changed.wait(held, [&] {
            return work.stopping || work.next_claimed >= work.end ||
                   work.next_claimed < work.next_taken + ahead;
        });
        if (work.stopping || work.next_claimed >= work.end)
            return;
        size_t index = work.next_claimed++;
        Piece piece;
        if (!work.spare.empty()) {
            piece.library.swap(work.spare.back());
            work.spare.pop_back();
        }
        held.unlock();
        try {
            make_piece(work, index, piece);
        } catch (const std::bad_alloc &) {
            piece = Piece();
            piece.no_memory = true;
        }
        held.lock();
        if (piece.past_end)
            work.end = std::min(work.end, index);
        else if (piece.open_ended || piece.last || piece.no_memory)
            work.end = std::min(work.end, index + 1);
        work.done[index % work.done.size()] = std::move(piece);
        work.ready[index % work.done.size()] = 1;
        work.changed.notify_all();
    }
}

// The piece index, once a worker has made it.
static Piece take_piece(PieceWork &work, size_t index)
{
    std::unique_lock<std::mutex> held(work.lock);
    size_t slot = index % work.done.size();
    work.changed.wait(held, [&] { return work.ready[slot] != 0; });
    Piece piece = std::move(work.done[slot]);
    work.ready[slot] = 0;
    work.next_taken = index + 1;
    work.changed.notify_all();
    return piece;
}

// Keep the room of a piece's blocks, emptied, for a later piece, so the
// workers do not ask the host for fresh memory piece after piece.
static void give_back_room(PieceWork &work, std::string &library)
{
    library.clear();
    if (library.capacity() == 0)
        return;
    std::lock_guard<std::mutex> held(work.lock);
    if (work.spare.size() < work.spare.capacity())     // room made at the start
        work.spare.push_back(std::move(library));
}

// The workers, stopped and waited for however the run leaves.
struct Workers {
    PieceWork &work;
    std::vector<std::thread> threads;
    ~Workers()
    {
        {
            std::lock_guard<std::mutex> held(work.lock);
            work.stopping = true;
        }
        work.changed.notify_all();
        for (std::thread &thread : threads)
            thread.join();
    }
};

bool compile_in_pieces(CompileRun &run, const SourceReadAt &read_at, const PiecePlan &plan,
                       LineResult &result, bool &read_failed, unsigned long long &rest)
{
    bool failed = false;
    unsigned long long second =
        piece_start(read_at, plan.piece_size, plan.reach, failed);
    if (!failed && second >= NOT_NEAR)
        return false;                           // one piece, or no second one near: nothing to share
    PieceWork work(read_at, plan, run.library.file != nullptr || run.library.bytes != nullptr);
    Workers workers{work, {}};
    try {
        size_t ahead = static_cast<size_t>(plan.workers) + 1;
        work.done.resize(ahead);
        work.ready.assign(ahead, 0);
        work.spare.reserve(2 * ahead);
        for (int i = 0; i < plan.workers; ++i)
            workers.threads.emplace_back(work_on_pieces, std::ref(work));
    } catch (const std::system_error &) {
    } catch (const std::bad_alloc &) {
    }
    if (workers.threads.empty())
        return false;
    result = LN_GO_ON;
    read_failed = false;
    rest = SOURCE_END;
    unsigned long long taken = 0;       // where the next piece begins
    for (size_t index = 0;; ++index) {
        Piece piece = take_piece(work, index);
        if (piece.read_failed) {
            read_failed = true;
            break;
        }
        if (piece.past_end)
            break;
        if (piece.open_ended || piece.no_memory) {
            rest = taken;               // the run goes on line by line from here
            break;
        }
        if (piece.clean) {
            hand_library_bytes(run.library, piece.library);
            give_back_room(work, piece.library);
            run.line += piece.lines;
        } else {
            run.block.open_count = 0;   // the function before was written with its piece
            if (compile_text(run, piece.text, WHOLE_TEXT) == LN_FATAL) {
                result = LN_FATAL;
                break;
            }
            finish_compilation(run);
            run.block.open_count = 0;
        }
        if (piece.last)
            break;                      // however much the source has grown since
        taken = piece.end;
    }
    return true;
}
