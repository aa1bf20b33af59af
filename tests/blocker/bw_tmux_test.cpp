// The real bw program in a real terminal under tmux: a listing on the
// console shows its graphic marks and every other code page 437 byte as
// glyphs, and no byte of the source reaches the terminal as a control code.
#include "bw_test_support.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// Runs a tmux command on the test's own server and returns its output.
std::string tmux(const std::string& socket, const std::string& arguments) {
    std::string output;
    FILE* pipe = popen(("tmux -L " + socket + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return output;
    std::array<char, 4096> buffer{};
    std::size_t got = 0;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), got);
    pclose(pipe);
    return output;
}

using TerminalTest = BwTest;

TEST_F(TerminalTest, ConsoleListingShowsGlyphs) {
    write_file("TEST.PRG", "DO WHILE .T.\r\nIF X = 1\r\nEXIT\r\nELSE\r\nSTORE 2 TO X\r\nENDIF\r\n"
                           "ENDDO\r\n* \x1b[31mred\x07 \x82t\xE9\r\n");
    write_file("launch.sh", "cd '" + work.string() +
                                "'\n'" BW_PATH "' test\necho \"exit status $?\"\n"
                                "sleep 60\n");
    std::string socket = "bw-test-" + std::to_string(getpid());
    tmux(socket,
         "-f /dev/null new-session -d -x 80 -y 60 'sh " + (work / "launch.sh").string() + "'");
    std::string screen;
    for (int attempt = 0; attempt < 200; ++attempt) {
        screen = tmux(socket, "capture-pane -p -e");
        if (screen.find("exit status") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    tmux(socket, "kill-server");

    for (const char* line :
         {"     1 ┌──DO WHILE .T.\n", "     2 │  ┌──IF X = 1\n", "     3 <==<=====EXIT\n",
          "     4 │  ├──ELSE\n", "     5 │  │     STORE 2 TO X\n", "     6 │  └──ENDIF\n",
          "     7 └──ENDDO\n", "     8    * ←[31mred• étΘ\n", "End of Execution\nexit status 0\n"})
        EXPECT_NE(screen.find(line), std::string::npos) << line << " not in:\n" << screen;
    // The escape sequence of the source coloured nothing.
    EXPECT_EQ(screen.find("\x1b[31m"), std::string::npos) << screen;
}

} // namespace
