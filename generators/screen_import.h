// Rebuilding a painted screen from the lines of a dBASE format file or
// command file: those panelix writes and the common hand-written forms.
//
//   @ r,c SAY "text" | 'text' | [text] (+ more)   text at its cell
//   @ r,c GET var [PICTURE "..."]                  a field marker and field
//   @ r,c SAY var [PICTURE | USING "..."]          a DISPLAY only field
//   @ r,c SAY "text" GET var ...                   both, the field one column on
//   @ r1,c1 TO r2,c2 [DOUBLE]                      a frame of line glyphs
//   @ r1,c1 CLEAR TO r2,c2 / @ r,c CLEAR / @ r,c   cells blanked
//   SET COLOR TO g,s before a row's lines          the row's colour mark "~"
//   STORE SPACE(n) | "..." TO var, var = ...       a field's width, initialised
//
// The screen row is the dBASE row, the screen column the dBASE column + 1;
// a field's marker stands in the cell before it. A field's width comes from
// its PICTURE, else from the data file's field of its name, else from its
// STORE line, else it is 10 with a note. Whatever cannot be placed (macros,
// expressions as coordinates, cells outside rows 1-23 and columns 1-80,
// other commands) is listed with its line number; nothing is guessed.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "generators/panelix_state.h"

// One line of the list shown after a rebuild.
struct ImportNote {
    int line = 0; // 1-based line of the file where the statement starts
    std::string text;
};

struct ImportInput {
    std::vector<std::string> lines;              // the file rebuilt from
    std::vector<std::string> program_lines;      // the command file beside a format file
    bool program_read = false;                   // lines or program_lines hold the command file
    std::map<std::string, int> data_file_widths; // fields of NAME.DBF, names in capitals
};

struct ImportedScreen {
    std::array<std::string, work_rows> rows; // 80 characters each
    std::vector<EarlierAnswer> answers;      // names and kinds of the fields placed
    EarlierColours colours;
    std::vector<ImportNote> not_placed; // statements or parts left out
    std::vector<ImportNote> notes;      // placed, with a choice the user should know
};

ImportedScreen import_screen(const ImportInput& input);
