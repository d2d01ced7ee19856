// library_file_ops_posix.cpp - the POSIX host's part of the library file:
// standard descriptors, the signals that end a run, the same-file check,
// and the primitives of library_host.h over descriptors.
#include "library_file_ops.h"
#include "library_host.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

// Supplies the descriptor-level steps for rewriting a library, plus the process setup around them.
// open_existing records what stands under the name, create_temporary uses that record to build a
// sibling file with matching ownership and mode, and move_over or remove_temporary settles it. The
// registered name in signal_temporary is shared with the signal handler, so it changes only while
// the ending signals are blocked. Neither move_over nor remove_temporary clears it;
// remove_on_signal(nullptr) does.
bool open_standard_descriptors()
{
    bool output_open = true;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (descriptor == 1)
            output_open = false;
        // open returns the lowest free number, and lower descriptors are already filled, so this
        // normally lands on descriptor itself. Left closed, the number could go to a file opened
        // later, which would then receive printed text.
        int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
    return output_open;
}

// ---- signals -----------------------------------------------------------------

// The temporary a signal removes; set and cleared with the signals held.
static const char *volatile signal_temporary = nullptr;

static const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Remove the temporary, then end by the same signal at its default.
static void end_by_signal(int number)
{
    // Only async-signal-safe calls may follow, since the signal can interrupt any code, even an
    // allocation.
    const char *temporary = signal_temporary;
    if (temporary != nullptr)
        unlink(temporary);
    struct sigaction initial = {};
    initial.sa_handler = SIG_DFL;
    sigemptyset(&initial.sa_mask);
    sigaction(number, &initial, nullptr);
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, number);
    // A signal is blocked while its own handler runs, so without this raise would leave it pending
    // and the parent would not see a death by signal.
    sigprocmask(SIG_UNBLOCK, &own, nullptr);
    raise(number);
    _exit(128 + number);                    // should the signal not end the process
}

void catch_ending_signals()
{
    struct sigaction caught = {};
    caught.sa_handler = end_by_signal;
    sigemptyset(&caught.sa_mask);
    // Blocking all three during the handler keeps a second ending signal from interrupting the
    // removal.
    for (int number : ending_signals)
        sigaddset(&caught.sa_mask, number);
    for (int number : ending_signals) {
        struct sigaction before;
        // A signal ignored at startup stays ignored, as SIGHUP is under nohup.
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(number, &caught, nullptr);
    }
    // Writing to a pipe whose reader has gone now fails with EPIPE instead of killing the process
    // before cleanup.
    signal(SIGPIPE, SIG_IGN);
}

// The ending signals held back while the temporary changes hands.
static void hold_signals(bool hold, sigset_t &saved)
{
    if (!hold) {
        // Restoring the saved mask, rather than unblocking the three, preserves signals that were
        // already blocked.
        sigprocmask(SIG_SETMASK, &saved, nullptr);
        return;
    }
    sigset_t ending;
    sigemptyset(&ending);
    for (int number : ending_signals)
        sigaddset(&ending, number);
    sigprocmask(SIG_BLOCK, &ending, &saved);
}

// The signal mask before hold_ending_signals, which release_ending_signals
// brings back.
static sigset_t before_holding;

void hold_ending_signals()
{
    hold_signals(true, before_holding);
}

void release_ending_signals()
{
    hold_signals(false, before_holding);
}

void remove_on_signal(const char *temporary)
{
    sigset_t saved;
    hold_signals(true, saved);
    signal_temporary = temporary;
    hold_signals(false, saved);
}

// ---- files -------------------------------------------------------------------

bool is_same_file(FILE *source, const char *path)
{
    struct stat source_stat, path_stat;
    // Inode numbers are unique only within a device, so both must match. stat follows links, so a
    // link to the source counts as the same file.
    return fstat(fileno(source), &source_stat) == 0 && stat(path, &path_stat) == 0 &&
           source_stat.st_dev == path_stat.st_dev && source_stat.st_ino == path_stat.st_ino;
}

// The file a symbolic link finally leads to; empty when it cannot be known.
static std::string link_target(const char *path)
{
    char *resolved = realpath(path, nullptr);
    if (resolved == nullptr)
        return std::string();
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// Whether the directory of target lets this user rename over a file that
// owner owns: a sticky directory (such as /tmp) lets only the file's or the
// directory's owner (or the superuser) do so.
static bool rename_allowed(const std::string &target, uid_t owner)
{
    uid_t user = geteuid();
    if (user == 0 || user == owner)
        return true;
    size_t slash = target.rfind('/');
    // "/tmp/a" gives "/tmp/", "/a" gives "/", and a bare name gives ".".
    std::string directory = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    struct stat info;
    return stat(directory.c_str(), &info) == 0 && (!(info.st_mode & S_ISVTX) || info.st_uid == user);
}

bool open_existing(const char *path, ExistingFile &existing)
{
    existing = ExistingFile();
    existing.target = path;
    int descriptor = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // Saved at once, because lstat may overwrite errno.
    int failure = errno;
    struct stat name;
    bool link = lstat(path, &name) == 0 && S_ISLNK(name.st_mode);
    bool created = false;
    if (descriptor < 0 && failure == ENOENT && link) {  // a link to no file: its target made
        descriptor = open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_CREAT, 0666);
        created = true;
    } else if (descriptor < 0) {
        // A missing file is success with descriptor still -1; other failures mean the name cannot
        // be written.
        return failure == ENOENT;
    } else if (link) {
        existing.target = link_target(path);
    }
    struct stat info;
    if (descriptor < 0 || fstat(descriptor, &info) != 0) {
        if (descriptor >= 0)
            close(descriptor);
        return false;
    }
    existing.descriptor = descriptor;
    existing.regular = S_ISREG(info.st_mode);
    existing.owner = static_cast<long>(info.st_uid);
    existing.group = static_cast<long>(info.st_gid);
    existing.mode = info.st_mode & 07777;
    // A rename would split a file with several hard links from its other names. After creation
    // through a dangling link, target is still the link's own name, so a rename would replace the
    // link.
    existing.replaceable = existing.regular && info.st_nlink == 1 && !created &&
                           !existing.target.empty() &&
                           rename_allowed(existing.target, info.st_uid);
    return true;
}

int create_new_file(const char *path)
{
    return open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC | O_CREAT, 0666);
}

// Give the new file descriptor what the replaced one had: owner and group
// first, since a change of owner clears the set-id bits, then the mode.
static bool carry_over(int descriptor, const ExistingFile &existing)
{
    if (existing.descriptor < 0) {
        // The umask can be read only by setting it, hence the immediate restore. A mask of 022
        // yields mode 0644.
        mode_t mask = umask(0);
        umask(mask);
        return fchmod(descriptor, 0666 & ~mask) == 0;
    }
    uid_t owner = static_cast<uid_t>(existing.owner);
    gid_t group = static_cast<gid_t>(existing.group);
    struct stat made;
    if (fstat(descriptor, &made) != 0)
        return false;
    if ((made.st_uid != owner || made.st_gid != group) && fchown(descriptor, owner, group) != 0)
        return false;
    return fchmod(descriptor, static_cast<mode_t>(existing.mode)) == 0;
}

int create_temporary(const ExistingFile &existing, std::string &temporary)
{
    const std::string &target = existing.target;
    size_t slash = target.rfind('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    // "lib/a" becomes "lib/.a.XXXXXX"; staying in the target's directory lets rename work within
    // one file system.
    temporary = target.substr(0, base) + "." + target.substr(base) + ".XXXXXX";
    sigset_t saved;
    // Held from creation to registration, so no ending signal can leave an unregistered temporary
    // behind.
    hold_signals(true, saved);
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor >= 0 && !carry_over(descriptor, existing)) {
        close(descriptor);
        unlink(temporary.c_str());
        descriptor = -1;
    }
    // This points into the caller's string, which must not be changed or destroyed while
    // registered.
    if (descriptor >= 0)
        signal_temporary = temporary.c_str();
    hold_signals(false, saved);
    return descriptor;
}

void lock_for_writing(int descriptor)
{
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return;
    // Only an interrupted wait is retried; on other errors the run goes on without the lock.
    while (flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

bool truncate_file(int descriptor)
{
    return ftruncate(descriptor, 0) == 0;
}

std::FILE *stream_over(int descriptor)
{
    return fdopen(descriptor, "wb");
}

void close_descriptor(int descriptor)
{
    close(descriptor);
}

// Over an existing file the two names are exchanged where the host can
// (the earlier library then has the temporary's name, for the caller to
// remove): a rename over a file makes ext4 write the whole new file out
// before it returns, which an exchange leaves to the host's own writeback,
// as for any file written in place. Anywhere else, a rename.
bool move_over(const std::string &temporary, const std::string &target, bool &exchanged)
{
    exchanged = false;
#ifdef RENAME_EXCHANGE
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        exchanged = true;
        return true;
    }
#endif
    return std::rename(temporary.c_str(), target.c_str()) == 0;
}

bool remove_temporary(const std::string &temporary)
{
    return unlink(temporary.c_str()) == 0 || errno == ENOENT;
}
