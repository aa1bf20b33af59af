// headmend's data files: opened by name regardless of letter case without
// blocking, regular files only, read byte by byte, tested for a dBASE III
// header, and overwritten at their start by a patched copy of the sound
// file's header, with a backup beside them and the old bytes put back on a
// failure.
#pragma once

#include "console/run_error.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <sys/types.h>

// A failed operation on a data file: the numbered run-time error and the
// system's errno value behind it (0 when the system told none, as for a
// file that is not a regular file).
struct DataFileError : std::runtime_error {
    int number;
    int system_error;
    DataFileError(RunErrorNumber error_number, int errno_value);
    // Whether this is the error of that number.
    bool is(RunErrorNumber error_number) const;
};

// The cause of a failure as the system names it, beside the classic
// message: "Permission denied (Disk Write Protect)"; the classic message
// alone when the system told none.
std::string failure_cause(const DataFileError& error);

// An open data file; closed when it goes.
struct DataFile {
    int fd = -1;
    std::string path; // the name as found on the disk
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0; // the length as opened, kept up to date by overwrite_start

    DataFile() = default;
    DataFile(DataFile&& other) noexcept;
    DataFile& operator=(DataFile&& other) noexcept;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;
    ~DataFile();
};

// Opens an existing regular file for reading, or for reading and writing.
// A missing file and anything that is not a regular file (a folder, a FIFO,
// a device) is error 53; other failures are the system's numbered error.
// Every failure below is thrown as DataFileError.
DataFile open_data_file(const std::string& name, bool writable);

// Whether two open files are one file on the disk (same name, hard link or
// symbolic link).
bool same_file(const DataFile& first, const DataFile& second);

// `count` bytes from offset `offset`; bytes beyond the end read as 0.
std::string read_bytes(const DataFile& file, off_t offset, std::size_t count);

// The same into a buffer that is kept from read to read, as a scan of a
// large file reads it chunk by chunk.
void read_into(const DataFile& file, off_t offset, std::size_t count, std::string& buffer);

// The path without the extension of the file's own name (a dot in a
// folder's name is no extension).
std::string name_stem(const std::string& path);

// The name of a new backup beside the file: its name with the extension
// .HBK, or .HB1, .HB2 ... when that exists (in any letter case).
std::string backup_name(const std::string& path);

// Saves these bytes, which a repair will overwrite, in a new backup file
// beside the file, flushed to the disk. Returns the backup's name; throws
// the numbered error when it cannot be written, leaving no backup.
std::string write_backup(const DataFile& file, const std::string& saved);

// The first `length` bytes of the sound file's header as a repair writes
// them: the record count and the header length put in, and a copy cut short
// of the sound file's own header length ending with the descriptors'
// terminator.
std::string patched_header(const DataFile& sound, int length, int sound_header_length,
                           std::uint32_t record_count, int header_length);

// Writes `bytes` over the start of the file and flushes it. A file shorter
// than the bytes grows to their length and no further. When a write fails, the bytes it overwrote
// and the file's length are put back and the numbered error is thrown.
void overwrite_start(DataFile& file, const std::string& bytes);

// Writes bytes at an offset (at most the file's length, which they may
// lengthen) and flushes them; when that fails, the file is cut back to its
// length and the numbered error is thrown.
void write_at(DataFile& file, off_t offset, const std::string& bytes);

// Cuts the file back to a length it had (undoing an appended mark).
void cut_to(DataFile& file, off_t size);
