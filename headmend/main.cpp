// The headmend program: answers --help and --version, repairs without a
// screen with --repair, otherwise runs the repair dialogue on the terminal.
#include "console/console.h"
#include "headmend/check_mode.h"
#include "headmend/headmend.h"
#include "headmend/repair_mode.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Prints how the program is started.
static void print_usage(std::FILE* stream) {
    std::fputs("Usage: headmend\n"
               "       headmend --check [--format=text|json] FILE.DBF...\n"
               "       headmend --repair FILE.DBF\n"
               "       headmend --repair DAMAGED.DBF SOUND.DBF [--records N] [--header-length H]\n"
               "Repairs the header of a damaged data file of the dBASE family (dBASE III\n"
               "and IV, FoxBASE, FoxPro, Visual FoxPro) from the header of a sound data\n"
               "file with the same structure. The dialogue asks for both file names and\n"
               "for the approximate number of records; it needs a terminal of at least\n"
               "80 x 25 that can place the cursor.\n"
               "--check diagnoses each file, one line per finding (exit status 0 sound,\n"
               "2 errors found, 1 a file could not be read).\n"
               "--repair FILE mends what the file itself proves: the record count, a\n"
               "missing end-of-file mark, the header length.\n"
               "--repair DAMAGED SOUND finds the header length and the record count\n"
               "itself. Both save the bytes they overwrite in DAMAGED.HBK and report in\n"
               "one line (exit status 0 repaired, 1 not repaired).\n"
               "\n"
               "  --help     show this text and exit\n"
               "  --version  show the version and exit\n",
               stream);
}

// The repair without a screen: the report on standard output, the reason
// for not repairing on standard error.
static int repair_from_command_line(const std::vector<std::string>& words) {
    std::string reason;
    const std::optional<RepairRequest> request = parse_repair_request(words, reason);
    if (!request) {
        std::fprintf(stderr, "headmend: %s\n", reason.c_str());
        print_usage(stderr);
        return 2;
    }
    const RepairOutcome outcome = repair_data_file(*request);
    for (const std::string& warning : outcome.warnings) {
        std::fprintf(stderr, "headmend: warning: %s\n", warning.c_str());
    }
    if (!outcome.repaired) {
        std::fprintf(stderr, "headmend: %s\n", outcome.reason.c_str());
        return 1;
    }
    std::printf("%s\n", outcome.report.c_str());
    return 0;
}

// Starts the dialogue, or answers the two options.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        print_usage(stdout);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("headmend Ver 1.0 (dBASE kit %s)\n", KIT_VERSION);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--check") {
        return run_check(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (argc > 1 && std::string(argv[1]) == "--repair") {
        return repair_from_command_line(std::vector<std::string>(argv + 2, argv + argc));
    }
    if (argc > 1) {
        std::fprintf(stderr, "headmend: unexpected argument '%s'\n", argv[1]);
        print_usage(stderr);
        return 2;
    }
    std::optional<Console> terminal = terminal_console_for("headmend");
    if (!terminal) {
        return 1;
    }
    Console& console = *terminal;
    std::string undo_line;
    try {
        const int exit_code = run_headmend(console, undo_line);
        release_console(console);
        return exit_code;
    } catch (const EndRequested& end) {
        release_console(console);
        if (!undo_line.empty()) {
            std::fprintf(stderr, "headmend: %s\n", undo_line.c_str());
        }
        end_with_signal(end.signal_number);
    } catch (const RunError& error) {
        release_console(console);
        std::fprintf(stderr, "headmend: %s\n", error_message(error.number).c_str());
        return 1;
    }
}
