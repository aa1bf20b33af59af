// The painter's picture key: draws the painted rows as the export command
// draws a stored screen, in the display's colours, and writes NAME.PNG.
#include "painter/picture_key.h"

#include <optional>

#include "painter/editor.h"
#include "painter/menu_loop.h"
#include "pictures/picture_files.h"
#include "screens/dialogs.h"

namespace {

constexpr int location_picture = 143;

// A message on row 25 in the bright colours until a key; then the status
// line comes back.
void report_on_row_25(Console& console, const PanelixState& state, const std::string& message) {
    locate(console, 25, 1, 0);
    set_bright_colour(console, text_colours(state));
    print_text(console, std::string(79, ' ')); // the 80th would scroll the screen
    locate(console, 25, 1, 0);
    print_text(console, message);
    set_color(console, state.text_fg, state.text_bg);
    wait_for_key(console);
    locate(console, 25, 1, 0);
    print_text(console, std::string(79, ' '));
}

} // namespace

// The name box when the screen has no name yet, then the picture; Esc at
// the name goes back to painting without one.
void write_screen_picture(Console& console, PanelixState& state) {
    if (state.menu_name.empty()) {
        const std::optional<std::string> name = ask_menu_name(console);
        clear_screen(console);
        if (!name)
            return; // the caller draws the work area
        draw_work_area(console, state);
        state.menu_name = *name;
    }
    console.error_location = location_picture;
    std::string why;
    const std::optional<PcFont> font = load_pc_font(pc_font_path, why);
    if (!font) {
        beep(console);
        report_on_row_25(console, state, "NO PICTURE: THE PC FONT " + pc_font_path + " " + why);
        return;
    }
    const PictureDisplay display =
        state.display_choice == 'C' ? PictureDisplay::colour : PictureDisplay::mono;
    const std::string name = state.menu_name + ".PNG";
    write_whole_file(
        console, name,
        picture_of(state.screen_lines, PictureFormat::png, display, state.menu_name, *font),
        Durability::renamed);
    report_on_row_25(console, state, "PICTURE WRITTEN TO " + name + ". PRESS ANY KEY TO CONTINUE.");
}
