// The opening of bw's files.
#include "blocker/file_names.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/file_names.h"

// A socket cannot be opened by name, so "/dev/stdin" then fails.
void hold_closed_standard_input() {
    if (fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && fd != STDIN_FILENO)
            close(fd);
    }
}

// The lookup of the console's files, "" where nothing matches.
std::string find_existing_file(const std::string& path) {
    return existing_path(path).value_or("");
}

// Opens a named file, waiting for a pipe's writer as a shell's reader would.
// A name of the socket that holds a closed standard input's place fails as
// reading the closed descriptor would.
int open_named_file(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        struct stat named {};
        struct stat input {};
        errno = stat(path.c_str(), &named) == 0 && fstat(STDIN_FILENO, &input) == 0 &&
                        S_ISSOCK(input.st_mode) && named.st_dev == input.st_dev &&
                        named.st_ino == input.st_ino
                    ? EBADF
                    : error;
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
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

namespace {

// Whether the file described by `status` is one of those open as `fds`.
bool is_open_as(const struct stat& status, std::initializer_list<int> fds) {
    for (int fd : fds) {
        struct stat open_file {};
        if (fd >= 0 && fstat(fd, &open_file) == 0 && status.st_dev == open_file.st_dev &&
            status.st_ino == open_file.st_ino)
            return true;
    }
    return false;
}

// Closes `fd` and fails with `error`.
int fail_closing(int fd, int error) {
    close(fd);
    errno = error;
    return -1;
}

} // namespace

// Opens or creates an output file, then refuses it when it is one of the
// protected ones, else cuts its old contents off: the file open is the one
// compared, so no other file can take its name in between. A protected
// file that cannot be opened for writing (read-only) is refused as
// protected all the same. A device or a FIFO has nothing to cut. The file
// is cut before bw goes on, so that a run cut short (by a console whose
// reader went away) never leaves an older listing or copy whole. The open
// does not wait: a FIFO that no one reads fails at once (ENXIO) instead
// of holding the run up; once open, writes wait as usual.
int create_output_file(const std::string& name, std::initializer_list<int> protected_fds) {
    std::string path = find_existing_file(name);
    if (path.empty())
        path = name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        int error = errno;
        struct stat existing {};
        errno = stat(path.c_str(), &existing) == 0 && is_open_as(existing, protected_fds) ? EEXIST
                                                                                          : error;
        return -1;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0)
        return fail_closing(fd, errno);
    if (is_open_as(opened, protected_fds))
        return fail_closing(fd, EEXIST);
    if (S_ISREG(opened.st_mode) && ftruncate(fd, 0) != 0)
        return fail_closing(fd, errno);
    if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return fail_closing(fd, errno);
    return fd;
}
