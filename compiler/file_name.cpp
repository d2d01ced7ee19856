// file_name.cpp - DOS file names: drive, directory, 8.3 base name, extension.
// The host lifts the DOS limits on a whole name and on its directory, so the
// directory is kept whole.
#include "compiler.h"

#include <cstring>

// Split name: leading blanks skipped; "X:" drive; directory up to the last
// "\" or "/"; "." and ".." belong to the directory; extension from the last
// dot (at most 4 with the dot); base name before it (at most 8).
FileNameParts split_file_name(const char *name)
{
    FileNameParts parts;
    std::string_view rest(name);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    if (rest.size() >= 2 && rest[1] == ':') {
        parts.drive = rest.substr(0, 2);
        rest.remove_prefix(2);
    }
    size_t slash = rest.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        parts.directory = rest.substr(0, slash + 1);
        rest.remove_prefix(slash + 1);
    }
    if (rest == "." || rest == "..") {
        parts.directory += rest;
        return parts;
    }
    size_t dot = rest.rfind('.');
    if (dot != std::string_view::npos) {
        parts.extension = rest.substr(dot, 4);
        parts.has_extension = true;
        rest = rest.substr(0, dot);
    }
    parts.base = rest.substr(0, 8);
    parts.has_base = !parts.base.empty();
    return parts;
}

// Join parts: "X:", the directory with a separator at its end, base, extension.
std::string join_file_name(const FileNameParts &parts)
{
    std::string name;
    if (!parts.drive.empty()) {
        name += parts.drive[0];
        name += ':';
    }
    if (!parts.directory.empty()) {
        name += parts.directory;
        if (name.back() != '\\' && name.back() != '/')
            name += '\\';
    }
    return name + parts.base + parts.extension;
}
