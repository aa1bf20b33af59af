// The real bw program in a real terminal under tmux: a listing on the
// console shows its graphic marks and every other code page 437 byte as
// glyphs, and no byte of the source but a tab reaches the terminal as a
// control code; a tab moves to the next tab stop.
#include "bw_test_support.h"

#include <string>

namespace {

using TerminalTest = BwTest;

TEST_F(TerminalTest, ConsoleListingShowsGlyphs) {
    write_file("TEST.PRG", "DO WHILE .T.\r\nIF X = 1\r\nEXIT\r\nELSE\r\nSTORE 2 TO X\r\nENDIF\r\n"
                           "ENDDO\r\n* \x1b[31mred\x07 \x82t\xE9\r\n* a\tb\r\n");
    write_file("launch.sh", "cd '" + work.string() +
                                "'\nLC_ALL=C.UTF-8 '" BW_PATH "' test\necho \"exit status $?\"\n"
                                "sleep 60\n");
    const TmuxSession session("bw-test", "sh " + (work / "launch.sh").string(), {}, 60);
    ASSERT_TRUE(session.wait_for("exit status"));
    // With the attributes, to see that the source coloured nothing.
    const std::string screen = session.tmux("capture-pane -p -e");

    for (const char* line :
         {"     1 ┌──DO WHILE .T.\n", "     2 │  ┌──IF X = 1\n", "     3 <==<=====EXIT\n",
          "     4 │  ├──ELSE\n", "     5 │  │     STORE 2 TO X\n", "     6 │  └──ENDIF\n",
          "     7 └──ENDDO\n", "     8    * ←[31mred• étΘ\n", "     9    * a   b\n",
          "End of Execution\nexit status 0\n"})
        EXPECT_NE(screen.find(line), std::string::npos) << line << " not in:\n" << screen;
    // The escape sequence of the source coloured nothing.
    EXPECT_EQ(screen.find("\x1b[31m"), std::string::npos) << screen;
}

} // namespace
