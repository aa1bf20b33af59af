// The stored screen file <menu_name>.TXT: the 23 painted rows as text lines,
// written and read through the console's text files.
#include "generators/stored_screen.h"

// Writes the 23 rows of the painted screen as the lines of <menu_name>.TXT.
void save_stored_screen(Console& console, const std::string& menu_name,
                        const std::array<std::string, work_rows>& rows) {
    const int file = open_output(console, menu_name + ".TXT");
    for (const std::string& row : rows)
        write_line(console, file, row);
    close_file(console, file);
}

// Reads 23 lines into the painted rows, ended by CR LF as panelix writes
// them, or by LF in a file without CR, as Unix editors write them; a line
// of other length is padded with spaces or cut to 80 characters, and only
// what the rows need is kept. A failure leaves the rows read so far.
void load_stored_screen(Console& console, PanelixState& state, const std::string& menu_name) {
    const int file = open_input(console, menu_name + ".TXT");
    for (std::string& row : state.screen_lines) {
        std::string line = read_line(console, file, work_cols, LineEnds::as_in_file);
        line.resize(work_cols, ' ');
        row = line;
    }
    close_file(console, file);
}
