// headmend's data files: non-blocking opens of regular files only, reads
// that give zero bytes past the end, the backup of the bytes a repair
// overwrites, and an overwrite that puts the old bytes back when it fails.
#include "headmend/data_file.h"

#include "console/files.h"
#include "console/run_error.h"
#include "dbf/dbf_layout.h"
#include "dbf/record_fields.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Throws the numbered error of an operating system failure.
[[noreturn]] void fail_with(int errno_value) {
    throw DataFileError(error_number_for_errno(errno_value), errno_value);
}

// Whether an entry of this name exists, a dangling symbolic link included.
bool name_taken(const std::string& name) {
    struct stat status {};
    return ::lstat(find_file(name).c_str(), &status) == 0;
}

} // namespace

DataFileError::DataFileError(RunErrorNumber error_number, int errno_value)
    : std::runtime_error(error_message(static_cast<int>(error_number))),
      number(static_cast<int>(error_number)), system_error(errno_value) {}

bool DataFileError::is(RunErrorNumber error_number) const {
    return number == static_cast<int>(error_number);
}

std::string failure_cause(const DataFileError& error) {
    if (error.system_error == 0) {
        return error_message(error.number);
    }
    return std::string(std::strerror(error.system_error)) + " (" + error_message(error.number) +
           ")";
}

DataFile::DataFile(DataFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)), path(std::move(other.path)), device(other.device),
      inode(other.inode), size(other.size) {}

DataFile& DataFile::operator=(DataFile&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = std::exchange(other.fd, -1);
        path = std::move(other.path);
        device = other.device;
        inode = other.inode;
        size = other.size;
    }
    return *this;
}

DataFile::~DataFile() {
    if (fd >= 0) {
        ::close(fd);
    }
}

// Non-blocking, so that a FIFO or a device cannot hold the program in
// open(); whatever is not a regular file is refused as missing.
DataFile open_data_file(const std::string& name, bool writable) {
    if (name.empty() || name.find('\0') != std::string::npos) {
        throw DataFileError(RunErrorNumber::bad_file_name, 0);
    }
    DataFile file;
    file.path = find_file(name);
    struct stat status {};
    if (::stat(file.path.c_str(), &status) != 0) {
        fail_with(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throw DataFileError(RunErrorNumber::file_not_found, 0);
    }
    const int access = writable ? O_RDWR : O_RDONLY;
    file.fd = ::open(file.path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) {
        fail_with(errno);
    }
    // The name may have been given to something else since the stat.
    if (::fstat(file.fd, &status) != 0) {
        fail_with(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throw DataFileError(RunErrorNumber::file_not_found, 0);
    }
    file.device = status.st_dev;
    file.inode = status.st_ino;
    file.size = status.st_size;
    return file;
}

bool same_file(const DataFile& first, const DataFile& second) {
    return first.device == second.device && first.inode == second.inode;
}

std::string read_bytes(const DataFile& file, off_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    if (read_at(file.fd, bytes.data(), count, offset) < 0) {
        fail_with(errno);
    }
    return bytes;
}

void read_into(const DataFile& file, off_t offset, std::size_t count, std::string& buffer) {
    buffer.resize(count);
    const ssize_t got = read_at(file.fd, buffer.data(), count, offset);
    if (got < 0) {
        fail_with(errno);
    }
    std::fill(buffer.begin() + got, buffer.end(), '\0');
}

std::string name_stem(const std::string& path) {
    const std::size_t name_start = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    const std::size_t dot = path.rfind('.');
    return dot != std::string::npos && dot >= name_start ? path.substr(0, dot) : path;
}

std::string backup_name(const std::string& path) {
    const std::string stem = name_stem(path);
    std::string name = stem + ".HBK";
    for (int number = 1; name_taken(name); ++number) {
        name = stem + ".HB" + std::to_string(number);
    }
    return name;
}

std::string write_backup(const DataFile& file, const std::string& saved) {
    std::string name;
    int fd = -1;
    while (fd < 0) {
        name = backup_name(file.path);
        // O_EXCL: a file that appeared under this name meanwhile is never replaced.
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            fail_with(errno);
        }
    }
    const bool written = write_all_at(fd, saved.data(), saved.size(), 0) && ::fdatasync(fd) == 0;
    const int write_error = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : write_error;
        ::unlink(name.c_str());
        fail_with(error);
    }
    return name;
}

std::string patched_header(const DataFile& sound, int length, int sound_header_length,
                           std::uint32_t record_count, int header_length) {
    std::string header = read_bytes(sound, 0, static_cast<std::size_t>(length));
    if (header.size() >= header_record_length) {
        put_le32(header, header_record_count.offset, record_count);
        put_le16(header, header_record_header_length.offset,
                 static_cast<std::uint16_t>(header_length));
    }
    if (length < sound_header_length && !header.empty()) {
        header.back() = static_cast<char>(descriptor_terminator);
    }
    return header;
}

void overwrite_start(DataFile& file, const std::string& bytes) {
    const off_t length = static_cast<off_t>(bytes.size());
    const std::string old_bytes =
        read_bytes(file, 0, static_cast<std::size_t>(std::min(length, file.size)));
    const off_t old_size = file.size;
    const off_t new_size = std::max(old_size, length);
    const bool written = (new_size == old_size || ::ftruncate(file.fd, new_size) == 0) &&
                         write_all_at(file.fd, bytes.data(), bytes.size(), 0) &&
                         ::fdatasync(file.fd) == 0;
    if (!written) {
        const int error = errno;
        // Putting back needs no new space: the old bytes lie within the old length.
        write_all_at(file.fd, old_bytes.data(), old_bytes.size(), 0);
        if (new_size != old_size) {
            [[maybe_unused]] const int cut = ::ftruncate(file.fd, old_size);
        }
        ::fdatasync(file.fd);
        fail_with(error);
    }
    file.size = new_size;
}

void write_at(DataFile& file, off_t offset, const std::string& bytes) {
    if (!write_all_at(file.fd, bytes.data(), bytes.size(), offset) || ::fdatasync(file.fd) != 0) {
        const int error = errno;
        [[maybe_unused]] const int cut = ::ftruncate(file.fd, file.size);
        fail_with(error);
    }
    file.size = std::max(file.size, offset + static_cast<off_t>(bytes.size()));
}

void cut_to(DataFile& file, off_t size) {
    if (::ftruncate(file.fd, size) != 0 || ::fdatasync(file.fd) != 0) {
        fail_with(errno);
    }
    file.size = size;
}
