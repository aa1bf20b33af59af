// The screens shown by both the painter and the generators: the framed
// question boxes with their clock, the generator banner, and the row-25
// alerts and overwrite questions.
#include "screens/dialogs.h"

#include "code_page/box_glyphs.h"
#include "console/scan_codes.h"

namespace {

constexpr int box_left_col = 21;
constexpr int body_width = 36;
const std::string box_banner = "  Panelix Painter   ";

const std::string files_exist_message =
    "FILE NAME ALREADY EXISTS. PRESS RETURN TO ERASE EXISTING FILE OR ESC TO REENTER.";
const std::string data_file_exists_message =
    "DATA FILE ALREADY EXISTS. PRESS RETURN TO ERASE FILE OR OTHER KEY TO SAVE FILE. ";

std::string repeated(int count, int code) {
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

// The 36 characters between the single lines of a box row.
std::string box_inside(int row, int last_row, const std::map<int, std::string>& body) {
    switch (row) {
    case 3:
        return repeated(7, ' ') + repeated(1, box::double_top_left) +
               repeated(20, box::double_horizontal) + repeated(1, box::double_top_right) +
               repeated(7, ' ');
    case 4:
        return repeated(7, ' ') + repeated(1, box::double_vertical) + box_banner +
               repeated(1, box::double_vertical) + repeated(7, ' ');
    case 5:
        return repeated(7, ' ') + repeated(1, box::double_bottom_left) +
               repeated(20, box::double_horizontal) + repeated(1, box::double_bottom_right) +
               repeated(7, ' ');
    default:
        break;
    }
    if (row == last_row)
        return repeated(body_width, box::single_horizontal);
    const auto text = body.find(row);
    return text == body.end() ? repeated(body_width, ' ') : text->second;
}

// The 40 characters of one box row from column 21.
std::string box_row(int row, int last_row, const std::map<int, std::string>& body) {
    int left = box::single_vertical;
    int right = box::single_vertical;
    if (row == 2) {
        left = box::single_top_left;
        right = box::single_top_right;
    } else if (row == last_row) {
        left = box::single_bottom_left;
        right = box::single_bottom_right;
    }
    const std::string inside =
        row == 2 ? repeated(body_width, box::single_horizontal) : box_inside(row, last_row, body);
    std::string text = " ";
    text += repeated(1, left) + inside + repeated(1, right) + " ";
    return text;
}

// Wipes the row-25 question, clears the screen and draws the generator box.
void end_row_25_question(Console& console, TextColours colours) {
    locate(console, 25, 1, 0);
    set_bright_colour(console, colours);
    print_text(console, repeated(screen_cols, ' '));
    clear_screen(console);
    set_color(console, colours.fg, colours.bg);
    show_generator_banner(console);
}

// Five spaces, a double-line frame row of 32 characters, four spaces.
std::string banner_row(char left, const std::string& middle, char right) {
    return std::string(5, ' ') + left + middle + right + std::string(4, ' ');
}

} // namespace

// The bright foreground over the text background.
void set_bright_colour(Console& console, TextColours colours) {
    set_color(console, colours.fg + 8, colours.bg);
}

// Polls read_key until a key arrives.
std::string wait_for_key(Console& console) {
    std::string key;
    while (key.empty())
        key = read_key(console);
    return key;
}

// Draws the framed "dBASE Command File Generator" box on rows 10-12.
void show_generator_banner(Console& console) {
    locate(console, std::nullopt, std::nullopt, 0);
    const std::string line(30, static_cast<char>(box::double_horizontal));
    locate(console, 10, 21);
    print_text(console, banner_row(static_cast<char>(box::double_top_left), line,
                                   static_cast<char>(box::double_top_right)));
    locate(console, 11, 21);
    print_text(console,
               banner_row(static_cast<char>(box::double_vertical), " dBASE Command File Generator ",
                          static_cast<char>(box::double_vertical)));
    locate(console, 12, 21);
    print_text(console, banner_row(static_cast<char>(box::double_bottom_left), line,
                                   static_cast<char>(box::double_bottom_right)));
}

// The 36-character body text of shade characters used in some boxes.
std::string shade_decoration() {
    return repeated(14, ' ') + "\xB1\xB0\xB2\xB1\xB0\xB2\xB1" + repeated(15, ' ');
}

// Clears the screen and draws the box on rows 2 to last_row from column 21.
void show_framed_box(Console& console, int last_row, const std::map<int, std::string>& body) {
    clear_screen(console);
    locate(console, std::nullopt, std::nullopt, 0);
    for (int row = 2; row <= last_row; ++row) {
        locate(console, row, box_left_col);
        print_text(console, box_row(row, last_row, body));
    }
}

// Shows the date and the running time, and returns the first key pressed.
std::string wait_key_with_clock(Console& console, int row, int date_col, int time_col) {
    locate(console, row, date_col);
    print_text(console, date_text(console));
    locate(console, row, time_col);
    print_text(console, time_text(console));
    for (;;) {
        std::string key = read_key(console);
        if (!key.empty())
            return key;
        locate(console, row, time_col);
        print_text(console, time_text(console));
    }
}

// Four rising tones of one clock tick each.
void alert_tones(Console& console) {
    for (const int frequency : {400, 500, 600, 800})
        sound(console, frequency, 1);
}

// Opens the file for reading and closes it again.
bool file_exists(Console& console, const std::string& file_name) {
    try {
        close_file(console, open_input(console, file_name));
        return true;
    } catch (const RunError& error) {
        if (error.is(RunErrorNumber::file_not_found))
            return false;
        throw;
    }
}

// Asks whether the menu's existing files may be replaced: Enter or Esc.
bool ask_replace_files(Console& console, TextColours colours) {
    locate(console, 25, 1, 0);
    set_bright_colour(console, colours);
    alert_tones(console);
    print_text(console, files_exist_message);
    std::string key;
    while (!is_key(key, enter_key) && !is_key(key, esc_key))
        key = wait_for_key(console);
    end_row_25_question(console, colours);
    return is_key(key, enter_key);
}

// Asks whether an existing data file may be replaced: Enter, or keep it.
bool ask_replace_data_file(Console& console, TextColours colours) {
    locate(console, 25, 1, 0);
    set_bright_colour(console, colours);
    alert_tones(console);
    print_text(console, data_file_exists_message);
    const std::string key = wait_for_key(console);
    end_row_25_question(console, colours);
    return is_key(key, enter_key);
}
