// Files as the PC programs use them: numbered text and record files,
// found by name regardless of letter case, with operating system failures
// turned into numbered run-time errors.
#include "console/files.h"

#include "console/console.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t block_size = 128;
constexpr std::size_t input_chunk = 65536;
constexpr char end_of_file = 26;

enum class FileMode { output, input, record };

} // namespace

struct OpenFile {
    FileMode mode = FileMode::input;
    int fd = -1;
    std::size_t bytes_written = 0; // text output: length so far
    std::string input;             // text input: the bytes read and not yet taken
    std::size_t input_at = 0;      // text input: where the next byte is
    bool input_ended = false;      // text input: the physical end was read
    std::size_t record_length = 0; // record file
    bool read_only = false;        // record file the system lets us read only
    // A new file is written under a temporary name in its folder and takes
    // the place of the replaced path only when it is closed complete.
    std::string temporary_path;
    std::string replaced_path;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // An unfinished new file goes; the file it was to replace stays.
    ~OpenFile() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!temporary_path.empty()) {
            ::unlink(temporary_path.c_str());
        }
    }
};

namespace {

// Throws a numbered error at the current program step.
[[noreturn]] void fail(const Console& console, RunErrorNumber error_number) {
    throw RunError(error_number, console.error_location);
}

// Throws the numbered error of the last operating system failure.
[[noreturn]] void fail_errno(const Console& console) {
    fail(console, error_number_for_errno(errno));
}

// A name the file system can take: not empty, no NUL byte.
void check_name(const Console& console, const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) {
        fail(console, RunErrorNumber::bad_file_name);
    }
}

// The lowest free file number.
int add_file(Console& console, std::shared_ptr<OpenFile> file) {
    int number = 1;
    while (console.files.by_number.count(number) != 0) {
        ++number;
    }
    console.files.by_number[number] = std::move(file);
    return number;
}

// An open file of a mode; another mode is error 54, no such file 52.
OpenFile& file_of(Console& console, int number, FileMode mode) {
    auto found = console.files.by_number.find(number);
    if (found == console.files.by_number.end()) {
        fail(console, RunErrorNumber::bad_file_number);
    }
    if (found->second->mode != mode) {
        fail(console, RunErrorNumber::bad_file_mode);
    }
    return *found->second;
}

// Writes all bytes at the file's position.
void write_all(const Console& console, int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail_errno(console);
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

// A record length a record file can have: 1 to 32767, else error 5.
void check_record_length(const Console& console, int record_length) {
    if (record_length < 1 || record_length > 32767) {
        fail(console, RunErrorNumber::illegal_function_call);
    }
}

// The byte offset of a record; record 0, and records no file can reach,
// are error 63.
off_t record_start(const Console& console, const OpenFile& records, long record_number) {
    const auto length = static_cast<off_t>(records.record_length);
    if (record_number < 1 || record_number - 1 > std::numeric_limits<off_t>::max() / length - 1) {
        fail(console, RunErrorNumber::bad_record_number);
    }
    return static_cast<off_t>(record_number - 1) * length;
}

// Opens an existing file by its name as found regardless of case, without
// waiting (a FIFO without a writer would hold the open); anything but a
// regular file counts as not found.
int open_path(const Console& console, const std::string& name, int flags) {
    check_name(console, name);
    const int fd = ::open(find_file(name).c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        fail_errno(console);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        fail(console, RunErrorNumber::file_not_found);
    }
    return fd;
}

// The folder part of a path with its slash ("" for the working folder).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Creates the temporary file that will replace the file of a name: in the
// same folder, so that renaming it over the old one is one step; the old
// file's permission bits (the creation mode for a new file) and owner.
void create_replacement(const Console& console, OpenFile& file, const std::string& name,
                        int access) {
    check_name(console, name);
    std::string path = find_file(name);
    struct stat status {};
    const bool replacing = ::stat(path.c_str(), &status) == 0;
    if (!replacing && errno != ENOENT) {
        fail_errno(console);
    }
    if (replacing && !S_ISREG(status.st_mode)) {
        fail(console,
             RunErrorNumber::device_io_error); // a folder or a device is not replaced by a file
    }
    if (replacing && ::access(path.c_str(), W_OK) != 0) {
        fail_errno(console); // a file we may not write is not replaced either
    }
    char resolved[PATH_MAX];
    if (replacing && ::realpath(path.c_str(), resolved) != nullptr) {
        path = resolved; // a symbolic link keeps pointing at the new contents
    }
    const std::string folder = folder_of(path);
    // The name is cut so that the temporary one stays within the system's limit.
    const std::string base = path.substr(folder.size()).substr(0, 200);
    int fd = -1;
    std::string temporary;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary =
            folder + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 1000)) {
            fail_errno(console);
        }
    }
    file.fd = fd;
    file.temporary_path = temporary;
    file.replaced_path = path;
    if (replacing) {
        ::fchmod(fd, status.st_mode & 07777);
        if (::fchown(fd, status.st_uid, status.st_gid) != 0) {
            // only the superuser may give a file away; the new file stays ours
        }
    }
}

// Puts a complete new file in the place of the one it replaces: flushed to
// the disk first, so that the old contents go only when the new ones are
// safe. On a failure the temporary file goes and the old file stays.
void commit_replacement(const Console& console, OpenFile& file) {
    if (::fsync(file.fd) != 0) {
        fail_errno(console);
    }
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0 ||
        ::rename(file.temporary_path.c_str(), file.replaced_path.c_str()) != 0) {
        fail_errno(console);
    }
    file.temporary_path.clear();
    const std::string folder = folder_of(file.replaced_path);
    const int folder_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (folder_fd >= 0) {
        ::fsync(folder_fd); // the rename itself reaches the disk
        ::close(folder_fd);
    }
}

// Makes sure the input holds the next byte unless the file has ended; a
// signal that asks the program to end ends the read.
bool input_byte_ready(const Console& console, OpenFile& input) {
    while (input.input_at >= input.input.size() && !input.input_ended) {
        throw_if_end_requested();
        input.input.resize(input_chunk);
        input.input_at = 0;
        const ssize_t got = ::read(input.fd, input.input.data(), input_chunk);
        const int error = errno;
        input.input.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        if (got < 0 && error != EINTR) {
            fail(console, error_number_for_errno(error));
        }
        input.input_ended = got == 0;
    }
    return input.input_at < input.input.size();
}

// Lower-case copy of an ASCII name.
std::string folded(const std::string& name) {
    std::string result = name;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return result;
}

} // namespace

namespace {

// The name of a folder's entry that matches regardless of case: the name
// itself when it exists, else the first matching name in byte order.
std::optional<std::string> matching_entry(const std::string& folder, const std::string& entry) {
    struct stat status {};
    if (::stat((folder + entry).c_str(), &status) == 0) {
        return entry;
    }
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return std::nullopt;
    }
    const std::string wanted = folded(entry);
    std::optional<std::string> found;
    while (const dirent* item = ::readdir(listing)) {
        if (folded(item->d_name) == wanted && (!found || item->d_name < *found)) {
            found = item->d_name;
        }
    }
    ::closedir(listing);
    return found;
}

} // namespace

// The path of an existing file matching regardless of case, folders too,
// or the name itself where nothing matches.
std::string find_file(const std::string& name) {
    struct stat status {};
    if (name.find('\0') != std::string::npos || ::stat(name.c_str(), &status) == 0) {
        return name;
    }
    std::string path;
    std::size_t at = 0;
    for (;;) {
        const std::size_t slash = name.find('/', at);
        const std::string entry = name.substr(at, slash == std::string::npos ? slash : slash - at);
        const std::optional<std::string> match =
            entry.empty() ? std::optional<std::string>("") : matching_entry(path, entry);
        if (!match) {
            return path + name.substr(at);
        }
        path += *match;
        if (slash == std::string::npos) {
            return path;
        }
        path += '/';
        at = slash + 1;
    }
}

// Creates a text output file; it replaces the file of its name, found
// regardless of case, when it is closed.
int open_output(Console& console, const std::string& name) {
    auto file = std::make_shared<OpenFile>();
    file->mode = FileMode::output;
    create_replacement(console, *file, name, O_WRONLY);
    return add_file(console, std::move(file));
}

// Writes text to an output file.
void write_text(Console& console, int file, const std::string& text) {
    OpenFile& output = file_of(console, file, FileMode::output);
    write_all(console, output.fd, text.data(), text.size());
    output.bytes_written += text.size();
}

// Writes a line ended by CR LF.
void write_line(Console& console, int file, const std::string& text) {
    write_text(console, file, text + "\r\n");
}

// Opens a text file for input; it is read as the lines are taken.
int open_input(Console& console, const std::string& name) {
    auto file = std::make_shared<OpenFile>();
    file->mode = FileMode::input;
    file->fd = open_path(console, name, O_RDONLY);
    return add_file(console, std::move(file));
}

// Whether the input has ended: at the physical end or at a byte 26.
bool at_end(Console& console, int file) {
    OpenFile& input = file_of(console, file, FileMode::input);
    return !input_byte_ready(console, input) || input.input[input.input_at] == end_of_file;
}

// The next line: up to CR (a LF right after it is skipped), byte 26 or the
// end. Only the first `keep` characters are kept; the rest of a longer
// line is read past.
std::string read_line(Console& console, int file, std::size_t keep) {
    if (at_end(console, file)) {
        fail(console, RunErrorNumber::input_past_end);
    }
    OpenFile& input = file_of(console, file, FileMode::input);
    std::string line;
    while (input_byte_ready(console, input)) {
        const char* const start = input.input.data() + input.input_at;
        const std::size_t available = input.input.size() - input.input_at;
        const void* const return_at = std::memchr(start, '\r', available);
        const std::size_t before_return =
            return_at != nullptr
                ? static_cast<std::size_t>(static_cast<const char*>(return_at) - start)
                : available;
        const void* const end_at = std::memchr(start, end_of_file, before_return);
        const std::size_t length =
            end_at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end_at) - start)
                              : before_return;
        line.append(start, std::min(length, keep - std::min(keep, line.size())));
        input.input_at += length;
        if (length < available) {
            break;
        }
    }
    if (input_byte_ready(console, input) && input.input[input.input_at] == '\r') {
        ++input.input_at;
        if (input_byte_ready(console, input) && input.input[input.input_at] == '\n') {
            ++input.input_at;
        }
    }
    return line;
}

// Opens a record file of fixed-length records; a missing file is created
// unless it must exist.
int open_record_file(Console& console, const std::string& name, int record_length,
                     bool must_exist) {
    check_record_length(console, record_length);
    check_name(console, name);
    const int create = must_exist ? 0 : O_CREAT;
    const std::string path = find_file(name);
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | create, 0666);
    bool read_only = false;
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); // writes are then error 70
        read_only = true;
    }
    if (fd < 0) {
        fail_errno(console);
    }
    auto file = std::make_shared<OpenFile>();
    file->read_only = read_only;
    file->mode = FileMode::record;
    file->fd = fd;
    file->record_length = static_cast<std::size_t>(record_length);
    return add_file(console, std::move(file));
}

// Creates a record file of fixed-length records that replaces the file of
// its name, found regardless of case, when it is closed.
int open_new_record_file(Console& console, const std::string& name, int record_length) {
    check_record_length(console, record_length);
    auto file = std::make_shared<OpenFile>();
    file->mode = FileMode::record;
    file->record_length = static_cast<std::size_t>(record_length);
    create_replacement(console, *file, name, O_RDWR);
    return add_file(console, std::move(file));
}

// Reads record n; bytes beyond the end of the file read as 0.
std::string read_record(Console& console, int file, long record_number) {
    OpenFile& records = file_of(console, file, FileMode::record);
    const off_t start = record_start(console, records, record_number);
    std::string record(records.record_length, '\0');
    if (read_at(records.fd, record.data(), record.size(), start) < 0) {
        fail_errno(console);
    }
    return record;
}

// Writes record n (the buffer is cut or filled with zero bytes to the record
// length); a record beyond the end lengthens the file to the record's end,
// the bytes of a gap before it reading as 0.
void write_record(Console& console, int file, long record_number, const std::string& record) {
    OpenFile& records = file_of(console, file, FileMode::record);
    const off_t start = record_start(console, records, record_number);
    if (records.read_only) {
        fail(console, RunErrorNumber::disk_write_protect);
    }
    std::string buffer = record;
    buffer.resize(records.record_length, '\0');
    if (!write_all_at(records.fd, buffer.data(), buffer.size(), start)) {
        fail_errno(console);
    }
}

// Closes a file; a text output file gets its byte 26 and is filled with
// bytes 26 to a whole 128-byte record; a new file takes the place of the
// one it replaces.
void close_file(Console& console, int file) {
    auto found = console.files.by_number.find(file);
    if (found == console.files.by_number.end()) {
        fail(console, RunErrorNumber::bad_file_number);
    }
    const std::shared_ptr<OpenFile> closing = found->second;
    console.files.by_number.erase(found);
    if (closing->mode == FileMode::output) {
        const std::size_t length = closing->bytes_written + 1;
        const std::size_t filled = (length + block_size - 1) / block_size * block_size;
        const std::string ending(filled - closing->bytes_written, end_of_file);
        write_all(console, closing->fd, ending.data(), ending.size());
    }
    if (!closing->temporary_path.empty()) {
        commit_replacement(console, *closing);
        return;
    }
    const int fd = closing->fd;
    closing->fd = -1;
    if (::close(fd) != 0 && closing->mode != FileMode::input) {
        fail_errno(console);
    }
}

// Closes every open file after a failure or at the end: a new file that
// was not closed is unfinished and goes, so the file it was to replace
// stays as it was; the first failure is thrown after all are closed.
void close_all_files(Console& console) {
    std::optional<RunError> first_failure;
    while (!console.files.by_number.empty()) {
        const auto first = console.files.by_number.begin();
        if (!first->second->temporary_path.empty()) {
            console.files.by_number.erase(first);
            continue;
        }
        try {
            close_file(console, first->first);
        } catch (const RunError& failure) {
            if (!first_failure) {
                first_failure = failure;
            }
        }
    }
    if (first_failure) {
        throw *first_failure;
    }
}

// Deletes a file found by name regardless of case.
void delete_file(Console& console, const std::string& name) {
    check_name(console, name);
    if (::unlink(find_file(name).c_str()) != 0) {
        fail_errno(console);
    }
}

namespace {

// Checks that a slice lies inside the record: error 50 when it does not.
// Slices are taken of records in memory, with no program step to report.
void check_span(const std::string& record, std::size_t offset, std::size_t width) {
    if (offset > record.size() || width > record.size() - offset) {
        throw RunError(RunErrorNumber::field_overflow, 0);
    }
}

} // namespace

// Copies text into a slice, left-aligned and filled with spaces, cut to fit.
void set_slice(std::string& record, std::size_t offset, std::size_t width,
               const std::string& text) {
    check_span(record, offset, width);
    record.replace(offset, width, (text + std::string(width, ' ')).substr(0, width));
}

// Puts a two-byte integer into a record, low byte first.
void put_le16(std::string& record, std::size_t offset, std::uint16_t value) {
    check_span(record, offset, 2);
    record[offset] = static_cast<char>(value & 0xFF);
    record[offset + 1] = static_cast<char>(value >> 8);
}

// Puts a four-byte value into a record, low byte first.
void put_le32(std::string& record, std::size_t offset, std::uint32_t value) {
    check_span(record, offset, 4);
    for (std::size_t n = 0; n < 4; ++n) {
        record[offset + n] = static_cast<char>((value >> (8 * n)) & 0xFF);
    }
}

// Takes a two-byte integer out of a record.
std::uint16_t get_le16(const std::string& record, std::size_t offset) {
    check_span(record, offset, 2);
    return static_cast<std::uint16_t>(static_cast<unsigned char>(record[offset]) |
                                      static_cast<unsigned char>(record[offset + 1]) << 8);
}

// Takes a four-byte value out of a record.
std::uint32_t get_le32(const std::string& record, std::size_t offset) {
    check_span(record, offset, 4);
    std::uint32_t value = 0;
    for (std::size_t n = 0; n < 4; ++n) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(record[offset + n]))
                 << (8 * n);
    }
    return value;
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
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// pwrite until every byte is written; a write of nothing is an I/O error.
bool write_all_at(int fd, const char* bytes, std::size_t length, off_t offset) {
    while (length > 0) {
        const ssize_t written = ::pwrite(fd, bytes, length, offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}
