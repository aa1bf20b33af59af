// The format mode: each file read once, formatted statement by statement
// and written where the options say, in the order given.
#include "blocker/format_mode.h"

#include "blocker/dialects.h"
#include "blocker/formatter.h"
#include "blocker/mode_run.h"
#include "blocker/text_report.h"
#include "blocker/unified_diff.h"

#include "console/descriptor_io.h"
#include "console/file_replacement.h"
#include "console/run_error.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <functional>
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
    ModeOptions mode;
    FormatOptions options;
    Output output = Output::in_place;
};

// The widest level --indent takes.
constexpr std::size_t widest_indent = 16;

// Reads the options (each as --name or --name=value) and the paths; the
// reason when they cannot be run, else "".
std::string parse_format_arguments(const std::vector<std::string>& arguments,
                                   FormatSettings& settings) {
    std::string_view output_option; // the option that chose the output
    for (const std::string& argument : arguments) {
        std::string_view word = argument;
        std::string_view value;
        std::optional<Output> output;
        if (option_value(word, "--indent", value)) {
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
        } else if (std::string refusal = read_mode_word(argument, settings.mode);
                   !refusal.empty()) {
            return refusal;
        }
        if (output) {
            if (!output_option.empty())
                return std::string(output_option) + " and " + argument +
                       " ask for two outputs; give one of --check, --diff and --stdout";
            output_option = word;
            settings.output = *output;
        }
    }
    return settings.mode.paths.empty()
               ? "--format needs a file or folder to format: bw --format PATH"
               : "";
}

// What formatting one file gave: the text for standard output and for
// standard error, and how it went.
struct FormatPart {
    std::string output;
    std::string errors;
    bool failed = false;         // the file could not be read or written
    bool nesting_errors = false; // it was left as it is for its nesting errors
    bool would_change = false;   // it is not formatted (--check)
};

// A failure on a file, for standard error, as the check mode words it.
void complain(FormatPart& part, const std::string& path, const std::string& what) {
    part.errors += file_error(path, what);
    part.failed = true;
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
void format_open_file(const FormatSettings& settings, WorkerState& state, int fd,
                      const std::string& path, bool standard_input, FormatPart& part) {
    Output output = settings.output;
    if (standard_input && output == Output::in_place)
        output = Output::text;
    Formatter formatter;
    formatter.pass.reader.source.buffer = std::move(state.read_buffer);
    start_formatting(formatter, fd, settings.mode.dialect, settings.options);
    std::vector<Finding> findings;
    UnifiedDiff diff;
    start_diff(diff, path);
    std::string old_text;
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
                part.output += formatter.new_bytes;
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
        state.read_buffer = std::move(formatter.pass.reader.source.buffer);
        if (int error = formatter.pass.reader.source.error; error != 0) {
            discard_replacement(in_place.replacement);
            part.output.clear();
            complain(part, path, cannot_be_read(error));
            return;
        }
        if (formatter.nesting_errors) {
            discard_replacement(in_place.replacement);
            // On standard output the text goes out as it came in, so that
            // an editor's filter never loses it; the findings go beside it.
            std::stable_sort(findings.begin(), findings.end(),
                             [](const Finding& a, const Finding& b) {
                                 return a.line != b.line ? a.line < b.line : a.column < b.column;
                             });
            std::string report =
                text_report({path, dialect_name(formatter.pass.choice.dialect), findings});
            bool beside = output == Output::text || output == Output::diff;
            (beside ? part.errors : part.output) = report;
            if (output == Output::text)
                part.output = std::move(old_text);
            part.nesting_errors = true;
            return;
        }
        if (in_place.started) {
            write_pending(in_place, path);
            commit_replacement(in_place.replacement, in_place.fd, 0);
        }
    } catch (const RunError& error) {
        discard_replacement(in_place.replacement);
        part.output.clear();
        complain(part, path,
                 "cannot be written: " + (error.reason.empty() ? error.cause() : error.reason));
        return;
    }
    if (output == Output::check && changed) {
        part.output = path + "\n";
        part.would_change = true;
    } else if (output == Output::diff) {
        finish_diff(diff);
        part.output = std::move(diff.text);
    }
    if (settings.mode.verbose)
        part.errors += path + ": note: " + (changed ? "formatted" : "already formatted") + " as " +
                       std::string(dialect_name(formatter.pass.choice.dialect)) + "\n";
}

// A file to format: one a folder's walk found or one named, or standard
// input.
struct FormatTask {
    TreeEntry entry;
};

// Opens and formats a task's file; the worker's part.
void format_task(const FormatSettings& settings, WorkerState& state, const FormatTask& task,
                 const std::function<void(FormatPart&&)>& post) {
    FormatPart part;
    const std::string& path = task.entry.path;
    int error = 0;
    if (task.entry.standard_input) {
        format_open_file(settings, state, STDIN_FILENO, "-", true, part);
    } else if (const UniqueFd file = open_entry(task.entry, error); !file.is_open()) {
        complain(part, path, cannot_be_read(error));
    } else {
        struct stat status {};
        if (settings.output == Output::in_place &&
            (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)))
            complain(part, path,
                     "is not a regular file, so it is not rewritten; - or --stdout writes the "
                     "formatted text to standard output");
        else
            format_open_file(settings, state, file.get(), path, false, part);
    }
    post(std::move(part));
}

// What the run has done so far.
struct FormatRun {
    bool failed = false;
    bool nesting_errors = false;
    bool would_change = false;
    bool written = true; // every write to standard output went through
};

// Writes a part of the results, on the calling thread.
void give_part(FormatRun& run, const FormatPart& part) {
    if (!part.output.empty() &&
        std::fwrite(part.output.data(), 1, part.output.size(), stdout) != part.output.size())
        run.written = false;
    if (!part.errors.empty())
        std::fputs(part.errors.c_str(), stderr);
    run.failed = run.failed || part.failed;
    run.nesting_errors = run.nesting_errors || part.nesting_errors;
    run.would_change = run.would_change || part.would_change;
}

} // namespace

// Formats the files in order, on as many workers as asked.
int run_format(const std::vector<std::string>& arguments) {
    FormatSettings settings;
    std::string refusal = parse_format_arguments(arguments, settings);
    if (!refusal.empty())
        return refuse(refusal);
    FormatRun run;
    run_named_files<FormatTask, FormatPart>(
        settings.mode, true,
        [&](FormatTask& task, WorkerState& state, const std::function<void(FormatPart &&)>& post) {
            format_task(settings, state, task, post);
        },
        [&](const FormatTask&, const FormatPart& part) { give_part(run, part); },
        [&](const FormatTask&) {},
        [&] {
            if (std::fflush(stdout) != 0)
                run.written = false;
        });
    if (std::fflush(stdout) != 0 || !run.written)
        return 1;
    if (run.failed)
        return 1;
    if (run.nesting_errors)
        return 2;
    return run.would_change ? 1 : 0;
}
