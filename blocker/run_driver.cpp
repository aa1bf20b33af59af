// The run driver of bw.
#include "blocker/run_driver.h"

#include "blocker/blocker_run.h"
#include "blocker/dialects.h"
#include "blocker/file_names.h"
#include "blocker/printer_spooler.h"
#include "console/unique_fd.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <span>
#include <string_view>
#include <unistd.h>

namespace {

// The console text before and after lines: {line ends before it, text}.
struct ConsoleLine {
    int line_ends_before;
    std::string_view text;
};

constexpr std::array<ConsoleLine, 7> usage_text{{
    {1, "The proper syntax for executing Blockwise is:"},
    {2, "          bw <source name> [<file name>] [/p] [/g] [/f]"},
    {2, "for example   bw demo.prg /p /g /f"},
    {2, "this will block demo.prg dbase source file and route the output"},
    {1, "to the printer with graphic characters. It will also create a"},
    {1, "formatted dbase file of the source program named demo.tab"},
    {2, "the braces [] means that an option is being defined"},
}};

constexpr std::array<ConsoleLine, 19> notice{{
    {3, "********************  NOTICE  ********************"},
    {2, "bw, the source blocker of the dBASE kit"},
    {2, "The dBASE kit is a kit of tools for dBASE II and dBASE III"},
    {1, "programmers: a screen painter, this source blocker and a"},
    {1, "mender of damaged data file headers."},
    {2, "bw checks that the control structures of every procedure"},
    {1, "nest properly and lists the program with its blocks drawn."},
    {2, "bw never changes the source it reads: the listing and the"},
    {1, "formatted copy are written to files of their own."},
    {2, "If bw lists a sound program wrongly, stops before the end or"},
    {1, "writes something you did not expect, please report the"},
    {1, "problem to the maintainers of this kit, with the command you"},
    {1, "typed and the source file that shows it."},
    {2, "Thank you for using the kit."},
    {2, "Reading the listing:"},
    {1, "  ???  marks a statement that breaks the block rules,"},
    {1, "  ===  an EXIT or LOOP inside a DO WHILE,"},
    {1, "  <==  a QUIT, CANCEL or RETURN;"},
    {1, "  each procedure ends with the trace of its variables."},
}};

// The empty line and the banner that start the listing.
constexpr std::array<std::string_view, 7> banner_lines{{
    "",
    "*********************************************",
    "*     BW SOURCE BLOCKING UTILITY   A1.0     *",
    "*  part of a kit of tools for dBASE II and  *",
    "*           dBASE III programmers           *",
    "*  report problems to the kit maintainers   *",
    "*********************************************",
}};

// Every banner line is 45 characters framed by "*".
constexpr bool banner_is_framed() {
    for (std::string_view line : std::span(banner_lines).subspan(1))
        if (line.size() != 45 || line.front() != '*' || line.back() != '*')
            return false;
    return true;
}
static_assert(banner_is_framed());

// Writes lines, each after its line ends.
template <std::size_t N>
void write_lines(OutputStream& console, const std::array<ConsoleLine, N>& lines) {
    for (const ConsoleLine& line : lines) {
        line_ends(console, line.line_ends_before);
        put_text(console, line.text);
    }
}

// Writes a message on a line of its own of the console.
void console_message(OutputStream& console, std::string_view message) {
    line_ends(console, 1);
    put_text(console, message);
}

// One line of the option report: the name in column 10, its value in 40.
void report_option(OutputStream& console, std::string_view name, std::string_view value) {
    line_ends(console, 1);
    pad_to_column(console, 10);
    put_text(console, name);
    pad_to_column(console, 40);
    put_text(console, value);
}

// The value of an option that is set or not.
std::string_view on_or_off(bool on) {
    return on ? "ON" : "OFF";
}

// The option report and the notice.
void console_report(BlockerRun& run) {
    OutputStream& console = run.streams.console;
    const RunSettings& settings = run.settings;
    line_ends(console, 2);
    put_text(console, "OPTIONS IN EFFECT:");
    report_option(console, "PRINTER", on_or_off(settings.printer_option));
    report_option(console, "GRAPHIC OUTPUT", on_or_off(settings.graphic_option));
    report_option(console, "FORMAT FILE", on_or_off(settings.format_option));
    if (settings.dialect != Dialect::dbase3)
        report_option(console, "DIALECT", dialect_title(settings.dialect));
    line_ends(console, 2);
    put_text(console, "OUTPUT NAME = ");
    put_text(console, settings.output_name);
    line_ends(console, 1);
    put_text(console, "INPUT NAME =  ");
    put_text(console, settings.input_name);
    write_lines(console, notice);
    flush_stream(console);
}

// Opens the formatted copy; on failure, the reason, else "".
std::string open_formatted_copy(BlockerRun& run) {
    int fd = create_output_file(run.settings.copy_name, {run.pass.reader.source.fd});
    if (fd < 0)
        return errno == EEXIST ? "it is the source file" : std::strerror(errno);
    attach_stream(run.streams.copy, StreamKind::disk_file, UniqueFd(fd), run.settings.copy_name);
    // The copy's lines are never broken: a long line stays one line.
    run.streams.copy.width = 0;
    return "";
}

// Opens the listing file, or leaves the listing on the console when the file
// cannot be created or would replace the source or the formatted copy.
void open_listing_file(BlockerRun& run) {
    int fd = create_output_file(run.settings.output_name,
                                {run.pass.reader.source.fd, run.streams.copy.fd});
    if (fd < 0) {
        run.settings.output_name = "CON:";
        return;
    }
    attach_stream(run.streams.listing, StreamKind::disk_file, UniqueFd(fd),
                  run.settings.output_name);
    run.streams.listing_on_console = false;
}

// The listing's first seven lines, numbered 0: an empty line and the banner.
void listing_start(BlockerRun& run) {
    Statement statement;
    StatementOutcome outcome;
    for (std::string_view line : banner_lines) {
        statement.statement_text = line;
        statement.copy_lines = line;
        write_listing_line(run, statement, outcome);
    }
}

// Reads, checks and lists every statement, then ends the last procedure.
void run_loop(BlockerRun& run) {
    while (check_next(run.pass))
        render_listing(run);
}

// Closes the streams and reports on the console what did not reach its
// file or the printer. Returns false when something failed.
bool close_streams(BlockerRun& run, pid_t print_job) {
    Streams& streams = run.streams;
    OutputStream& console = streams.console;
    bool sound = true;
    if (run.pass.reader.source.error != 0) {
        console_message(console, "SOURCE: reading " + run.settings.input_name +
                                     " failed: " + std::strerror(run.pass.reader.source.error));
        sound = false;
    }
    // The copy ends without a line end, unless its last line is empty: an
    // empty line is only a line when a line end follows it.
    if (streams.copy_ends_in_empty_line)
        line_ends(streams.copy, 1);
    if (run.settings.format_option && !close_stream(streams.copy)) {
        console_message(console, "DISK_OUT: writing " + streams.copy.name +
                                     " failed: " + std::strerror(streams.copy.error));
        sound = false;
    }
    if (!streams.listing_on_console) {
        bool written = close_stream(streams.listing);
        std::string job_failure = print_job > 0 ? finish_print_job(print_job) : "";
        if (!written || !job_failure.empty()) {
            console_message(console,
                            "OUT_PUT: writing " + streams.listing.name + " failed: " +
                                (written ? job_failure : std::strerror(streams.listing.error)));
            sound = false;
        }
    }
    return sound;
}

// The run from the opened source on.
int block_source(BlockerRun& run) {
    RunSettings& settings = run.settings;
    OutputStream& console = run.streams.console;
    Spooler spooler;
    if (settings.printer_option) {
        spooler = find_spooler();
        if (spooler.path.empty()) {
            console_message(console, "$LST: no print spooler (lp or lpr) was found; nothing is "
                                     "printed.");
            return 1;
        }
    }
    if (settings.format_option) {
        std::string failure = open_formatted_copy(run);
        if (!failure.empty()) {
            console_message(console, "DISK_OUT: the formatted copy " + settings.copy_name +
                                         " cannot be created: " + failure);
            return 1;
        }
    }
    pid_t print_job = -1;
    if (settings.printer_option) {
        int fd = start_print_job(spooler, print_job);
        if (fd < 0) {
            console_message(console, "$LST: the print spooler " + spooler.path +
                                         " cannot be started: " + std::strerror(errno));
            close_stream(run.streams.copy);
            return 1;
        }
        OutputStream& printer = run.streams.listing;
        attach_stream(printer, StreamKind::printer, UniqueFd(fd), settings.output_name);
        printer.page_title = settings.input_name;
        run.streams.listing_on_console = false;
        put_page_header(printer);
    } else {
        settings.graphic_option = true;
        if (settings.output_name != "CON:")
            open_listing_file(run);
    }
    if (settings.graphic_option)
        use_graphic_marks(run.marks);
    console_report(run);
    listing_start(run);
    run_loop(run);
    if (settings.printer_option)
        eject_page(run.streams.listing);
    if (!close_streams(run, print_job))
        return 1;
    return run.pass.checker.error_count > 0 ? 2 : 0;
}

// The whole run, up to the closing of the source.
int run_with_console(BlockerRun& run, const std::string& command_tail) {
    OutputStream& console = run.streams.console;
    CommandLine command = parse_command_tail(command_tail);
    for (const std::string& message : command.messages)
        console_message(console, message);
    if (command.show_usage) {
        write_lines(console, usage_text);
        return 1;
    }
    run.settings = command.settings;
    const UniqueFd source(open_source_file(run.settings.input_name));
    if (!source.is_open()) {
        console_message(console, "file name " + run.settings.input_name + " not found.");
        return 1;
    }
    start_pass(run.pass, source.get(), run.settings.dialect, true);
    return block_source(run);
}

} // namespace

// Runs bw; the last console output is always "End of Execution" and a line
// end. A console that cannot be written to (a closed pipe) fails the run.
int run_blocker(const std::string& command_tail, bool console_in_utf8) {
    BlockerRun run;
    OutputStream& console = run.streams.console;
    attach_stream(console, StreamKind::console, STDOUT_FILENO, "CON:");
    console.glyphs = console_in_utf8;
    int status;
    try {
        status = run_with_console(run, command_tail);
    } catch (const std::bad_alloc&) {
        console_message(console, "Not enough memory to go on with the run.");
        status = 1;
    }
    console_message(console, "End of Execution");
    // The shell's prompt then starts on a line of its own.
    line_ends(console, 1);
    flush_stream(console);
    return console.error == 0 ? status : 1;
}
