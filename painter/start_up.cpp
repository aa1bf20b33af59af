// Start-up of panelix: the display adapters, the display question and its
// set-ups, the start banner and its pause, the settings of a new run.
#include "painter/start_up.h"

#include <array>

#include "console/tmux.h"
#include "generators/fields.h"
#include "screens/dialogs.h"

namespace {

constexpr std::uint16_t mono_segment = 0xB000;
constexpr std::uint16_t colour_segment = 0xB800;
constexpr std::uint16_t bios_segment = 0x0000;
constexpr std::uint16_t equipment_offset = 0x0410;

const std::array<std::string, 5> start_banner = {
    "Panelix screen painter (Version 3.3)",
    "Paints data-entry and menu screens for dBASE II and dBASE III and writes",
    "their command file, format file, stored screen and data file.",
    "",
    "Press F1 while painting to see the painter's keys.",
};

// Writes 33h and 55h at the start of an adapter's screen memory and reads
// them back: the adapter is there when both come back.
bool adapter_answers(Console& console, std::uint16_t segment) {
    bool answers = true;
    for (const std::uint8_t pattern : {0x33, 0x55}) {
        poke(console, segment, 0, pattern);
        answers = answers && peek(console, segment, 0) == pattern;
    }
    return answers;
}

// Sets the equipment byte's initial video mode bits (4 and 5).
void set_initial_video_mode(Console& console, std::uint8_t mode_bits) {
    const std::uint8_t old_value = peek(console, bios_segment, equipment_offset);
    poke(console, bios_segment, equipment_offset,
         static_cast<std::uint8_t>((old_value & 207) | mode_bits));
}

// The display question; returns 'C', 'B' or 'M'.
char ask_display(Console& console, bool mono_present) {
    clear_screen(console);
    sound(console, 850, 1);
    sound(console, 700, 1);
    locate(console, 9, 25, 1);
    print_line(console, "WHICH DISPLAY DO YOU WISH TO USE?");
    print_line(console, "");
    locate(console, std::nullopt, 25);
    print_line(console, "     C   Color Display (RGB)");
    locate(console, std::nullopt, 25);
    print_line(console, "     B   Color Display (B&W)");
    if (mono_present) {
        locate(console, std::nullopt, 25);
        print_line(console, "     M   Monochrome Display");
    }
    print_line(console, "");
    locate(console, std::nullopt, 25);
    print_text(console, "     My choice is ");
    for (;;) {
        const std::string key = wait_for_key(console);
        if (key == "C" || key == "c") {
            print_line(console, "C");
            return 'C';
        }
        if ((key == "M" || key == "m") && mono_present) {
            print_line(console, "M");
            return 'M';
        }
        if (key == "B" || key == "b" || key == "M" || key == "m") {
            print_line(console, "B");
            return 'B';
        }
        beep(console);
    }
}

// Makes the colour adapter the active display in 80 x 25 colour text.
void set_up_colour(Console& console, PanelixState& state) {
    set_initial_video_mode(console, 32);
    set_adapter(console, Adapter::colour);
    set_text_mode(console, true);
    locate(console, std::nullopt, std::nullopt, 0);
    set_cursor_shape(console, 5, 7);
    state.text_fg = 1;
    state.text_bg = 7;
    set_color(console, state.text_fg, state.text_bg);
    set_border(console, 4);
    clear_screen(console);
}

// Makes the monochrome adapter the active display.
void set_up_monochrome(Console& console, PanelixState& state) {
    clear_screen(console);
    set_initial_video_mode(console, 48);
    set_adapter(console, Adapter::monochrome);
    locate(console, std::nullopt, std::nullopt, 0);
    set_cursor_shape(console, 11, 13);
    state.text_fg = 7;
    state.text_bg = 0;
    set_color(console, state.text_fg, state.text_bg);
}

// Grey on black on the adapter as it is.
void set_up_black_and_white(Console& console, PanelixState& state) {
    clear_screen(console);
    locate(console, std::nullopt, std::nullopt, 0);
    set_cursor_shape(console, 5, 7);
    state.text_fg = 7;
    state.text_bg = 0;
    set_color(console, state.text_fg, state.text_bg);
}

// The seconds of the clock, the last two characters of the time.
std::string clock_seconds(Console& console) {
    return time_text(console).substr(6);
}

// Waits without reading keys until the clock's seconds change; sleeps a
// little between readings so that the wait costs next to no CPU.
void wait_next_second(Console& console) {
    const std::string seconds = clock_seconds(console);
    while (clock_seconds(console) == seconds)
        sleep_seconds(console, 0.01);
}

} // namespace

// Inside a tmux that holds Esc too long, says what that does to Esc and
// how to change it, and waits for a key; elsewhere shows nothing.
void warn_of_tmux_escape_time(Console& console) {
    const std::optional<int> escape_time_ms = tmux_escape_time_ms(console);
    if (!escape_time_too_long(escape_time_ms)) {
        return;
    }
    set_color(console, 7, 0);
    clear_screen(console);
    locate(console, 2, 1, 0);
    set_color(console, 15, 0);
    print_line(console, "tmux holds the Esc key for " + std::to_string(*escape_time_ms) +
                            " ms before it passes it on (its escape-time).");
    set_color(console, 7, 0);
    for (const char* line : {
             "",
             "Panelix places the field marker with Esc. An Esc followed within that time by",
             "another key arrives as one Alt key: Esc then X types nothing but a beep, and",
             "Esc then 9 is Alt-9, the same as F9, which erases the row.",
             "",
             "To have Esc passed on at once, put this line in ~/.tmux.conf:",
             "",
             "    set -sg escape-time 10",
             "",
             "It takes effect when tmux starts again, or at once after",
             "",
             "    tmux source-file ~/.tmux.conf",
             "",
             "Press any key to go on.",
         }) {
        print_line(console, line);
    }
    wait_for_key(console);
}

// Chooses the display as the adapters present allow.
void select_display(Console& console, PanelixState& state) {
    const bool mono_present = adapter_answers(console, mono_segment);
    const bool colour_present = adapter_answers(console, colour_segment);
    char choice = mono_present ? 'M' : 'B';
    if (colour_present)
        choice = ask_display(console, mono_present);
    state.display_choice = choice;
    if (choice == 'C')
        set_up_colour(console, state);
    else if (choice == 'M')
        set_up_monochrome(console, state);
    else
        set_up_black_and_white(console, state);
}

// Prints the banner and pauses.
void show_start_banner(Console& console, int pause_seconds) {
    clear_screen(console);
    for (const std::string& line : start_banner)
        print_line(console, line);
    show_screen(console);
    for (int second = 0; second < pause_seconds; ++second)
        wait_next_second(console);
}

// The painted screen blank and the generators' settings for the display.
void start_new_run_settings(PanelixState& state) {
    state.screen_lines.fill(std::string(work_cols, ' '));
    init_generator_settings(state.generator, state.display_choice);
}
