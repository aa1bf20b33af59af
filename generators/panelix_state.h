// The state of one run of panelix: the display settings fixed at start, the
// painted screen, the editor's position, and the generators' field table and
// colour settings that live for the whole run.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "screens/text_colours.h"

inline constexpr int work_rows = 23;
inline constexpr int work_cols = 80;
inline constexpr char field_marker = 2;

struct FieldEntry {
    int row = 0;
    int column = 0;
    int width = 0;
    std::string template_text; // "template" is a C++ keyword
    std::string name;
    std::string say_get; // "SAY" or "GET"
};

// What an earlier generation run answered for the field at row and column.
struct EarlierAnswer {
    int row = 0;
    int column = 0;
    std::string name;
    bool display_only = false;
    std::optional<bool> initialised; // unknown without the command file
};

// The colours an earlier generation run wrote: the GET and SAY colour
// numbers of each colour-marked row, and the answer to the FULL screen
// question (unknown when no row was colour-marked).
struct RowColours {
    std::string get;
    std::string say;
};
struct EarlierColours {
    std::array<std::optional<RowColours>, work_rows> rows{}; // index 0 is row 1
    std::optional<bool> full_screen;
};

// The answers a rebuild of a screen from a format file or command file
// read from their lines, offered when that menu is stored.
struct RebuiltAnswers {
    std::string menu_name;
    std::vector<EarlierAnswer> answers;
    EarlierColours colours;
};

// The generators' settings: set once at program start, kept from one menu to
// the next; the field table is rebuilt by every generation run.
struct GeneratorState {
    std::vector<FieldEntry> field_table; // at most 128 entries
    int default_say_code = 1;
    int default_get_code = 3;
    std::array<std::string, work_rows> say_colour{}; // index 0 is row 1
    std::array<std::string, work_rows> get_colour{};
    std::array<bool, work_rows> colour_marks{};
    std::array<std::string, 5> colour_numbers{}; // codes 1-5, from display_choice
    int full_screen_mode = 0;
    std::vector<EarlierAnswer> earlier_answers; // read anew by every generation run
    EarlierColours earlier_colours;             // read with them
    std::optional<RebuiltAnswers> rebuilt;      // of the last screen rebuilt
};

// The painted rows and the cursor's cell at one moment of painting.
struct PaintedSnapshot {
    std::array<std::string, work_rows> rows;
    int row = 1;
    int col = 1;
};

// The painter's undo and redo steps, the newest last; a stored screen
// loaded or a new one begun starts a new history.
struct EditHistory {
    std::deque<PaintedSnapshot> undo;
    std::vector<PaintedSnapshot> redo;
};

struct PanelixState {
    int start_pause_seconds = 5; // the seconds the start banner stays up
    char display_choice = 'B';   // 'C', 'B' or 'M'
    int text_fg = 7;
    int text_bg = 0;
    std::array<std::string, work_rows> screen_lines; // index 0 is row 1
    std::string menu_name;
    std::string rebuild_from; // a format file or command file to rebuild at the first question
    int target_row = 1;
    int target_col = 1;
    std::string last_placed; // "" until something is placed
    GeneratorState generator;
    EditHistory history;
};

// The colours of the run's text, as the dialogs take them.
inline TextColours text_colours(const PanelixState& state) {
    return {state.text_fg, state.text_bg};
}
