// Whole reads and writes on file descriptors: the system's read and write
// may do part of the work, or be interrupted by a signal, and are repeated
// until all is done or a real failure comes.
#pragma once

#include <cstddef>
#include <sys/types.h>

// Writes all `length` bytes at the descriptor's position; false with errno
// set when that fails.
bool write_all(int fd, const char* bytes, std::size_t length);

// Sends all `length` bytes on a socket without SIGPIPE, so that a reader
// that went away is a failure (EPIPE) to report; false with errno set.
bool send_all(int socket, const char* bytes, std::size_t length);

// Reads `count` bytes at `offset` of a descriptor, fewer only where the file
// ends; a signal that asks the program to end ends the read. The number of
// bytes read, or -1 with errno set.
ssize_t read_at(int fd, char* bytes, std::size_t count, off_t offset);

// Writes all `length` bytes at `offset` of a descriptor; false with errno
// set when that fails.
bool write_all_at(int fd, const char* bytes, std::size_t length, off_t offset);
