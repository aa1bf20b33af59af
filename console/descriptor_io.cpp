// Whole reads and writes on file descriptors.
#include "console/descriptor_io.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

#include "console/terminal.h"

namespace {

// Calls write_part(bytes, length, done) for what is left until every byte
// is written, again after a signal; a write of nothing is an I/O error.
template <typename WritePart>
bool write_in_parts(const char* bytes, std::size_t length, WritePart write_part) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t written = write_part(bytes + done, length - done, done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

// write from the descriptor's position.
bool write_all(int fd, const char* bytes, std::size_t length) {
    return write_in_parts(bytes, length, [fd](const char* part, std::size_t count, std::size_t) {
        return ::write(fd, part, count);
    });
}

// send from the socket's position.
bool send_all(int socket, const char* bytes, std::size_t length) {
    return write_in_parts(bytes, length,
                          [socket](const char* part, std::size_t count, std::size_t) {
                              return ::send(socket, part, count, MSG_NOSIGNAL);
                          });
}

// pread until the count or the end of the file.
ssize_t read_at(int fd, char* bytes, std::size_t count, off_t offset) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got =
            ::pread(fd, bytes + done, count - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            throw_if_end_requested();
            continue;
        }
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// pwrite from the offset on.
bool write_all_at(int fd, const char* bytes, std::size_t length, off_t offset) {
    return write_in_parts(bytes, length,
                          [fd, offset](const char* part, std::size_t count, std::size_t done) {
                              return ::pwrite(fd, part, count, offset + static_cast<off_t>(done));
                          });
}
