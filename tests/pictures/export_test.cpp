// Pictures of a stored screen made by the real program without a terminal:
// the PNG decoded by Pillow and checked cell by cell, the HTML page shown by
// headless Chromium, the ANSI text byte for byte, and refused requests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "screen_pictures.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// A small framed screen: a double frame at the top left, the field of ten X
// after the marker in column 7 of row 4, a colour-marked row 6 and a "Z" in
// the last column of row 23.
std::string framed_screen_file() {
    std::vector<std::string> rows(23, "");
    rows[0] = "\xC9" + std::string(10, '\xCD') + "\xBB";
    rows[1] = "\xBA CUSTOMER \xBA";
    rows[2] = "\xC8" + std::string(10, '\xCD') + "\xBC";
    rows[3] = "Name: \x02XXXXXXXXXX";
    rows[5] = "~ colour row";
    rows[22] = std::string(79, ' ') + "Z";
    for (std::string& row : rows)
        row.resize(80, ' ');
    return console_text_file(rows);
}

std::string panelix_command(const std::string& arguments) {
    return std::string(PANELIX_PATH) + " " + arguments;
}

class Export : public ::testing::Test {
  protected:
    WorkingFolder working{"panelix-export"};
    void SetUp() override { write_file("SHOW.TXT", framed_screen_file()); }
};

// The frame corner, the marker, a bright field character and the "~" of the
// colour-marked row, one hexadecimal PC colour number a pixel: blue (1) on
// light grey (7), the field in light blue (9).
TEST_F(Export, PngShowsTheCellsInThePcGlyphsAndColours) {
    if (!fs::exists("/usr/share/consolefonts/default8x16.psf.gz"))
        GTEST_SKIP() << "the PC font is missing: install Debian's console-data";
    const CommandResult run = run_command(panelix_command("--export show.txt 2>&1"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const std::string cells = command_output("/usr/bin/python3 " + std::string(PNG_CELLS_SCRIPT) +
                                             " SHOW.PNG 1,1 4,7 4,8 6,1 2>&1");
    EXPECT_EQ(cells, picture(R"(
size 640 400
cell 1,1
77777777
77777777
77777777
77777777
77777777
77111111
77117777
77117111
77117117
77117117
77117117
77117117
77117117
77117117
77117117
77117117
cell 4,7
77777777
77777777
71111117
11111111
11711711
11111111
11111111
11777711
11177111
11111111
11111111
71111117
77777777
77777777
77777777
77777777
cell 4,8
77777777
77777777
99777799
99777799
79977997
77999977
77799777
77799777
77999977
79977997
99777799
99777799
77777777
77777777
77777777
77777777
cell 6,1
77777777
77777777
71117117
11711177
77777777
77777777
77777777
77777777
77777777
77777777
77777777
77777777
77777777
77777777
77777777
77777777
)"));
}

// On the monochrome display the text is light grey (7) on black, the field
// white (F); -o names the file.
TEST_F(Export, MonochromePngToANamedFile) {
    if (!fs::exists("/usr/share/consolefonts/default8x16.psf.gz"))
        GTEST_SKIP() << "the PC font is missing: install Debian's console-data";
    ASSERT_EQ(run_command(panelix_command("--export SHOW --display=mono -o mono.png")).status, 0);
    EXPECT_FALSE(fs::exists("SHOW.PNG"));
    const std::string cells = command_output("/usr/bin/python3 " + std::string(PNG_CELLS_SCRIPT) +
                                             " mono.png 4,8 6,1 2>&1");
    EXPECT_EQ(cells, picture(R"(
size 640 400
cell 4,8
00000000
00000000
FF0000FF
FF0000FF
0FF00FF0
00FFFF00
000FF000
000FF000
00FFFF00
0FF00FF0
FF0000FF
FF0000FF
00000000
00000000
00000000
00000000
cell 6,1
00000000
00000000
07770770
77077700
00000000
00000000
00000000
00000000
00000000
00000000
00000000
00000000
00000000
00000000
00000000
00000000
)"));
}

// The ANSI text: 25 lines of 80 glyphs in UTF-8, the colours as SGR
// sequences (blue on white, the field bright blue), each line reset.
TEST_F(Export, AnsiTextGoesToStandardOutput) {
    const CommandResult run = run_command(panelix_command("--export SHOW --format=ansi"));
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "\x1b[0;34;47m╔══════════╗" + std::string(68, ' ') + "\x1b[0m");
    EXPECT_EQ(lines[3], "\x1b[0;34;47mName: ☻\x1b[94;47mXXXXXXXXXX\x1b[34;47m" +
                            std::string(63, ' ') + "\x1b[0m");
    EXPECT_EQ(lines[24], "\x1b[0;34;47m" + std::string(80, ' ') + "\x1b[0m");
}

// Missing screens, wrong options and -o with two screens are refused.
TEST_F(Export, RefusedRequests) {
    const CommandResult missing = run_command(panelix_command("--export NOPE SHOW 2>&1"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "panelix: NOPE.TXT: File not found\n");
    EXPECT_TRUE(fs::exists("SHOW.PNG")); // the other screen is drawn all the same
    const CommandResult option = run_command(panelix_command("--export SHOW --format=gif 2>&1"));
    EXPECT_EQ(option.status, 2);
    EXPECT_TRUE(option.output.starts_with("panelix: unknown export option '--format=gif'\n"))
        << option.output;
    const CommandResult two = run_command(panelix_command("--export SHOW SHOW -o x.png 2>&1"));
    EXPECT_EQ(two.status, 2);
    EXPECT_TRUE(two.output.starts_with("panelix: -o takes the picture of one screen only\n"));
}

// Where Chromium is, or none.
std::string chromium_path() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (access(path, X_OK) == 0)
            return path;
    }
    return "";
}

// The HTML page in headless Chromium: its screenshot shows a block of 25
// rows of 16 pixels whose 80th column holds the "Z" of row 23, and the
// sampled cells in the PC colours: background and the ink of the glyph.
TEST_F(Export, HtmlPageShowsTheGridInChromium) {
    const std::string chromium = chromium_path();
    if (chromium.empty())
        GTEST_SKIP() << "Chromium is missing: install Debian's chromium";
    ASSERT_EQ(run_command(panelix_command("--export SHOW --format=html")).status, 0);
    const TempFolder profile("panelix-chromium");
    const std::string page = (fs::current_path() / "SHOW.HTML").string();
    std::string command = chromium + (geteuid() == 0 ? " --no-sandbox" : "") +
                          " --headless --disable-gpu --no-first-run"
                          " --disable-background-networking --disable-component-update"
                          " --disable-sync --user-data-dir=" +
                          profile.path.string() +
                          " --window-size=1000,500 --screenshot=shot.png file://" + page +
                          " >chromium.log 2>&1";
    const CommandResult shot = run_command(command);
    ASSERT_EQ(shot.status, 0) << file_bytes("chromium.log");
    const std::string cells =
        command_output("/usr/bin/python3 " + std::string(SCREENSHOT_CELLS_SCRIPT) +
                       " shot.png '#303030' 1,1 4,7 4,8 6,1 23,80 23,79 2>&1");
    std::istringstream in(cells);
    std::string word;
    int width = 0;
    int height = 0;
    in >> word >> width >> height;
    ASSERT_EQ(word, "block") << cells;
    EXPECT_EQ(height, 25 * 16) << cells;
    EXPECT_GE(width, 80 * 8) << cells;
    EXPECT_LE(width, 80 * 12) << cells;
    // Each cell: its background exactly, its ink near the glyph's colour.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"#aaaaaa", "#0000aa"}, // frame corner: blue on light grey
        {"#aaaaaa", "#0000aa"}, // field marker
        {"#aaaaaa", "#5555ff"}, // field: light blue
        {"#aaaaaa", "#0000aa"}, // "~"
        {"#aaaaaa", "#0000aa"}, // the "Z" in column 80
        {"#aaaaaa", "#aaaaaa"}, // column 79 is blank
    };
    for (const auto& [background, ink] : expected) {
        std::string cell_word, cell, bg_word, bg, ink_word, shown_ink;
        in >> cell_word >> cell >> bg_word >> bg >> ink_word >> shown_ink;
        EXPECT_EQ(bg, background) << cell << "\n" << cells;
        const auto channel = [](const std::string& hex, int i) {
            return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16);
        };
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(channel(shown_ink, i), channel(ink, i), 48) << cell << "\n" << cells;
    }
}

} // namespace
