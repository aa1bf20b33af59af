// The format mode: each file read once, formatted statement by statement
// and written where the options say, in the order given.
#include "blocker/format_mode.h"

#include "blocker/dialects.h"
#include "blocker/file_names.h"
#include "blocker/formatter.h"
#include "blocker/unified_diff.h"

#include "console/descriptor_io.h"
#include "console/file_replacement.h"
#include "console/run_error.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the formatted text goes.
enum class Output {
    in_place, // the file is rewritten
    check,    // nothing is written; the files that would change are listed
    diff,     // a unified diff on standard output
    text,     // the formatted text on standard output
};

struct FormatSettings {
    Dialect dialect = Dialect::dbase3;
    FormatOptions options;
    Output output = Output::in_place;
    bool verbose = false;
    std::vector<std::string> paths;
};

// The widest level --indent takes.
constexpr std::size_t widest_indent = 16;

// The value of "--name=value" when `word` is that option.
bool option_value(std::string_view word, std::string_view name, std::string_view& value) {
    if (!word.starts_with(name) || word.size() <= name.size() || word[name.size()] != '=')
        return false;
    value = word.substr(name.size() + 1);
    return true;
}

// Reads the options (each as --name or --name=value) and the paths; the
// reason when they cannot be run, else "".
std::string parse_format_arguments(const std::vector<std::string>& arguments,
                                   FormatSettings& settings) {
    std::string_view output_option; // the option that chose the output
    for (const std::string& argument : arguments) {
        std::string_view word = argument;
        std::string_view value;
        std::optional<Output> output;
        if (option_value(word, "--dialect", value)) {
            std::optional<Dialect> dialect = dialect_named(value);
            if (!dialect)
                return "unknown dialect " + std::string(value) + " (" +
                       std::string(dialect_names()) + ")";
            settings.dialect = *dialect;
        } else if (option_value(word, "--indent", value)) {
            std::size_t width = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), width);
            if (error != std::errc() || end != value.data() + value.size() || width < 1 ||
                width > widest_indent)
                return "--indent takes a number of blanks from 1 to " +
                       std::to_string(widest_indent) + ", not " + std::string(value);
            settings.options.indent = width;
        } else if (word == "--check") {
            output = Output::check;
        } else if (word == "--diff") {
            output = Output::diff;
        } else if (word == "--stdout") {
            output = Output::text;
        } else if (word == "--trim") {
            settings.options.trim = true;
        } else if (word == "--verbose") {
            settings.verbose = true;
        } else if (word.starts_with("--")) {
            return "unknown option " + argument;
        } else {
            settings.paths.push_back(argument);
        }
        if (output) {
            if (!output_option.empty())
                return std::string(output_option) + " and " + argument +
                       " ask for two outputs; give one of --check, --diff and --stdout";
            output_option = word;
            settings.output = *output;
        }
    }
    return settings.paths.empty() ? "--format needs a file or folder to format: bw --format PATH"
                                  : "";
}

// What the run has done so far.
struct FormatRun {
    bool failed = false;         // a file could not be read or written
    bool nesting_errors = false; // a file was left as it is for its nesting errors
    bool would_change = false;   // --check: a file is not formatted
    bool written = true;         // every write to standard output went through
};

// Writes to a standard stream, noting a failure.
void emit(FormatRun& run, std::FILE* stream, std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size())
        run.written = false;
}

// A failure on a file, on standard error.
void complain(FormatRun& run, const std::string& path, const std::string& what) {
    std::string message = "bw: " + path + ": " + what + "\n";
    std::fputs(message.c_str(), stderr);
    run.failed = true;
}

// The findings of a file with nesting errors, as the check mode prints
// them: "path:LINE:COLUMN: severity: message".
std::string findings_text(const std::string& path, const std::vector<Finding>& findings) {
    std::string lines;
    for (const Finding& finding : findings) {
        lines += path + ":" + std::to_string(finding.line);
        if (finding.column > 0)
            lines += ":" + std::to_string(finding.column);
        lines += finding.severity == Severity::error     ? ": error: "
                 : finding.severity == Severity::warning ? ": warning: "
                                                         : ": note: ";
        lines += finding.message + "\n";
    }
    return lines;
}

// Bytes gathered before they are written to the new file.
constexpr std::size_t write_piece = std::size_t{1} << 20;

// The new file of a file rewritten in place. It is made only once a
// statement's lines change: the bytes before them are copied from the old
// file, so that a formatted file is never written.
struct InPlaceFile {
    Replacement replacement;
    UniqueFd fd;
    std::string pending; // bytes not yet written
    bool started = false;
};

// Makes the new file and copies the old file's first `length` bytes into it.
void start_new_file(InPlaceFile& file, int old_fd, const std::string& path, long long length) {
    file.fd = create_replacement(file.replacement, path, O_WRONLY, 0);
    file.started = true;
    std::vector<char> buffer(write_piece);
    for (long long at = 0; at < length;) {
        std::size_t count = static_cast<std::size_t>(
            std::min<long long>(static_cast<long long>(buffer.size()), length - at));
        ssize_t got = read_at(old_fd, buffer.data(), count, at);
        if (got <= 0)
            throw system_failure(got < 0 ? errno : EIO, 0, path);
        if (!write_all(file.fd.get(), buffer.data(), static_cast<std::size_t>(got)))
            throw system_failure(errno, 0, path);
        at += got;
    }
}

// Writes the gathered bytes of the new file.
void write_pending(InPlaceFile& file, const std::string& path) {
    if (!write_all(file.fd.get(), file.pending.data(), file.pending.size()))
        throw system_failure(errno, 0, path);
    file.pending.clear();
}

// Formats one open file, `-` standing for standard input and output.
void format_open_file(FormatRun& run, const FormatSettings& settings, int fd,
                      const std::string& path, bool standard_input) {
    Output output = settings.output;
    if (standard_input && output == Output::in_place)
        output = Output::text;
    bool to_stdout = output == Output::text || output == Output::diff;
    Formatter formatter;
    start_formatting(formatter, fd, settings.dialect, settings.options);
    std::vector<Finding> findings;
    UnifiedDiff diff;
    start_diff(diff, path);
    std::string old_text;
    std::string new_text;
    InPlaceFile in_place;
    long long offset = 0; // bytes of the file read so far
    bool changed = false;
    try {
        while (format_next(formatter)) {
            const std::vector<Finding>& found = formatter.pass.outcome.findings;
            findings.insert(findings.end(), found.begin(), found.end());
            bool piece_changed = formatter.old_bytes != formatter.new_bytes;
            changed = changed || piece_changed;
            if (output == Output::diff) {
                add_to_diff(diff, formatter.old_bytes, formatter.new_bytes);
            } else if (output == Output::text) {
                old_text += formatter.old_bytes;
                new_text += formatter.new_bytes;
            } else if (output == Output::in_place && !formatter.nesting_errors) {
                if (piece_changed && !in_place.started)
                    start_new_file(in_place, fd, path, offset);
                if (in_place.started) {
                    in_place.pending += formatter.new_bytes;
                    if (in_place.pending.size() >= write_piece)
                        write_pending(in_place, path);
                }
            }
            offset += static_cast<long long>(formatter.old_bytes.size());
        }
        if (formatter.pass.reader.source.error != 0) {
            discard_replacement(in_place.replacement);
            complain(run, path,
                     std::string("cannot be read: ") +
                         std::strerror(formatter.pass.reader.source.error));
            return;
        }
        if (formatter.nesting_errors) {
            discard_replacement(in_place.replacement);
            emit(run, to_stdout || standard_input ? stderr : stdout, findings_text(path, findings));
            if (output == Output::text)
                emit(run, stdout, old_text);
            run.nesting_errors = true;
            return;
        }
        if (in_place.started) {
            write_pending(in_place, path);
            commit_replacement(in_place.replacement, in_place.fd, 0);
        }
    } catch (const RunError& error) {
        discard_replacement(in_place.replacement);
        complain(run, path,
                 "cannot be written: " + (error.reason.empty() ? error.cause() : error.reason));
        return;
    }
    switch (output) {
    case Output::check:
        if (changed) {
            emit(run, stdout, path + "\n");
            run.would_change = true;
        }
        break;
    case Output::diff:
        finish_diff(diff);
        emit(run, stdout, diff.text);
        break;
    case Output::text:
        emit(run, stdout, new_text);
        break;
    case Output::in_place:
        break;
    }
    if (settings.verbose)
        emit(run, stderr, path + ": note: " + (changed ? "formatted" : "already formatted") + "\n");
}

// Opens and formats a file named on the command line.
void format_named_file(FormatRun& run, const FormatSettings& settings, const std::string& name) {
    if (name == "-") {
        format_open_file(run, settings, STDIN_FILENO, "-", true);
        return;
    }
    std::string found = find_existing_file(name);
    std::string path = found.empty() ? name : found;
    int fd = open_named_file(path);
    if (fd < 0) {
        complain(run, name, std::string("cannot be read: ") + std::strerror(errno));
        return;
    }
    struct stat status {};
    if (settings.output == Output::in_place &&
        (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(fd);
        complain(run, name,
                 "is not a regular file, so it is not rewritten; - or --stdout writes "
                 "the formatted text to standard output");
        return;
    }
    format_open_file(run, settings, fd, path, false);
    close(fd);
}

} // namespace

// Formats the files in order.
int run_format(const std::vector<std::string>& arguments) {
    FormatSettings settings;
    std::string refusal = parse_format_arguments(arguments, settings);
    if (!refusal.empty()) {
        std::fprintf(stderr, "bw: %s\n", refusal.c_str());
        return 2;
    }
    FormatRun run;
    for (const std::string& path : settings.paths) {
        format_named_file(run, settings, path);
        if (std::fflush(stdout) != 0)
            run.written = false;
    }
    if (!run.written)
        return 1;
    if (run.failed)
        return 1;
    if (run.nesting_errors)
        return 2;
    return run.would_change ? 1 : 0;
}
