// Numbered run-time errors: the message table and the mapping from the
// operating system's errno values.
#include "console/run_error.h"

#include <cerrno>
#include <cstring>
#include <map>

namespace {

// The message of every numbered error the console layer knows.
const std::map<int, std::string>& message_table() {
    static const std::map<int, std::string> table = {
        {2, "Syntax error"},
        {3, "RETURN without GOSUB"},
        {4, "Out of DATA"},
        {5, "Illegal function call"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {16, "String formula too complex"},
        {19, "No RESUME"},
        {20, "RESUME without error"},
        {24, "Device Timeout"},
        {25, "Device Fault"},
        {27, "Out of Paper"},
        {50, "FIELD overflow"},
        {51, "Internal error"},
        {52, "Bad file number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O Error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end"},
        {63, "Bad record number"},
        {64, "Bad file name"},
        {67, "Too many files"},
        {68, "Device Unavailable"},
        {69, "Communication buffer overflow"},
        {70, "Disk Write Protect"},
        {71, "Disk not Ready"},
        {72, "Disk Media Error"},
    };
    return table;
}

} // namespace

// An error with its number and the program step where it happened.
RunError::RunError(RunErrorNumber error_number, int error_location)
    : std::runtime_error(error_message(static_cast<int>(error_number))),
      number(static_cast<int>(error_number)), location(error_location) {}

// An error with the file it came from and the system's reason.
RunError::RunError(RunErrorNumber error_number, int error_location, std::string failed_file,
                   std::string system_reason)
    : RunError(error_number, error_location) {
    file_name = std::move(failed_file);
    reason = std::move(system_reason);
}

// The cause as the error row shows it.
std::string RunError::cause() const {
    if (file_name.empty() || reason.empty())
        return file_name;
    return file_name + ": " + reason;
}

// The numbered error for errno, worded by the system.
RunError system_failure(int errno_value, int error_location, const std::string& file_name) {
    return RunError(error_number_for_errno(errno_value), error_location, file_name,
                    std::strerror(errno_value));
}

// Compares the numbers.
bool RunError::is(RunErrorNumber error_number) const {
    return number == static_cast<int>(error_number);
}

// The message shown for an error number.
std::string error_message(int error_number) {
    const auto& table = message_table();
    auto found = table.find(error_number);
    return found == table.end() ? "Unprintable error" : found->second;
}

// The message of a named error.
std::string error_message(RunErrorNumber error_number) {
    return error_message(static_cast<int>(error_number));
}

// The numbered error that an operating system failure stands for.
RunErrorNumber error_number_for_errno(int errno_value) {
    switch (errno_value) {
    case ENOENT:
    case ENOTDIR:
        return RunErrorNumber::file_not_found;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // past the file size limit
        return RunErrorNumber::disk_full;
    case EROFS:
    case EACCES:
    case EPERM:
        return RunErrorNumber::disk_write_protect;
    case ENAMETOOLONG:
    case EILSEQ:
        return RunErrorNumber::bad_file_name;
    case EMFILE:
    case ENFILE:
        return RunErrorNumber::too_many_files;
    default:
        return RunErrorNumber::device_io_error;
    }
}

// The failure that ends a scripted run whose keys ran out.
ScriptExhausted::ScriptExhausted()
    : std::runtime_error("the scripted keys ran out before the run ended") {}

// The request to end that SIGINT, SIGTERM or SIGHUP made.
EndRequested::EndRequested(int signal)
    : std::runtime_error("ended by signal " + std::to_string(signal)), signal_number(signal) {}
