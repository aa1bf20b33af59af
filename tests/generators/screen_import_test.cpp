// The rebuild of a screen from format files and command files, as panelix
// writes them and as people write them by hand: each case's lines against
// the expected screen as a picture, and the list of what was not placed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "code_page/code_page.h"
#include "generators/screen_import.h"
#include "screen_pictures.h"

namespace {

// The 23 rows as UTF-8 lines without trailing spaces, down to the last row
// that holds anything.
std::string rows_picture(const ImportedScreen& screen) {
    std::string text;
    std::string blank;
    for (const std::string& row : screen.rows) {
        std::string line;
        for (const char ch : row)
            line += glyph_utf8(static_cast<std::uint8_t>(ch));
        line.erase(line.find_last_not_of(' ') + 1);
        if (line.empty()) {
            blank += "\n";
            continue;
        }
        text += blank + line + "\n";
        blank.clear();
    }
    return text;
}

// The lists as "line N: text" lines, not placed first, then the notes.
std::string lists_of(const ImportedScreen& screen) {
    std::string text;
    for (const ImportNote& note : screen.not_placed)
        text += "not placed " + std::to_string(note.line) + ": " + note.text + "\n";
    for (const ImportNote& note : screen.notes)
        text += "note " + std::to_string(note.line) + ": " + note.text + "\n";
    return text;
}

std::string answers_of(const ImportedScreen& screen) {
    std::string text;
    for (const EarlierAnswer& answer : screen.answers) {
        text += std::to_string(answer.row) + "," + std::to_string(answer.column) + " " +
                answer.name + (answer.display_only ? " SAY" : " GET");
        if (answer.initialised)
            text += *answer.initialised ? " initialised" : " not initialised";
        text += "\n";
    }
    for (int row = 1; row <= work_rows; ++row) {
        if (const auto& colours = screen.colours.rows[row - 1])
            text += "row " + std::to_string(row) + " colours " + colours->get + "," +
                    colours->say + "\n";
    }
    if (screen.colours.full_screen)
        text += *screen.colours.full_screen ? "full screen\n" : "not full screen\n";
    return text;
}

TEST(Debug, Show) {
    ImportInput input;
    input.lines = {"* hand-written screen",
                   "SET COLOR TO 112,7",
                   "@ 2,10 SAY \"CUSTOMER ENTRY\"",
                   "@ 1,0 TO 20,60 DOUBLE",
                   "@ 4,2 SAY 'Name:' GET cname PICTURE \"XXXXXXXXXX\"",
                   "@ 5,2 SAY [City:]",
                   "@ 5,9 GET city",
                   "@ 6,2 SAY \"Balance:\"",
                   "@ 6,12 SAY balance",
                   "@ 8,&col SAY \"macro\"",
                   "@ ROW()+1,5 SAY \"next\"",
                   "DO WHILE .T.",
                   "STORE SPACE(15) TO city"};
    const ImportedScreen screen = import_screen(input);
    std::cout << rows_picture(screen) << lists_of(screen) << answers_of(screen);
}

} // namespace
