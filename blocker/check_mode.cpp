// The check mode: the files named and those of the folders named, each
// read and checked on a worker, their findings written in path order as
// soon as the files before them are done.
#include "blocker/check_mode.h"

#include "blocker/check_pass.h"
#include "blocker/dialects.h"
#include "blocker/finding_order.h"
#include "blocker/json_report.h"
#include "blocker/mode_run.h"
#include "blocker/named_values.h"
#include "blocker/sarif_report.h"
#include "blocker/suppressions.h"
#include "blocker/text_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <limits>
#include <string_view>

namespace {

// The output forms by the names --format takes.
constexpr std::array<NamedValue<ReportFormat>, 3> format_names{{
    {"text", ReportFormat::text},
    {"json", ReportFormat::json},
    {"sarif", ReportFormat::sarif},
}};

struct CheckOptions {
    ModeOptions mode;
    ReportFormat format = ReportFormat::text;
    std::string sarif_root = ".";
    bool no_ignore = false;
    bool warnings_as_errors = false; // warnings make the exit status 2 too
};

// Reads the options and the paths, as the command line gives them (each
// option as --name or --name=value, then the paths); the reason when they
// cannot be run, else "".
std::string parse_check_arguments(const std::vector<std::string>& arguments,
                                  CheckOptions& options) {
    for (const std::string& argument : arguments) {
        std::string_view word = argument;
        std::string_view value;
        if (option_value(word, "--format", value)) {
            const NamedValue<ReportFormat>* format = named_entry(format_names, value);
            if (format == nullptr)
                return "unknown format " + std::string(value) + " (" + entry_names(format_names) +
                       ")";
            options.format = format->value;
        } else if (option_value(word, "--sarif-root", value)) {
            options.sarif_root = value;
        } else if (word == "--no-ignore") {
            options.no_ignore = true;
        } else if (word == "--warnings-as-errors") {
            options.warnings_as_errors = true;
        } else if (std::string refusal = read_mode_word(argument, options.mode); !refusal.empty()) {
            return refusal;
        }
    }
    return options.mode.paths.empty() ? "--check needs a file or folder to check: bw --check PATH"
                                      : "";
}

// A file to check and, once checked, how it went.
struct FileTask {
    TreeEntry entry;
    int error = 0;        // errno when the file could not be opened or read to its end
    DialectChoice choice; // the dialect it was read in, and what chose it
};

// What the workers share, all of it only read.
struct CheckSettings {
    Dialect dialect = Dialect::automatic;
    bool no_ignore = false;
    bool warnings_as_errors = false;
    ReportFormat format = ReportFormat::text;
    SarifReport sarif; // the root and rules of the SARIF form
};

// A part of a file's findings, in line order, in the form asked for. It is
// written on the worker, so that the findings' memory is taken and given
// back on one thread.
struct FindingPart {
    std::string text;
    bool errors = false; // a finding that fails the run is among them
};

// A file's findings not yet handed on: put in line order, and those ready
// to be handed on, with the comments that suppress findings.
struct PendingFindings {
    FindingOrder order;
    std::vector<PlacedText> ready;
    Suppressions suppressions;
};

// Findings made ready before they are handed on anyway, so that a file
// with findings on every few lines hands them on in parts of some size.
constexpr std::size_t ready_findings_at_most = 512;

// A finding in the form asked for.
PlacedText placed_text(const Finding& finding, const CheckSettings& settings,
                       const FileTask& task) {
    FileFindings file{task.entry.path, dialect_name(task.choice.dialect), {&finding, 1}};
    PlacedText placed;
    placed.line = finding.line;
    placed.column = finding.column;
    placed.fails = finding.severity == Severity::error ||
                   (settings.warnings_as_errors && finding.severity == Severity::warning);
    switch (settings.format) {
    case ReportFormat::text:
        placed.text = text_report(file);
        break;
    case ReportFormat::json:
        placed.text = json_report_findings(file);
        break;
    case ReportFormat::sarif:
        placed.text = sarif_report_findings(settings.sarif, file);
        break;
    }
    return placed;
}

// Takes the findings of a statement (or of the end of the input, after the
// statement read last), but those a comment on their line suppresses.
void take_findings(PendingFindings& pending, const std::vector<Finding>& found,
                   long long statement_line, const CheckSettings& settings, const FileTask& task) {
    for (const Finding& finding : found)
        if (settings.no_ignore || !is_suppressed(pending.suppressions, finding))
            add_in_order(pending.order, placed_text(finding, settings, task), statement_line);
}

// Hands the ready findings on, as one part.
void hand_on(PendingFindings& pending, const CheckSettings& settings,
             const std::function<void(FindingPart&&)>& post) {
    if (pending.ready.empty())
        return;
    FindingPart part;
    for (const PlacedText& finding : pending.ready) {
        if (!part.text.empty() && settings.format != ReportFormat::text)
            part.text += list_separator(true);
        part.text += finding.text;
        part.errors = part.errors || finding.fails;
    }
    pending.ready.clear();
    post(std::move(part));
}

// The first line a finding still to come can stand on: the line after the
// statement just checked, or the line of a block still open, which is
// reported there if it is left open.
long long next_finding_line(const CheckPass& pass) {
    long long bound = pass.reader.statement.last_line + 1;
    // Blocks are opened in line order: the outermost is the earliest.
    const std::vector<OpenBlock>& stack = pass.checker.blocks.block_stack;
    return stack.empty() ? bound : std::min(bound, stack.front().line);
}

// Whether the next line cannot be had without reading the file: what was
// read is used up, but for the line feed of a carriage return and line
// feed.
bool must_read_on(const SourceReader& reader) {
    return reader.position + (reader.after_return ? 1 : 0) >= reader.filled;
}

// Reads and checks one open file, handing its findings on in line order as
// soon as no earlier one can follow, those that a comment suppresses left
// out unless --no-ignore.
void check_file(int fd, const CheckSettings& settings, WorkerState& state, FileTask& task,
                const std::function<void(FindingPart&&)>& post) {
    CheckPass pass;
    pass.reader.source.buffer = std::move(state.read_buffer);
    start_pass(pass, fd, settings.dialect, false);
    task.choice = pass.choice;
    PendingFindings pending;
    bool slash_comments = clipper_family(pass.choice.dialect);
    const Statement& statement = pass.reader.statement;
    while (check_next(pass)) {
        const std::vector<Finding>& found = pass.outcome.findings;
        if (pass.at_end) {
            take_findings(pending, found, statement.last_line + 1, settings, task);
            break;
        }
        if (statement.kind == StatementKind::code && !settings.no_ignore)
            note_suppressions(pending.suppressions, statement.copy_lines, statement.first_line,
                              slash_comments);
        if (!found.empty())
            take_findings(pending, found, statement.first_line, settings, task);
        if (holds_findings(pending.order))
            while (take_before(pending.order, next_finding_line(pass), pending.ready,
                               ready_findings_at_most))
                hand_on(pending, settings, post);
        // Before the reader reads on, which may wait (a pipe), and when
        // there are many, the ready findings are handed on.
        if (pending.ready.size() >= ready_findings_at_most ||
            (!pending.ready.empty() && must_read_on(pass.reader.source)))
            hand_on(pending, settings, post);
    }
    while (take_before(pending.order, std::numeric_limits<long long>::max(), pending.ready,
                       ready_findings_at_most))
        hand_on(pending, settings, post);
    hand_on(pending, settings, post);
    task.error = pass.reader.source.error;
    state.read_buffer = std::move(pass.reader.source.buffer);
}

// Opens and checks the task's file; the worker's part.
void check_task(const CheckSettings& settings, WorkerState& state, FileTask& task,
                const std::function<void(FindingPart&&)>& post) {
    const UniqueFd file = open_entry(task.entry, task.error);
    if (!file.is_open())
        return;
    check_file(file.get(), settings, state, task, post);
}

// What the run has written and found so far.
struct CheckOutput {
    ReportFormat format = ReportFormat::text;
    bool verbose = false;     // a note with each file's dialect
    bool forced = false;      // --dialect named the dialect
    bool any_finding = false; // a finding was written
    long long files = 0;      // files checked
    bool any_error = false;   // a finding of severity error was reported
    bool all_read = true;     // every file was read and every folder walked
    bool written = true;      // every write to standard output went through
};

// Writes to standard output; it is sent on when the run waits for a file.
void emit(CheckOutput& output, const std::string& text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        output.written = false;
}

// Sends on what was written.
void send_on(CheckOutput& output) {
    if (std::fflush(stdout) != 0)
        output.written = false;
}

// Writes a part of a file's findings, on the calling thread.
void give_part(CheckOutput& output, const FindingPart& part) {
    if (part.text.empty())
        return;
    if (output.format != ReportFormat::text)
        emit(output, std::string(list_separator(output.any_finding)));
    emit(output, part.text);
    output.any_finding = true;
    output.any_error = output.any_error || part.errors;
}

// The note of the dialect a file was read in and what chose it:
// "path: note: checked as harbour (SWITCH on line 12)".
std::string dialect_note(const std::string& path, const DialectChoice& choice, bool forced) {
    std::string name(dialect_name(choice.dialect));
    std::string reason =
        forced ? "--dialect=" + name
        : choice.clue.construct.empty()
            ? std::string("no construct of a later dialect")
            : std::string(choice.clue.construct) + " on line " + std::to_string(choice.clue.line);
    return path + ": note: checked as " + name + " (" + reason + ")\n";
}

// Counts a checked file, or reports why it could not be read.
void give_task(CheckOutput& output, const FileTask& task) {
    if (task.error == 0) {
        ++output.files;
        if (output.verbose && output.format == ReportFormat::text)
            emit(output, dialect_note(task.entry.path, task.choice, output.forced));
        return;
    }
    std::fputs(file_error(task.entry.path, cannot_be_read(task.error)).c_str(), stderr);
    output.all_read = false;
}

} // namespace

// Checks the files in order, on as many workers as asked.
int run_check(const std::vector<std::string>& arguments) {
    CheckOptions options;
    std::string refusal = parse_check_arguments(arguments, options);
    if (!refusal.empty())
        return refuse(refusal);
    CheckSettings settings;
    settings.dialect = options.mode.dialect;
    settings.no_ignore = options.no_ignore;
    settings.warnings_as_errors = options.warnings_as_errors;
    settings.format = options.format;
    CheckOutput output;
    output.format = options.format;
    output.verbose = options.mode.verbose;
    output.forced = options.mode.dialect != Dialect::automatic;
    if (output.format == ReportFormat::json)
        emit(output, json_report_start());
    else if (output.format == ReportFormat::sarif)
        emit(output, sarif_report_start(settings.sarif, options.sarif_root, finding_codes()));
    run_named_files<FileTask, FindingPart>(
        options.mode, false,
        [&](FileTask& task, WorkerState& state, const std::function<void(FindingPart &&)>& post) {
            check_task(settings, state, task, post);
        },
        [&](const FileTask&, const FindingPart& part) { give_part(output, part); },
        [&](const FileTask& task) { give_task(output, task); }, [&] { send_on(output); });
    if (output.format == ReportFormat::json)
        emit(output, json_report_end(output.any_finding, output.files));
    else if (output.format == ReportFormat::sarif)
        emit(output, sarif_report_end(output.any_finding));
    send_on(output);
    if (!output.written)
        return 1;
    return !output.all_read ? 1 : output.any_error ? 2 : 0;
}
