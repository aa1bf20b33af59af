// The check mode: each file read, checked and reported, in the order given.
#include "blocker/check_mode.h"

#include "blocker/blocker_run.h"
#include "blocker/file_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view usage = "usage: bw --check [--dialect=dbase3|clipper|foxpro] FILE...\n";

struct CheckOptions {
    Dialect dialect = Dialect::dbase3;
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
            if (name == "dbase3") {
                options.dialect = Dialect::dbase3;
            } else if (name == "clipper") {
                options.dialect = Dialect::clipper;
            } else if (name == "foxpro") {
                options.dialect = Dialect::foxpro;
            } else {
                complain("unknown dialect '" + std::string(name) + "' (dbase3, clipper or foxpro)");
                return false;
            }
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

// Checks one open file; its findings are added to `report`. False when it
// could not be read to its end.
bool check_file(int fd, const std::string& path, Dialect dialect, int nowhere,
                std::string& report) {
    BlockerRun run;
    run.settings.dialect = dialect;
    run.blocks.keep_findings = true;
    attach_stream(run.streams.console, StreamKind::console, nowhere, "NUL");
    attach_source(run.SOURCE, fd);
    while (read_next_statement(run)) {
        check_statement(run);
        after_listing_line(run.blocks);
    }
    procedure_summary(run.blocks, run.variables, run.streams.console, "the end of the file");
    for (const Finding& finding : run.blocks.findings)
        report += path + ":" + std::to_string(finding.line) + ": error: " + finding.message + "\n";
    if (run.SOURCE.error != 0) {
        complain(path + ": reading failed: " + std::strerror(run.SOURCE.error));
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
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool all_read = true;
    bool any_finding = false;
    for (const std::string& name : options.files) {
        std::string path = checked_path(name);
        int fd = open_named_file(path);
        if (fd < 0) {
            complain(name + ": cannot be read: " + std::strerror(errno));
            all_read = false;
            continue;
        }
        std::string report;
        all_read = check_file(fd, path, options.dialect, nowhere, report) && all_read;
        close(fd);
        any_finding = any_finding || !report.empty();
        std::fwrite(report.data(), 1, report.size(), stdout);
    }
    close(nowhere);
    if (std::fflush(stdout) != 0)
        return 1;
    return !all_read ? 1 : any_finding ? 2 : 0;
}
