// The panelix program: takes over the terminal and runs the screen painter.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "painter/export_command.h"
#include "painter/panelix.h"
#include "painter/screen_rebuild.h"

namespace {

const char* const usage_text = "Usage: panelix\n"
                               "Paints a data-entry or menu screen on an 80 x 25 PC screen and\n"
                               "writes its dBASE command file (.PRG), format file (.FMT), stored\n"
                               "screen (.TXT) and, on request, a data file (.DBF).\n"
                               "Everything is chosen interactively; press F1 while painting.\n"
                               "Needs a terminal of at least 80 x 25 that can place the cursor.\n"
                               "\n"
                               "  --export NAME[.TXT]... [--format=png|html|ansi]\n"
                               "           [--display=colour|mono] [-o FILE]\n"
                               "             draw stored screens as pictures, without a terminal:\n"
                               "             NAME.PNG (640 x 400), NAME.HTML, or ANSI text on\n"
                               "             standard output; -o names the file (- for standard\n"
                               "             output)\n"
                               "  --import FILE.FMT | FILE.PRG\n"
                               "             rebuild the stored screen FILE.TXT from a format\n"
                               "             file or command file and paint it\n"
                               "  --help     show this help and exit\n"
                               "  --version  show the version and exit\n";

// The seconds the start banner stays up: five, or the whole number from 0
// to 5 in PANELIX_START_PAUSE, which the tests of whole runs in a terminal
// set so as not to wait for the banner in every run.
int start_pause_seconds() {
    const char* setting = std::getenv("PANELIX_START_PAUSE");
    if (setting != nullptr && setting[0] >= '0' && setting[0] <= '5' && setting[1] == '\0')
        return setting[0] - '0';
    return 5;
}

} // namespace

// Answers --help and --version, refuses other arguments, runs the painter.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("panelix Version 3.3 (dBASE kit %s)\n", KIT_VERSION);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--export") == 0)
        return run_export_command(std::vector<std::string>(argv + 2, argv + argc));
    std::string rebuild_from;
    if (argc >= 2 && std::strcmp(argv[1], "--import") == 0) {
        if (argc != 3 || !rebuild_source(argv[2])) {
            std::fputs("panelix: --import takes one format file (.FMT) or command file (.PRG)\n"
                       "Try 'panelix --help'.\n",
                       stderr);
            return 2;
        }
        rebuild_from = argv[2];
        if (::access(find_file(rebuild_from).c_str(), R_OK) != 0) {
            std::fprintf(stderr, "panelix: %s: File not found\n", argv[2]);
            return 1;
        }
    } else if (argc > 1) {
        std::fprintf(stderr, "panelix: unknown argument '%s'\nTry 'panelix --help'.\n", argv[1]);
        return 2;
    }
    std::optional<Console> terminal = terminal_console_for("panelix");
    if (!terminal) {
        return 1;
    }
    Console& console = *terminal;
    try {
        const int status = run_panelix(console, start_pause_seconds(), rebuild_from);
        release_console(console);
        return status;
    } catch (const EndRequested& end) {
        // The run has rescued the painted screen and given the terminal back.
        end_with_signal(end.signal_number);
    }
}
