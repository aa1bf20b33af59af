// Atomic replacement of a file through a temporary file in its folder.
#include "console/file_replacement.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/file_names.h"
#include "console/run_error.h"

namespace {

// Throws the numbered error of the last operating system failure on the
// file of that name.
[[noreturn]] void fail_errno(int error_location, const std::string& name) {
    throw system_failure(errno, error_location, name);
}

// The folder part of a path with its slash ("" for the working folder).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

} // namespace

// Creates the temporary file in the same folder, so that renaming it over
// the old one is one step.
UniqueFd create_replacement(Replacement& replacement, const std::string& name, int access,
                            int error_location) {
    std::string path = find_file(name);
    struct stat status {};
    const bool replacing = ::stat(path.c_str(), &status) == 0;
    if (!replacing && errno != ENOENT)
        fail_errno(error_location, name);
    if (replacing && !S_ISREG(status.st_mode)) // a folder or a device is not replaced by a file
        throw RunError(RunErrorNumber::device_io_error, error_location, name,
                       S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    if (replacing && ::access(path.c_str(), W_OK) != 0)
        fail_errno(error_location, name); // a file we may not write is not replaced either
    char resolved[PATH_MAX];
    if (replacing && ::realpath(path.c_str(), resolved) != nullptr)
        path = resolved; // a symbolic link keeps pointing at the new contents
    const std::string folder = folder_of(path);
    // The name is cut so that the temporary one stays within the system's limit.
    const std::string base = path.substr(folder.size()).substr(0, 200);
    UniqueFd fd;
    std::string temporary;
    for (int attempt = 0; !fd.is_open(); ++attempt) {
        temporary =
            folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd.reset(::open(temporary.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.is_open() && (errno != EEXIST || attempt == 1000))
            fail_errno(error_location, name);
    }
    replacement.temporary_path = temporary;
    replacement.replaced_path = path;
    replacement.name = name;
    if (replacing) {
        ::fchmod(fd.get(), status.st_mode & 07777);
        if (::fchown(fd.get(), status.st_uid, status.st_gid) != 0) {
            // only the superuser may give a file away; the new file stays ours
        }
    }
    return fd;
}

// The old contents go only when the new ones are safe.
void commit_replacement(Replacement& replacement, UniqueFd& fd, int error_location) {
    if (replacement.durable && ::fsync(fd.get()) != 0)
        fail_errno(error_location, replacement.name);
    if (fd.close() != 0 ||
        ::rename(replacement.temporary_path.c_str(), replacement.replaced_path.c_str()) != 0)
        fail_errno(error_location, replacement.name);
    replacement.temporary_path.clear();
    if (!replacement.durable)
        return;
    const std::string folder = folder_of(replacement.replaced_path);
    const UniqueFd folder_fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC));
    if (folder_fd.is_open())
        ::fsync(folder_fd.get()); // the rename itself reaches the disk
}

// Unlinks the temporary file, if there is one.
void discard_replacement(Replacement& replacement) {
    if (!replacement.temporary_path.empty())
        ::unlink(replacement.temporary_path.c_str());
    replacement.temporary_path.clear();
}
