// The check mode: each file read, checked and reported, in the order given.
#include "blocker/check_mode.h"

#include "blocker/check_pass.h"
#include "blocker/dialects.h"
#include "blocker/file_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view usage =
    "usage: bw --check [--dialect=NAME] [--verbose] [--warnings-as-errors] FILE...\n";

// Findings of every file so far.
struct CheckCounts {
    long long errors = 0;
    long long warnings = 0;
};

struct CheckOptions {
    Dialect dialect = Dialect::automatic;
    bool verbose = false;            // a note with each file's dialect
    bool warnings_as_errors = false; // warnings make the exit status 2 too
    std::vector<std::string> files;
};

// Writes a message to standard error.
void complain(const std::string& message) {
    std::fputs(("bw: " + message + "\n").c_str(), stderr);
}

// Reads the dialect option and the file names; false when they are wrong.
bool parse_check_arguments(const std::vector<std::string>& arguments, CheckOptions& options) {
    constexpr std::string_view dialect_option = "--dialect=";
    for (const std::string& argument : arguments) {
        std::string_view word = argument;
        if (word.starts_with(dialect_option)) {
            std::string_view name = word.substr(dialect_option.size());
            std::optional<Dialect> dialect = dialect_named(name);
            if (!dialect) {
                complain("unknown dialect '" + std::string(name) + "' (" +
                         std::string(dialect_names()) + ")");
                return false;
            }
            options.dialect = *dialect;
        } else if (word == "--verbose") {
            options.verbose = true;
        } else if (word == "--warnings-as-errors") {
            options.warnings_as_errors = true;
        } else if (word.starts_with("--")) {
            complain("unknown option '" + argument + "'");
            return false;
        } else {
            options.files.push_back(argument);
        }
    }
    return !options.files.empty();
}

// The file a name stands for: NAME.PRG for a name without extension, as the
// classic run finds it, else the name itself; letter case as found.
std::string checked_path(const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::string_view last =
        std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
    if (last.find('.') == std::string_view::npos) {
        std::string program = find_existing_file(name + ".PRG");
        if (!program.empty())
            return program;
    }
    std::string found = find_existing_file(name);
    return found.empty() ? name : found;
}

// The word for a finding's severity.
std::string_view severity_word(Severity severity) {
    switch (severity) {
    case Severity::warning:
        return "warning";
    case Severity::note:
        return "note";
    case Severity::error:
        break;
    }
    return "error";
}

// Writes one finding as its line: "path:LINE: error: message (detail)".
void write_finding(const std::string& path, const Finding& finding) {
    std::string line = path + ":" + std::to_string(finding.line) + ": " +
                       std::string(severity_word(finding.severity)) + ": " + finding_text(finding) +
                       "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Writes the note of the dialect a file is read in and what chose it:
// "path: note: checked as harbour (SWITCH on line 12)".
void write_dialect_note(const std::string& path, const DialectChoice& choice, bool chosen) {
    std::string name(dialect_name(choice.dialect));
    std::string reason =
        !chosen ? "--dialect=" + name
        : choice.clue.construct.empty()
            ? std::string("no construct of a later dialect")
            : std::string(choice.clue.construct) + " on line " + std::to_string(choice.clue.line);
    std::string line = path + ": note: checked as " + name + " (" + reason + ")\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Checks one open file, writing its findings as they are found. False
// when it could not be read to its end.
bool check_file(int fd, const std::string& path, const CheckOptions& options, CheckCounts& counts) {
    CheckPass pass;
    start_pass(pass, fd, options.dialect, false);
    if (options.verbose)
        write_dialect_note(path, pass.choice, options.dialect == Dialect::automatic);
    while (check_next(pass))
        for (const Finding& finding : pass.outcome.findings)
            write_finding(path, finding);
    counts.errors += pass.checker.error_count;
    counts.warnings += pass.checker.warning_count;
    if (pass.reader.source.error != 0) {
        complain(path + ": reading failed: " + std::strerror(pass.reader.source.error));
        return false;
    }
    return true;
}

} // namespace

// Checks the files one after the other.
int run_check(const std::vector<std::string>& arguments) {
    CheckOptions options;
    if (!parse_check_arguments(arguments, options)) {
        std::fputs(usage.data(), stderr);
        return 1;
    }
    bool all_read = true;
    CheckCounts counts;
    for (const std::string& name : options.files) {
        std::string path = checked_path(name);
        int fd = open_named_file(path);
        if (fd < 0) {
            complain(name + ": cannot be read: " + std::strerror(errno));
            all_read = false;
            continue;
        }
        all_read = check_file(fd, path, options, counts) && all_read;
        close(fd);
    }
    if (std::fflush(stdout) != 0)
        return 1;
    bool failing = counts.errors > 0 || (options.warnings_as_errors && counts.warnings > 0);
    return !all_read ? 1 : failing ? 2 : 0;
}
