// Case-insensitive file lookup and the opening of bw's files.
#include "blocker/file_names.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// Finds a file by name regardless of letter case.
std::string find_existing_file(const std::string& name) {
    struct stat status {};
    if (name.empty())
        return "";
    if (lstat(name.c_str(), &status) == 0)
        return name;
    std::string found;
    DIR* folder = opendir(".");
    if (folder == nullptr)
        return found;
    while (dirent* entry = readdir(folder)) {
        std::string candidate = entry->d_name;
        if (strcasecmp(candidate.c_str(), name.c_str()) == 0 &&
            (found.empty() || candidate < found))
            found = candidate;
    }
    closedir(folder);
    return found;
}

// Opens the source without waiting for a writer (a FIFO would block the
// open), then refuses anything but a regular file.
int open_source_file(const std::string& name) {
    std::string path = find_existing_file(name);
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Creates an output file unless it is one of the protected ones.
int create_output_file(const std::string& name, std::initializer_list<int> protected_fds) {
    std::string path = find_existing_file(name);
    if (path.empty())
        path = name;
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) {
        for (int fd : protected_fds) {
            struct stat guarded {};
            if (fd >= 0 && fstat(fd, &guarded) == 0 && existing.st_dev == guarded.st_dev &&
                existing.st_ino == guarded.st_ino) {
                errno = EEXIST;
                return -1;
            }
        }
    }
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}
