// Numbered run-time errors: the one exception type every failure of the
// console and file layer is thrown as, with the step where it happened.
#pragma once

#include <stdexcept>
#include <string>

// The numbers of the run-time errors that the kit raises itself.
enum class RunErrorNumber : int {
    illegal_function_call = 5,
    overflow = 6,
    field_overflow = 50,
    bad_file_number = 52,
    file_not_found = 53,
    bad_file_mode = 54,
    device_io_error = 57,
    disk_full = 61,
    input_past_end = 62,
    bad_record_number = 63,
    bad_file_name = 64,
    too_many_files = 67,
    device_unavailable = 68,
    disk_write_protect = 70,
};

struct RunError : std::runtime_error {
    int number;
    int location;
    std::string file_name; // the file the failure came from, "" for none
    std::string reason;    // the system's reason, as it words it, "" for none
    RunError(RunErrorNumber error_number, int error_location);
    RunError(RunErrorNumber error_number, int error_location, std::string failed_file,
             std::string system_reason);
    // Whether this is the error of that number.
    bool is(RunErrorNumber error_number) const;
    // "NAME: reason", "NAME" or "": the cause beside the classic message.
    std::string cause() const;
};

// A failure of the operating system on a file, from its errno value: the
// numbered error, the file's name and the system's reason.
RunError system_failure(int errno_value, int error_location, const std::string& file_name);

// The message of an error number: "File not found" for 53, and so on.
std::string error_message(int error_number);
std::string error_message(RunErrorNumber error_number);

// The error number for an operating system errno value.
RunErrorNumber error_number_for_errno(int errno_value);

// Thrown by the script end when a test's keys run out, so that a whole run
// ends with a clear failure instead of a hang.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted();
};

// Thrown when standard input and output are not a terminal the console can
// use; the message says what the program needs.
struct TerminalUnfit : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown by the terminal end's key wait after a signal whose default ends
// the process (SIGTERM, SIGHUP, SIGINT and the like), so that the program
// can save what it must and end with the signal's status.
struct EndRequested : std::runtime_error {
    int signal_number;
    explicit EndRequested(int signal);
};
