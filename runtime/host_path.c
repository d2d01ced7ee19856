/* host_path.c - the one place where a DOS name turns into a host path. */
#define _POSIX_C_SOURCE 200809L

#include <dirent.h>
#include <sys/stat.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <voskar/params.h>

#include "letter_case.h"

/* The entry of directory that folds to component: the first such in byte
 * order; null when there is none or the directory cannot be read. Asked
 * only when no entry is named exactly component (exact_entry_exists). */
static char *find_folded_entry(const char *directory, const char *component)
{
    DIR *dir = opendir(directory);
    char *best = NULL;
    struct dirent *entry;
    if (dir == NULL)
        return NULL;
    while ((entry = readdir(dir)) != NULL) {
        if (vski_equal_folded(entry->d_name, component) &&
            (best == NULL || strcmp(entry->d_name, best) < 0)) {
            free(best);
            best = strdup(entry->d_name);
        }
    }
    closedir(dir);
    return best;
}

/* The rule of names on the host: an entry of exactly that name is taken;
 * otherwise the first that equals it with a-z folded; otherwise the name as
 * written. This is its first half: whether the directory result[0..used)
 * holds an entry named exactly component (a dangling symbolic link counts,
 * as it does in a scan). Builds the path in result's room after used,
 * which the component fits, and leaves result as it was. */
static int exact_entry_exists(char *result, size_t used, const char *component)
{
    struct stat entry;
    size_t length = strlen(component);
    int exists;
    memcpy(result + used, component, length + 1);
    exists = lstat(result, &entry) == 0;
    result[used] = '\0';
    return exists;
}

/* The name as the host spells it, before any lookup: drive dropped, "\"
 * turned into "/", a final "." of the last component dropped; a heap
 * string, null when memory fails. *length receives its length. */
static char *host_spelling(const char *dos_name, size_t *length)
{
    const char *name = dos_name, *last;
    char *work, *c;
    if (((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) &&
        name[1] == ':')
        name += 2;
    *length = strlen(name);
    work = strdup(name);
    if (work == NULL)
        return NULL;
    for (c = work; *c; ++c)
        if (*c == '\\')
            *c = '/';
    last = strrchr(work, '/');
    last = last ? last + 1 : work;
    if (*length > 0 && work[*length - 1] == '.' && strcmp(last, ".") != 0 &&
        strcmp(last, "..") != 0)
        work[--*length] = '\0';
    return work;
}

/* Each component is taken as written when its directory holds that exact
 * name, so only a name whose letter case differs costs a directory scan.
 * When the whole path exists as written, every component does. */
char *vsk_host_path(const char *dos_name)
{
    size_t length = 0, used = 0, at;
    char *work = host_spelling(dos_name, &length), *result;
    struct stat whole;
    if (work == NULL)
        return NULL;
    if (lstat(work, &whole) == 0)
        return work;

    /* The result never outgrows the input, since entries equal components
     * up to letter case. */
    result = length <= (size_t)-1 - 3 ? (char *)malloc(length + 3) : NULL;
    if (result == NULL) {
        free(work);
        return NULL;
    }
    result[0] = '\0';
    for (at = 0; at <= length;) {
        size_t end = at + strcspn(work + at, "/");
        const char *component, *chosen;
        char *entry = NULL;
        work[end] = '\0';
        component = work + at;
        if (*component && strcmp(component, ".") != 0 && strcmp(component, "..") != 0 &&
            !exact_entry_exists(result, used, component))
            entry = find_folded_entry(used == 0 ? "." : result, component);
        chosen = entry ? entry : component;
        memcpy(result + used, chosen, strlen(chosen));
        used += strlen(chosen);
        free(entry);
        if (end < length)
            result[used++] = '/';
        result[used] = '\0';
        at = end + 1;
    }
    free(work);
    return result;
}

/* A mode that only reads opens the name as written when it can: that file
 * is the one the lookup would find. Other modes must not create a second
 * file beside one of other letter case, so they look up first. */
FILE *vsk_host_fopen(const char *dos_name, const char *mode)
{
    FILE *file;
    char *path;
    if (mode[0] == 'r') {
        size_t length = 0;
        char *spelled = host_spelling(dos_name, &length);
        if (spelled == NULL)
            return NULL;
        file = fopen(spelled, mode);
        free(spelled);
        if (file != NULL)
            return file;
    }
    path = vsk_host_path(dos_name);
    if (path == NULL)
        return NULL;
    file = fopen(path, mode);
    free(path);
    return file;
}
