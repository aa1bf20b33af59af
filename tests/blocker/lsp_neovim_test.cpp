// The editor server in a real editor: Neovim's built-in client, run
// headless, opens a program with a block left open, receives the
// diagnostics, asks for folding ranges and symbols, formats the buffer and
// closes the block with an edit. What the editor received is compared
// with a literal record.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr std::string_view program = "* Invoice run\n"
                                     "PROCEDURE main\n"
                                     "DO WHILE .T.\n"
                                     "? \"Grüße\"\n"
                                     "IF x = 1\n"
                                     "EXIT\n"
                                     "ENDDO\n"
                                     "RETURN\n"
                                     "\n"
                                     "PROCEDURE total\n"
                                     "RETURN 0\n";

constexpr std::string_view expected_record = R"(opened:
  line 7 column 1: Keyword does not match open block keyword (ENDDO closing the IF opened on line 5)
  line 5 column 1: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the procedure on line 10)
  line 3 column 1: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO WHILE not closed before the procedure on line 10)
  fold 2-9
  fold 10-11
  symbol PROCEDURE main lines 2-9
  symbol PROCEDURE total lines 10-11
formatted with errors:
  |* Invoice run
  |PROCEDURE main
  |DO WHILE .T.
  |? "Grüße"
  |IF x = 1
  |EXIT
  |ENDDO
  |RETURN
  |
  |PROCEDURE total
  |RETURN 0
after ENDIF:
  fold 2-10
  fold 3-8
  fold 5-7
  fold 11-12
  symbol PROCEDURE main lines 2-10
  symbol PROCEDURE total lines 11-12
formatted:
  |* Invoice run
  |PROCEDURE main
  |   DO WHILE .T.
  |      ? "Grüße"
  |      IF x = 1
  |         EXIT
  |      ENDIF
  |   ENDDO
  |   RETURN
  |
  |PROCEDURE total
  |   RETURN 0
)";

TEST(LspNeovim, DiagnosticsFoldsSymbolsFormattingAndAnEditThatClosesTheBlock) {
    if (std::system("command -v nvim >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "nvim is not installed (Debian's neovim package; test.sh installs it)";
    TempFolder folder("bw-neovim");
    std::filesystem::path source = folder.path / "INVOICE.PRG";
    std::filesystem::path record = folder.path / "record.txt";
    write_file(source, std::string(program));
    std::string command = "cd '" + folder.path.string() +
                          "' && BW_PATH='" BW_PATH "' BW_PROGRAM='" + source.string() +
                          "' BW_RESULTS='" + record.string() +
                          "' timeout 60 nvim --headless --clean -n -i NONE -c 'luafile " LUA_SCRIPT
                          "' </dev/null 2>&1";
    CommandResult run = run_command(command);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(file_bytes(record), expected_record);
}

} // namespace
