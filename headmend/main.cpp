// The headmend program: answers --help and --version, otherwise runs the
// repair dialogue on the terminal.
#include "console/console.h"
#include "headmend/headmend.h"

#include <cstdio>
#include <string>

// Prints how the program is started.
static void print_usage(std::FILE* stream) {
    std::fputs("Usage: headmend\n"
               "Repairs the header of a damaged dBASE III data file (.DBF) from the header\n"
               "of a sound data file with the same structure. The program asks for both\n"
               "file names and for the approximate number of records.\n"
               "\n"
               "  --help     show this text and exit\n"
               "  --version  show the version and exit\n",
               stream);
}

// Starts the dialogue, or answers the two options.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        print_usage(stdout);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("headmend %s\n", KIT_VERSION);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "headmend: unexpected argument '%s'\n", argv[1]);
        print_usage(stderr);
        return 2;
    }
    try {
        Console console = terminal_console();
        int exit_code = 0;
        try {
            exit_code = run_headmend(console);
        } catch (const EndRequested& end) {
            // The sound file is only read: nothing to put back.
            release_console(console);
            end_with_signal(end.signal_number);
        } catch (const RunError& error) {
            release_console(console);
            std::fprintf(stderr, "headmend: %s\n", error_message(error.number).c_str());
            return 1;
        }
        release_console(console);
        std::fputs(screen_text(console).c_str(), stdout);
        return exit_code;
    } catch (const RunError& error) {
        std::fprintf(stderr, "headmend: %s\n", error_message(error.number).c_str());
        return 1;
    }
}
