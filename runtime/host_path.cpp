// host_path.cpp - the one place where a DOS name turns into a host path.
#include <voskar/params.h>

#include "letter_case.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The entry of directory that folds to component: the first such in byte
// order; null when there is none or the directory cannot be read. Asked
// only when no entry is named exactly component (exact_entry_exists).
static char *find_folded_entry(const char *directory, const char *component)
{
    DIR *dir = opendir(directory);
    if (dir == nullptr)
        return nullptr;
    char *best = nullptr;
    while (struct dirent *entry = readdir(dir)) {
        if (voskar::equal_folded(entry->d_name, component) &&
            (best == nullptr || std::strcmp(entry->d_name, best) < 0)) {
            std::free(best);
            best = strdup(entry->d_name);
        }
    }
    closedir(dir);
    return best;
}

// The rule of names on the host: an entry of exactly that name is taken;
// otherwise the first that equals it with a-z folded; otherwise the name as
// written. This is its first half: whether the directory result[0..used)
// holds an entry named exactly component (a dangling symbolic link counts,
// as it does in a scan). Builds
// the path in result's room after used, which the component fits, and
// leaves result as it was.
static bool exact_entry_exists(char *result, size_t used, const char *component)
{
    struct stat entry;
    size_t length = std::strlen(component);
    std::memcpy(result + used, component, length + 1);
    bool exists = lstat(result, &entry) == 0;
    result[used] = '\0';
    return exists;
}

// The name as the host spells it, before any lookup: drive dropped, "\"
// turned into "/", a final "." of the last component dropped; a heap string,
// null when memory fails. *length receives its length.
static char *host_spelling(const char *dos_name, size_t *length)
{
    const char *name = dos_name;
    if (((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) &&
        name[1] == ':')
        name += 2;
    *length = std::strlen(name);
    char *work = strdup(name);
    if (work == nullptr)
        return nullptr;
    for (char *c = work; *c; ++c)
        if (*c == '\\')
            *c = '/';
    const char *last = std::strrchr(work, '/');
    last = last ? last + 1 : work;
    if (*length > 0 && work[*length - 1] == '.' && std::strcmp(last, ".") != 0 &&
        std::strcmp(last, "..") != 0)
        work[--*length] = '\0';
    return work;
}

// Each component is taken as written when its directory holds that exact
// name, so only a name whose letter case differs costs a directory scan.
// When the whole path exists as written, every component does.
extern "C" char *vsk_host_path(const char *dos_name)
{
    size_t length = 0;
    char *work = host_spelling(dos_name, &length);
    if (work == nullptr)
        return nullptr;
    struct stat whole;
    if (lstat(work, &whole) == 0)
        return work;

    // The result never outgrows the input, since entries equal components
    // up to letter case.
    char *result = static_cast<char *>(std::malloc(length + 3));
    if (result == nullptr) {
        std::free(work);
        return nullptr;
    }
    size_t used = 0;
    result[0] = '\0';
    for (size_t at = 0; at <= length;) {
        size_t end = at + std::strcspn(work + at, "/");
        work[end] = '\0';
        const char *component = work + at;
        char *entry = nullptr;
        if (*component && std::strcmp(component, ".") != 0 && std::strcmp(component, "..") != 0 &&
            !exact_entry_exists(result, used, component))
            entry = find_folded_entry(used == 0 ? "." : result, component);
        const char *chosen = entry ? entry : component;
        std::memcpy(result + used, chosen, std::strlen(chosen));
        used += std::strlen(chosen);
        std::free(entry);
        if (end < length)
            result[used++] = '/';
        result[used] = '\0';
        at = end + 1;
    }
    std::free(work);
    return result;
}

// A mode that only reads opens the name as written when it can: that file
// is the one the lookup would find. Other modes must not create a second
// file beside one of other letter case, so they look up first.
extern "C" FILE *vsk_host_fopen(const char *dos_name, const char *mode)
{
    if (mode[0] == 'r') {
        size_t length = 0;
        char *spelled = host_spelling(dos_name, &length);
        if (spelled == nullptr)
            return nullptr;
        FILE *file = std::fopen(spelled, mode);
        std::free(spelled);
        if (file != nullptr)
            return file;
    }
    char *path = vsk_host_path(dos_name);
    if (path == nullptr)
        return nullptr;
    FILE *file = std::fopen(path, mode);
    std::free(path);
    return file;
}
