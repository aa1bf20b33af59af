// Alt-P in whole scripted runs of the painter: the painted screen written
// as NAME.PNG beside the stored screen, read back by Pillow, and the report
// on row 25.
#include <gtest/gtest.h>

#include <filesystem>

#include "../painter/painter_runs.h"
#include "screen_pictures.h"

namespace fs = std::filesystem;

namespace {

class PictureKey : public InTempFolder {};

// A loaded screen's picture takes its menu name; the report stays on row 25
// until a key, then the status line is back and painting goes on.
TEST_F(PictureKey, WritesThePictureBesideTheStoredScreen) {
    if (!fs::exists("/usr/share/consolefonts/default8x16.psf.gz"))
        GTEST_SKIP() << "the PC font is missing: install Debian's console-data";
    std::vector<std::string> rows(23, std::string(80, ' '));
    rows[0].replace(0, 5, "Hello");
    write_file("HELLO.TXT", console_text_file(rows));
    const PanelixRun shown = run_keys({"C", "Y", "HELLO", "{Enter}", "{Alt-P}"});
    ASSERT_TRUE(shown.keys_ran_out);
    EXPECT_EQ(row_picture(shown.console, 25),
              "PICTURE WRITTEN TO HELLO.PNG. PRESS ANY KEY TO CONTINUE.");
    EXPECT_EQ(read_cell(shown.console, 25, 1).attr, 0x79); // bright blue on light grey
    const std::string cells =
        command_output("/usr/bin/python3 " + std::string(PNG_CELLS_SCRIPT) + " HELLO.PNG 1,1 2>&1");
    EXPECT_EQ(cells, picture(R"(
size 640 400
cell 1,1
77777777
77777777
11777117
11777117
11777117
11777117
11111117
11777117
11777117
11777117
11777117
11777117
77777777
77777777
77777777
77777777
)"));

    const PanelixRun after = run_keys({"C", "Y", "HELLO", "{Enter}", "{Alt-P}", "x", "!"});
    EXPECT_EQ(row_picture(after.console, 1), "!ello");
    EXPECT_EQ(row_picture(after.console, 25),
              "                  " + std::string("   F1-INSTRUCTIONS   **********   F10-END"));
}

// A screen without a name yet asks for one in the name box first.
TEST_F(PictureKey, AsksTheNameOfANewScreen) {
    if (!fs::exists("/usr/share/consolefonts/default8x16.psf.gz"))
        GTEST_SKIP() << "the PC font is missing: install Debian's console-data";
    const PanelixRun run = run_keys({"B", "N", "Hi", "{Alt-P}", "pic", "{Enter}"});
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(row_picture(run.console, 25),
              "PICTURE WRITTEN TO PIC.PNG. PRESS ANY KEY TO CONTINUE.");
    EXPECT_EQ(row_picture(run.console, 1), "Hi") << screen_picture(run.console);
    EXPECT_TRUE(fs::exists("PIC.PNG"));
}

// The next menu after one stored starts without a name: its picture asks
// for one instead of replacing the picture of the menu stored before.
TEST_F(PictureKey, AsksTheNameOfTheNextNewScreen) {
    if (!fs::exists("/usr/share/consolefonts/default8x16.psf.gz"))
        GTEST_SKIP() << "the PC font is missing: install Debian's console-data";
    const PanelixRun run = run_keys({"C", "N", "Hi", "{F10}", "Y", "FIRST", "{Enter}", "Y", "N",
                                     "Lo", "{Alt-P}", "second", "{Enter}"});
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(row_picture(run.console, 25),
              "PICTURE WRITTEN TO SECOND.PNG. PRESS ANY KEY TO CONTINUE.");
    EXPECT_EQ(row_picture(run.console, 1), "Lo") << screen_picture(run.console);
    EXPECT_TRUE(fs::exists("FIRST.TXT"));
    EXPECT_TRUE(fs::exists("SECOND.PNG"));
    EXPECT_FALSE(fs::exists("FIRST.PNG"));
}

} // namespace
