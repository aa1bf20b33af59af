// The numbered file table: text and record files as the PC programs use
// them, with operating system failures turned into numbered run-time errors.
#include "console/files.h"

#include "console/console.h"
#include "console/descriptor_io.h"
#include "console/file_replacement.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::size_t block_size = 128;
constexpr std::size_t input_chunk = 65536;
constexpr char end_of_file = 26;

enum class FileMode { output, input, record };

} // namespace

struct OpenFile {
    FileMode mode = FileMode::input;
    std::string name; // as the program gave it, for the cause of a failure
    UniqueFd fd;
    std::size_t bytes_written = 0; // text output: length so far
    std::string input;             // text input: the bytes read and not yet taken
    std::size_t input_at = 0;      // text input: where the next byte is
    bool input_ended = false;      // text input: the physical end was read
    std::optional<bool> lf_lines;  // text input: LF ends lines, the file holding no CR
    std::size_t record_length = 0; // record file
    bool read_only = false;        // record file the system lets us read only
    int read_only_error = 0;       // the errno that refused writing
    // A new file takes the place of the file it replaces only when it is
    // closed complete.
    Replacement replacement;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // An unfinished new file goes; the file it was to replace stays.
    ~OpenFile() { discard_replacement(replacement); }
};

namespace {

// Throws a numbered error at the current program step.
[[noreturn]] void fail(const Console& console, RunErrorNumber error_number) {
    throw RunError(error_number, console.error_location);
}

// Throws the numbered error of a failure on a file, with its name and the
// reason.
[[noreturn]] void fail_on(const Console& console, RunErrorNumber error_number,
                          const std::string& name, const std::string& reason) {
    throw RunError(error_number, console.error_location, name, reason);
}

// Throws the numbered error of the last operating system failure on the
// file of that name.
[[noreturn]] void fail_errno(const Console& console, const std::string& name) {
    throw system_failure(errno, console.error_location, name);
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
void write_or_fail(const Console& console, const OpenFile& file, const std::string& bytes) {
    if (!write_all(file.fd.get(), bytes.data(), bytes.size())) {
        fail_errno(console, file.name);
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
UniqueFd open_path(const Console& console, const std::string& name, int flags) {
    check_name(console, name);
    UniqueFd fd(::open(find_file(name).c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.is_open()) {
        fail_errno(console, name);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        fail_on(console, RunErrorNumber::file_not_found, name,
                S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    }
    return fd;
}

// Makes sure the input holds the next byte unless the file has ended; a
// signal that asks the program to end ends the read.
bool input_byte_ready(const Console& console, OpenFile& input) {
    while (input.input_at >= input.input.size() && !input.input_ended) {
        throw_if_end_requested();
        input.input.resize(input_chunk);
        input.input_at = 0;
        const ssize_t got = ::read(input.fd.get(), input.input.data(), input_chunk);
        const int error = errno;
        input.input.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        if (got < 0 && error != EINTR) {
            throw system_failure(error, console.error_location, input.name);
        }
        input.input_ended = got == 0;
    }
    return input.input_at < input.input.size();
}

} // namespace

// Creates a text output file; it replaces the file of its name, found
// regardless of case, when it is closed.
int open_output(Console& console, const std::string& name) {
    check_name(console, name);
    auto file = std::make_shared<OpenFile>();
    file->mode = FileMode::output;
    file->name = name;
    file->fd = create_replacement(file->replacement, name, O_WRONLY, console.error_location);
    return add_file(console, std::move(file));
}

// Writes text to an output file.
void write_text(Console& console, int file, const std::string& text) {
    OpenFile& output = file_of(console, file, FileMode::output);
    write_or_fail(console, output, text);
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
    file->name = name;
    file->fd = open_path(console, name, O_RDONLY);
    return add_file(console, std::move(file));
}

// Whether the input has ended: at the physical end or at a byte 26.
bool at_end(Console& console, int file) {
    OpenFile& input = file_of(console, file, FileMode::input);
    return !input_byte_ready(console, input) || input.input[input.input_at] == end_of_file;
}

// The next line: up to CR (a LF right after it is skipped), or LF in a
// file of LF lines, byte 26 or the end. Only the first `keep` characters
// are kept; the rest of a longer line is read past.
std::string read_line(Console& console, int file, std::size_t keep, LineEnds ends) {
    OpenFile& input = file_of(console, file, FileMode::input);
    if (at_end(console, file)) {
        fail_on(console, RunErrorNumber::input_past_end, input.name, "the file has no more lines");
    }
    // The form is told by the first read, which holds the whole of any
    // stored screen.
    if (ends == LineEnds::as_in_file && !input.lf_lines)
        input.lf_lines = std::memchr(input.input.data() + input.input_at, '\r',
                                     input.input.size() - input.input_at) == nullptr;
    const char line_end = input.lf_lines.value_or(false) ? '\n' : '\r';
    std::string line;
    while (input_byte_ready(console, input)) {
        const char* const start = input.input.data() + input.input_at;
        const std::size_t available = input.input.size() - input.input_at;
        const void* const return_at = std::memchr(start, line_end, available);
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
    if (input_byte_ready(console, input) && input.input[input.input_at] == line_end) {
        ++input.input_at;
        if (line_end == '\r' && input_byte_ready(console, input) &&
            input.input[input.input_at] == '\n') {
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
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | create, 0666));
    int read_only_error = 0;
    if (!fd.is_open() && (errno == EACCES || errno == EROFS)) {
        read_only_error = errno;
        fd.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC)); // writes are then error 70
    }
    if (!fd.is_open()) {
        fail_errno(console, name);
    }
    auto file = std::make_shared<OpenFile>();
    file->name = name;
    file->read_only = read_only_error != 0;
    file->read_only_error = read_only_error;
    file->mode = FileMode::record;
    file->fd = std::move(fd);
    file->record_length = static_cast<std::size_t>(record_length);
    return add_file(console, std::move(file));
}

// Creates a record file of fixed-length records that replaces the file of
// its name, found regardless of case, when it is closed.
int open_new_record_file(Console& console, const std::string& name, int record_length) {
    check_record_length(console, record_length);
    check_name(console, name);
    auto file = std::make_shared<OpenFile>();
    file->mode = FileMode::record;
    file->name = name;
    file->record_length = static_cast<std::size_t>(record_length);
    file->fd = create_replacement(file->replacement, name, O_RDWR, console.error_location);
    return add_file(console, std::move(file));
}

// Reads record n; bytes beyond the end of the file read as 0.
std::string read_record(Console& console, int file, long record_number) {
    OpenFile& records = file_of(console, file, FileMode::record);
    const off_t start = record_start(console, records, record_number);
    std::string record(records.record_length, '\0');
    if (read_at(records.fd.get(), record.data(), record.size(), start) < 0) {
        fail_errno(console, records.name);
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
        fail_on(console, RunErrorNumber::disk_write_protect, records.name,
                std::strerror(records.read_only_error));
    }
    std::string buffer = record;
    buffer.resize(records.record_length, '\0');
    if (!write_all_at(records.fd.get(), buffer.data(), buffer.size(), start)) {
        fail_errno(console, records.name);
    }
}

// The bytes go to a replacement file that takes the old file's place once
// complete (and, when it must be durable, on the disk); a failure leaves the
// old file as it was.
void write_whole_file(Console& console, const std::string& name, std::string_view bytes,
                      Durability durability) {
    check_name(console, name);
    Replacement replacement;
    replacement.durable = durability == Durability::on_disk;
    try {
        UniqueFd fd = create_replacement(replacement, name, O_WRONLY, console.error_location);
        if (!write_all_at(fd.get(), bytes.data(), bytes.size(), 0)) {
            fail_errno(console, name);
        }
        commit_replacement(replacement, fd, console.error_location);
    } catch (...) {
        discard_replacement(replacement);
        throw;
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
        write_or_fail(console, *closing, std::string(filled - closing->bytes_written, end_of_file));
    }
    if (!closing->replacement.temporary_path.empty()) {
        commit_replacement(closing->replacement, closing->fd, console.error_location);
        return;
    }
    if (closing->fd.close() != 0 && closing->mode != FileMode::input) {
        fail_errno(console, closing->name);
    }
}

// Closes every open file after a failure or at the end: a new file that
// was not closed is unfinished and goes, so the file it was to replace
// stays as it was; the first failure is thrown after all are closed.
void close_all_files(Console& console) {
    std::optional<RunError> first_failure;
    while (!console.files.by_number.empty()) {
        const auto first = console.files.by_number.begin();
        if (!first->second->replacement.temporary_path.empty()) {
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
        fail_errno(console, name);
    }
}
