// The opening of bw's files, found as the console finds files, whatever the
// case of the letters A-Z in their names.
#pragma once

#include <initializer_list>
#include <string>

// The path of the existing file that `path` names regardless of the case
// of A-Z (existing_path), or "" when none matches.
std::string find_existing_file(const std::string& path);

// When standard input is closed, puts a socket in its place, so that no
// file opened later takes descriptor 0 and is read as standard input
// ("/dev/stdin" would open it); the socket is closed in programs bw starts.
void hold_closed_standard_input();

// Opens a file named on a Unix-style command line for reading, a pipe or a
// device too; -1 (errno set) when it is missing, not readable or a folder,
// EBADF for standard input when it was closed.
int open_named_file(const std::string& path);

// Opens the source for reading; -1 (errno set) when it is missing, not
// readable or not a regular file (a folder, a FIFO, a device).
int open_source_file(const std::string& name);

// Creates or empties a file for writing. An existing file under another
// letter case is the one replaced. Fails with EEXIST, without touching the
// file, when it is one of the files open as `protected_fds` (-1 for none).
int create_output_file(const std::string& name, std::initializer_list<int> protected_fds);
