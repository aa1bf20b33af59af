// The format mode: each file read once, formatted statement by statement
// and written where the options say, in the order given.
#include "blocker/format_mode.h"

#include "blocker/dialects.h"
#include "blocker/file_names.h"
#include "blocker/formatter.h"
#include "blocker/ordered_runner.h"
#include "blocker/source_tree.h"
#include "blocker/text_report.h"
#include "blocker/unified_diff.h"

#include "console/descriptor_io.h"
#include "console/file_replacement.h"
#include "console/run_error.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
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
    Dialect dialect = Dialect::automatic; // each file's own unless --dialect names one
    FormatOptions options;
    Output output = Output::in_place;
    bool verbose = false;
    unsigned jobs = 0; // 0: one per processor bw may run on
    std::vector<std::string> excludes;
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
        } else if (option_value(word, "--jobs", value)) {
            unsigned jobs = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
            if (error != std::errc() || end != value.data() + value.size() || jobs < 1 ||
                jobs > 1024)
                return "--jobs takes a number from 1 to 1024, not " + std::string(value);
            settings.jobs = jobs;
        } else if (option_value(word, "--exclude", value)) {
            settings.excludes.emplace_back(value);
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
    part.errors += path + ": error: " + what + "\n";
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

// What a worker keeps from file to file: the reader's buffer, which a
// small file would otherwise pay for in full.
struct WorkerState {
    std::vector<char> read_buffer;
};

// Formats one open file, `-` standing for standard input and output.
void format_open_file(const FormatSettings& settings, WorkerState& state, int fd,
                      const std::string& path, bool standard_input, FormatPart& part) {
    Output output = settings.output;
    if (standard_input && output == Output::in_place)
        output = Output::text;
    Formatter formatter;
    formatter.pass.reader.source.buffer = std::move(state.read_buffer);
    start_formatting(formatter, fd, settings.dialect, settings.options);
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
            complain(part, path, std::string("cannot be read: ") + std::strerror(error));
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
    if (settings.verbose)
        part.errors += path + ": note: " + (changed ? "formatted" : "already formatted") + " as " +
                       std::string(dialect_name(formatter.pass.choice.dialect)) + "\n";
}

// A file to format: one a folder's walk found or one named, or standard
// input.
struct FormatTask {
    TreeEntry entry;
    bool standard_input = false;
};

// Opens and formats a task's file; the worker's part.
void format_task(const FormatSettings& settings, WorkerState& state, const FormatTask& task,
                 const std::function<void(FormatPart&&)>& post) {
    FormatPart part;
    const std::string& path = task.entry.path;
    if (task.standard_input) {
        format_open_file(settings, state, STDIN_FILENO, "-", true, part);
    } else if (task.entry.error != 0) {
        complain(part, path, std::string("cannot be read: ") + std::strerror(task.entry.error));
    } else if (int fd = open_named_file(path); fd < 0) {
        complain(part, path, std::string("cannot be read: ") + std::strerror(errno));
    } else {
        struct stat status {};
        if (settings.output == Output::in_place &&
            (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)))
            complain(part, path,
                     "is not a regular file, so it is not rewritten; - or --stdout writes the "
                     "formatted text to standard output");
        else
            format_open_file(settings, state, fd, path, false, part);
        close(fd);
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

// The paths named, one after the other: "-" as standard input, the others
// as the check mode walks them.
struct NamedPaths {
    const std::vector<std::string>* paths = nullptr;
    std::size_t next = 0;
    SourceTree tree; // the walk of the path being handed out
    bool walking = false;
};

bool next_task(NamedPaths& named, const std::vector<std::string>& excludes, FormatTask& task) {
    for (;;) {
        if (named.walking && next_tree_entry(named.tree, task.entry))
            return true;
        named.walking = false;
        if (named.next >= named.paths->size())
            return false;
        const std::string& path = (*named.paths)[named.next++];
        if (path == "-") {
            task.entry = {"-", 0, true};
            task.standard_input = true;
            return true;
        }
        named.tree = {};
        named.tree.arguments = {path};
        named.tree.excludes = excludes;
        named.walking = true;
    }
}

} // namespace

// Formats the files in order, on as many workers as asked.
int run_format(const std::vector<std::string>& arguments) {
    FormatSettings settings;
    std::string refusal = parse_format_arguments(arguments, settings);
    if (!refusal.empty()) {
        std::fprintf(stderr, "bw: %s\n", refusal.c_str());
        return 2;
    }
    FormatRun run;
    NamedPaths named;
    named.paths = &settings.paths;
    unsigned jobs = settings.jobs > 0 ? settings.jobs : processor_count();
    run_in_order<FormatTask, FormatPart, WorkerState>(
        jobs, [&](FormatTask& task) { return next_task(named, settings.excludes, task); },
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
