// Walking the folders named to the check mode for the programs in them.
#include "blocker/source_tree.h"

#include "blocker/file_names.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <strings.h>
#include <sys/stat.h>

namespace {

// What a folder entry is, as far as the walk cares.
enum class EntryKind { skipped, folder, source, broken };

// `name` below the folder `folder`, with one "/" between them.
std::string joined_path(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A folder entry's kind: a folder that is no link, a regular file (or a link
// to one) with a source name, a source name that cannot be looked at, or
// anything else.
EntryKind entry_kind(const std::string& path, const std::string& name, unsigned char type,
                     int& error) {
    struct stat status {};
    if (type == DT_UNKNOWN) {
        if (lstat(path.c_str(), &status) != 0) {
            error = errno;
            return is_source_name(name) ? EntryKind::broken : EntryKind::skipped;
        }
        type = S_ISDIR(status.st_mode)   ? DT_DIR
               : S_ISLNK(status.st_mode) ? DT_LNK
               : S_ISREG(status.st_mode) ? DT_REG
                                         : DT_FIFO;
    }
    if (type == DT_DIR)
        return EntryKind::folder;
    if (!is_source_name(name))
        return EntryKind::skipped;
    if (type == DT_REG)
        return EntryKind::source;
    if (type != DT_LNK)
        return EntryKind::skipped;
    if (stat(path.c_str(), &status) != 0) {
        error = errno;
        return EntryKind::broken;
    }
    return S_ISREG(status.st_mode) ? EntryKind::source : EntryKind::skipped;
}

// Folders close as they go out of scope.
struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

// Reads a folder's folders and sources into a new level; hidden and
// excluded entries are left out. Returns errno when the folder cannot be
// read, else 0.
int read_level(SourceTree& tree, const std::string& path) {
    std::unique_ptr<DIR, FolderCloser> folder(opendir(path.c_str()));
    if (!folder)
        return errno;
    TreeLevel level{path, {}};
    errno = 0;
    while (const dirent* entry = readdir(folder.get())) {
        std::string name = entry->d_name;
        if (name.front() == '.')
            continue;
        std::string child = joined_path(path, name);
        if (is_excluded(tree, child))
            continue;
        int error = 0;
        switch (entry_kind(child, name, entry->d_type, error)) {
        case EntryKind::folder:
            level.names.push_back({name + "/", true, 0});
            break;
        case EntryKind::source:
            level.names.push_back({name, false, 0});
            break;
        case EntryKind::broken:
            level.names.push_back({name, false, error});
            break;
        case EntryKind::skipped:
            break;
        }
        errno = 0;
    }
    if (errno != 0)
        return errno;
    std::sort(level.names.begin(), level.names.end(),
              [](const TreeName& a, const TreeName& b) { return a.key > b.key; });
    tree.levels.push_back(std::move(level));
    return 0;
}

// The file a name stands for: NAME.PRG for a name without extension, as the
// classic run finds it, else the name itself; letter case as found.
std::string named_path(const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::string_view last =
        std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
    if (!last.empty() && last.find('.') == std::string_view::npos) {
        std::string program = find_existing_file(name + ".PRG");
        if (!program.empty())
            return program;
    }
    std::string found = find_existing_file(name);
    return found.empty() ? name : found;
}

// The next entry of the innermost level: a file, a broken file, or a
// folder that is entered (or reported when it cannot be read).
bool next_walked_entry(SourceTree& tree, TreeEntry& entry) {
    while (!tree.levels.empty()) {
        TreeLevel& level = tree.levels.back();
        if (level.names.empty()) {
            tree.levels.pop_back();
            continue;
        }
        TreeName name = std::move(level.names.back());
        level.names.pop_back();
        if (!name.folder) {
            entry = {joined_path(level.path, name.key), name.error, false};
            return true;
        }
        name.key.pop_back();
        std::string path = joined_path(level.path, name.key);
        if (int error = read_level(tree, path); error != 0) {
            entry = {path, error, false};
            return true;
        }
    }
    return false;
}

} // namespace

// Compares the extension without regard to case.
bool is_source_name(const std::string& name) {
    if (name.size() < 5)
        return false;
    const char* extension = name.c_str() + name.size() - 4;
    return strcasecmp(extension, ".prg") == 0 || strcasecmp(extension, ".spr") == 0 ||
           strcasecmp(extension, ".mpr") == 0;
}

// Tries the whole path, then each tail after a "/"; letter case aside.
bool is_excluded(const SourceTree& tree, const std::string& path) {
    for (const std::string& glob : tree.excludes) {
        for (std::size_t from = 0; from != std::string::npos;) {
            if (fnmatch(glob.c_str(), path.c_str() + from, FNM_CASEFOLD) == 0)
                return true;
            std::size_t slash = path.find('/', from);
            from = slash == std::string::npos ? slash : slash + 1;
        }
    }
    return false;
}

// Walks the current folder on, else takes the next command-line path.
bool next_tree_entry(SourceTree& tree, TreeEntry& entry) {
    if (next_walked_entry(tree, entry))
        return true;
    while (tree.next_argument < tree.arguments.size()) {
        const std::string& argument = tree.arguments[tree.next_argument++];
        if (tree.dash_is_standard_input && argument == "-") {
            entry = {"-", 0, true, true};
            return true;
        }
        struct stat status {};
        if (stat(argument.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            entry = {named_path(argument), 0, true};
            return true;
        }
        if (int error = read_level(tree, argument); error != 0) {
            entry = {argument, error, true};
            return true;
        }
        if (next_walked_entry(tree, entry))
            return true;
    }
    return false;
}
