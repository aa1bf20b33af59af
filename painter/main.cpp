// The panelix program: takes over the terminal and runs the screen painter.
#include <cstdio>
#include <cstring>
#include <string>

#include "painter/panelix.h"

namespace {

const char* const usage_text = "Usage: panelix\n"
                               "Paints a data-entry or menu screen on an 80 x 25 PC screen and\n"
                               "writes its dBASE command file (.PRG), format file (.FMT), stored\n"
                               "screen (.TXT) and, on request, a data file (.DBF).\n"
                               "Everything is chosen interactively; press F1 while painting.\n"
                               "\n"
                               "  --help     show this help and exit\n"
                               "  --version  show the version and exit\n";

} // namespace

// Answers --help and --version, refuses other arguments, runs the painter.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("panelix %s\n", KIT_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "panelix: unknown argument '%s'\nTry 'panelix --help'.\n", argv[1]);
        return 2;
    }
    try {
        Console console = terminal_console();
        int status = 0;
        try {
            status = run_panelix(console);
        } catch (const EndRequested& end) {
            end_with_signal(end.signal_number);
        }
        release_console(console);
        std::fputs(screen_text(console).c_str(), stdout);
        return status;
    } catch (const RunError& error) {
        std::fprintf(stderr, "panelix: needs a terminal (%s)\n",
                     error_message(error.number).c_str());
        return 1;
    }
}
