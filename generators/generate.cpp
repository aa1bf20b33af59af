// The generation run: turns the painted screen into the stored screen file,
// the dBASE command file and format file, with the field and colour
// dialogues in between, and offers the matching data file.
#include "generators/generate.h"

#include <string>

#include "generators/data_file.h"
#include "generators/earlier_answers.h"
#include "generators/fields.h"
#include "generators/stored_screen.h"
#include "screens/dialogs.h"

namespace {

// Places of the generation run reported by the error trap.
constexpr int location_existence_test = 201;
constexpr int location_stored_screen = 202;
constexpr int location_create_command_file = 203;
constexpr int location_create_format_file = 204;
constexpr int location_header_lines = 205;
constexpr int location_field_dialogue = 206;
constexpr int location_colour_dialogue = 207;
constexpr int location_say_lines = 208;
constexpr int location_field_lines = 209;
constexpr int location_closing_lines = 210;
constexpr int location_close_files = 211;

// The two open files of the run.
struct OutputFiles {
    int command = 0;
    int format = 0;
};

// The row as two SAY halves of 40 characters joined by ";" and "+".
void write_row_lines(Console& console, const OutputFiles& files, int row, const std::string& line) {
    const std::string first =
        "@ " + number_field(console, row) + ",0 SAY \"" + line.substr(0, 40) + "\";";
    const std::string second = "+ \"" + line.substr(40, 40) + "\"";
    for (int file : {files.command, files.format}) {
        write_line(console, file, first);
        write_line(console, file, second);
    }
}

// Step by step through the rows: colour dialogues and SAY lines.
void write_screen_rows(Console& console, PanelixState& state, const OutputFiles& files) {
    GeneratorState& generator = state.generator;
    const std::string blank_row(work_cols, ' ');
    for (int row = 1; row <= work_rows; ++row) {
        if (generator.colour_marks[row - 1]) {
            console.error_location = location_colour_dialogue;
            run_colour_dialogue(console, state, row, files.command);
        }
        const std::string& line = state.screen_lines[row - 1];
        if (line == blank_row && generator.full_screen_mode != 1)
            continue;
        console.error_location = location_say_lines;
        write_row_lines(console, files, row, line);
    }
}

// A field line up to its name: "@ ", row, ",", column - 1, kind and name.
std::string field_line_start(const Console& console, const FieldEntry& field) {
    return "@ " + number_field(console, field.row) + "," + number_field(console, field.column - 1) +
           " " + field.say_get + " " + field.name;
}

// The field lines; the first field of a colour-marked row brings back the
// row's colours.
void write_field_lines(Console& console, PanelixState& state, const OutputFiles& files) {
    GeneratorState& generator = state.generator;
    console.error_location = location_field_lines;
    for (const FieldEntry& field : generator.field_table) {
        if (generator.colour_marks[field.row - 1]) {
            write_line(console, files.command, set_color_line(generator, field.row));
            generator.colour_marks[field.row - 1] = false;
        }
        const std::string picture = "\"" + field.template_text + "\"";
        const char* command_clause = field.say_get == "SAY" ? " USING " : " PICTURE ";
        write_line(console, files.command,
                   field_line_start(console, field) + command_clause + picture);
        write_line(console, files.format, field_line_start(console, field) + " PICTURE " + picture);
    }
}

// Writes the command and format files, running the dialogues on the way.
void write_program_files(Console& console, PanelixState& state) {
    GeneratorState& generator = state.generator;
    const std::string command_name = state.menu_name + ".PRG";
    const std::string format_name = state.menu_name + ".FMT";
    OutputFiles files;
    console.error_location = location_create_command_file;
    files.command = open_output(console, command_name);
    console.error_location = location_create_format_file;
    files.format = open_output(console, format_name);

    console.error_location = location_header_lines;
    write_line(console, files.command, "* " + command_name + generated_by_panelix);
    write_line(console, files.format, "* " + format_name + generated_by_panelix);
    for (const char* line :
         {"SET TALK OFF", "SET FORMAT TO SCREEN", "ERASE", "SET BELL OFF", "SET COLON OFF"})
        write_line(console, files.command, line);

    console.error_location = location_field_dialogue;
    detect_fields(state);
    run_field_dialogue(console, state, files.command);
    clear_field_areas(state);
    mark_colour_rows(state);
    ask_full_screen(console, state);

    write_screen_rows(console, state, files);
    if (!generator.field_table.empty()) {
        write_field_lines(console, state, files);
    } else {
        console.error_location = location_field_lines;
        write_line(console, files.command, "STORE \" \" TO Choice");
        write_line(console, files.command, wait_for_enter_line);
    }
    console.error_location = location_closing_lines;
    write_line(console, files.command, "READ");
    if (generator.full_screen_mode == 1)
        write_line(console, files.command, "SET COLOR TO 112,7");
    write_line(console, files.command, "RETURN");

    console.error_location = location_close_files;
    close_file(console, files.command);
    close_file(console, files.format);
}

// "Do you wish to generate a dBASE II or III data file"; writes the file
// chosen with 2 or 3.
void offer_data_file(Console& console, PanelixState& state) {
    clear_screen(console);
    locate(console, 12, 5, 1);
    print_text(console, "Do you wish to generate a dBASE II or III data file to match menu?  ");
    const std::string answer = wait_for_key(console);
    if (answer != "y" && answer != "Y")
        return;
    print_line(console, "Yes.");
    locate(console, 14, 5);
    print_text(console, "Enter 2 or 3 to specify dBASE II or dBASE III format:  ");
    std::string format = wait_for_key(console);
    while (format != "2" && format != "3") {
        beep(console);
        format = wait_for_key(console);
    }
    print_line(console, format);
    locate(console, 16, 5, 0);
    print_line(console, "One moment please. . . .");
    if (format == "2")
        write_dbase2_file(console, state);
    else
        write_dbase3_file(console, state);
}

} // namespace

// The whole run: existence test, stored screen, command and format files,
// then the data file question when the screen has fields.
GenerationEnd generate_files(Console& console, PanelixState& state) {
    clear_screen(console);
    show_generator_banner(console);
    console.error_location = location_existence_test;
    if (file_exists(console, state.menu_name + ".TXT") ||
        file_exists(console, state.menu_name + ".PRG")) {
        if (!ask_replace_files(console, text_colours(state)))
            return GenerationEnd::reenter;
    }
    read_earlier_answers(console, state);
    console.error_location = location_stored_screen;
    save_stored_screen(console, state.menu_name, state.screen_lines);
    write_program_files(console, state);
    if (state.generator.field_table.empty()) {
        clear_screen(console);
        return GenerationEnd::normal;
    }
    offer_data_file(console, state);
    return GenerationEnd::normal;
}
