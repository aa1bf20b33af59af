// Helpers shared by the tests of every tool: running a command line, whole
// files as bytes, temporary folders, text files as the console writes them,
// the independent python readers, and a tmux server of a test's own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// What a command line wrote to its standard output, and how it ended.
struct CommandResult {
    std::string output;
    int status = -1; // exit status, -1 when it did not exit normally
};

// Runs a command line through the shell.
CommandResult run_command(const std::string& command);

// Only the standard output of a command line.
std::string command_output(const std::string& command);

// The whole file as bytes ("" when it is missing).
std::string file_bytes(const std::filesystem::path& path);

// Makes or replaces a file holding exactly these bytes.
void write_file(const std::filesystem::path& path, const std::string& bytes);

// The text with every time of day (digits in the form 12:34:56) written
// hh:mm:ss, so that pictures of screens do not depend on how often a run
// reads the clock.
std::string with_times_of_day_hidden(std::string text);

// The text without its trailing spaces.
std::string trimmed(std::string text);

// Asks whether the condition holds every few milliseconds until it does or
// the time is up; true when it held.
bool poll_until(const std::function<bool()>& condition, std::chrono::milliseconds time_limit,
                std::chrono::milliseconds interval = std::chrono::milliseconds(20));

// The names of a folder's entries, sorted.
std::vector<std::string> file_names(const std::filesystem::path& folder);

// A text file as the console writes it: CR LF after each line, one byte 26,
// and bytes 26 up to a whole 128-byte record.
std::string console_text_file(const std::vector<std::string>& lines);

// What a /usr/bin/python3 reader script prints (standard error too) for
// these files; a reader that fails fails the test.
std::string python_reader_output(const std::string& script,
                                 const std::vector<std::filesystem::path>& files);

// A fresh folder under the temporary directory, removed with everything in
// it when the struct goes.
struct TempFolder {
    std::filesystem::path path;

    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

// A fresh temporary folder that is the working folder while the struct
// lives; the previous working folder comes back at the end.
struct WorkingFolder {
    TempFolder folder;
    std::filesystem::path previous;

    explicit WorkingFolder(const std::string& prefix);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
};

// Put before a panelix command line: the start banner is taken down at once
// instead of after its pause of four to five seconds, so that a run in a
// terminal does not wait for it.
inline const std::string no_start_pause = "PANELIX_START_PAUSE=0 ";

// A tmux server of its own (socket named after the test and the process)
// with one detached window of 80 columns running a shell command; the
// server is killed when the struct goes.
struct TmuxSession {
    std::string socket;

    // Starts `command` in `folder` (the current folder when empty); without
    // an alternate screen the pane is like GNU screen's or the Linux console.
    TmuxSession(const std::string& name, const std::string& command,
                const std::filesystem::path& folder = {}, int rows = 25,
                bool alternate_screen = true);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Runs a tmux command on this server and returns its output.
    std::string tmux(const std::string& arguments) const;
    // The pane as text.
    std::string screen() const;
    // The pane as text with its colours and attributes as SGR sequences.
    std::string coloured_screen() const;
    // The lines that scrolled off the pane, then the pane, as text.
    std::string history_and_screen() const;
    // Waits until the pane shows the text, for at most 30 seconds; a failure
    // tells the text and the last screen.
    testing::AssertionResult wait_for(const std::string& text) const;
    // Sends keys, as send-keys names them.
    void send_keys(const std::string& keys) const;
    // Whether the terminal is given back: main screen, cursor shown.
    bool terminal_restored() const;
};
