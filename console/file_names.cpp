// The case-insensitive lookup of file names, part by part of a path.
#include "console/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

namespace {

// A copy with A-Z made a-z and every other byte kept.
std::string folded(const std::string& name) {
    std::string result = name;
    for (char& ch : result) {
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    }
    return result;
}

// Whether something of this path exists, a link that leads nowhere too.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The name of a folder's entry that matches regardless of case: the name
// itself when it exists, else the first matching name in byte order.
std::optional<std::string> matching_entry(const std::string& folder, const std::string& entry) {
    if (exists(folder + entry))
        return entry;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr)
        return std::nullopt;
    const std::string wanted = folded(entry);
    std::optional<std::string> found;
    while (const dirent* item = ::readdir(listing)) {
        if (folded(item->d_name) == wanted && (!found || item->d_name < *found))
            found = item->d_name;
    }
    ::closedir(listing);
    return found;
}

// The path as found: each part of `name` in the folder found before it,
// and once a part matches nothing, the rest of `name` as it is.
struct FoundPath {
    std::string path;
    bool complete = false; // every part matched
};

// Walks the path's parts.
FoundPath found_path(const std::string& name) {
    if (name.find('\0') != std::string::npos || exists(name))
        return {name, exists(name)};
    std::string path;
    std::size_t at = 0;
    for (;;) {
        const std::size_t slash = name.find('/', at);
        const std::string entry = name.substr(at, slash == std::string::npos ? slash : slash - at);
        const std::optional<std::string> match =
            entry.empty() ? std::optional<std::string>("") : matching_entry(path, entry);
        if (!match)
            return {path + name.substr(at), false};
        path += *match;
        if (slash == std::string::npos)
            return {path, true};
        path += '/';
        at = slash + 1;
    }
}

} // namespace

// The whole path found, or none.
std::optional<std::string> existing_path(const std::string& name) {
    if (name.empty())
        return std::nullopt;
    FoundPath found = found_path(name);
    if (!found.complete)
        return std::nullopt;
    return std::move(found.path);
}

// The found folders and the rest as given.
std::string find_file(const std::string& name) {
    return found_path(name).path;
}
