// Atomic replacement of a file: a new file is written under a temporary
// name in the folder of the file it replaces and takes that file's place in
// one rename, only once it is complete and on the disk. A replacement never
// put in place leaves no trace and the old file as it was.
#pragma once

#include <string>

#include "console/unique_fd.h"

struct Replacement {
    std::string temporary_path; // the new file; "" once in place, or for none
    std::string replaced_path;  // the path whose place it takes
    std::string name;           // the file's name as the program gave it
    // Flushed to the disk before the rename (the user's work); files that are
    // made again from others at any time (pictures) are only renamed.
    bool durable = true;
};

// Creates the temporary file for the file of `name` (found regardless of
// case; a symbolic link keeps pointing at the new contents), opened with
// `access`, with the old file's permission bits and owner where one
// exists. A folder or a device is not replaced (error 57), nor a file that
// may not be written. Failures are thrown as RunError at error_location.
UniqueFd create_replacement(Replacement& replacement, const std::string& name, int access,
                            int error_location);

// Flushes the new file to the disk (when durable), closes it and renames it
// over the old one, then flushes the folder (when durable); on a failure the temporary file stays
// for discard_replacement and the old file is untouched.
void commit_replacement(Replacement& replacement, UniqueFd& fd, int error_location);

// Removes the temporary file of a replacement not put in place.
void discard_replacement(Replacement& replacement);
