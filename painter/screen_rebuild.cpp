// The rebuild dialogue: the question at the menu name, the rebuild through
// the generators' import of the lines, the stored screen written, and the
// list of what was not placed, a screen of 20 lines at a time.
#include "painter/screen_rebuild.h"

#include <vector>

#include "generators/import_files.h"
#include "generators/screen_import.h"
#include "generators/stored_screen.h"
#include "screens/dialogs.h"

namespace {

constexpr int location_rebuild = 104;
constexpr int list_rows = 20; // rows 3-22

// The text from `from` on with a-z made A-Z, every other byte kept.
std::string capitals_from(std::string text, std::size_t from = 0) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
    }
    return text;
}

// The entries as lines of at most 79 characters, longer ones wrapped at a
// space with an indent.
std::vector<std::string> list_lines(const std::string& heading,
                                    const std::vector<ImportNote>& entries) {
    std::vector<std::string> lines;
    if (entries.empty())
        return lines;
    lines.push_back(heading);
    for (const ImportNote& entry : entries) {
        std::string text = "  line " + std::to_string(entry.line) + ": " + entry.text;
        while (text.size() > 79) {
            std::size_t cut = text.rfind(' ', 79);
            if (cut == std::string::npos || cut <= 6)
                cut = 79;
            lines.push_back(text.substr(0, cut));
            text = "      " + text.substr(text[cut] == ' ' ? cut + 1 : cut);
        }
        lines.push_back(text);
    }
    return lines;
}

// The list, page by page; each page waits for a key.
void show_list(Console& console, const std::string& title, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    do {
        clear_screen(console);
        locate(console, 1, 1, 0);
        print_glyphs(console, title);
        for (int row = 3; row < 3 + list_rows && at < lines.size(); ++row, ++at) {
            locate(console, row, 1);
            print_glyphs(console, lines[at]);
        }
        locate(console, 24, 1);
        print_text(console, at < lines.size() ? "Press any key for more."
                                              : "Press any key to paint the screen.");
        wait_for_key(console);
    } while (at < lines.size());
}

} // namespace

std::optional<std::pair<std::string, std::string>> rebuild_source(const std::string& path) {
    if (path.size() < 4)
        return std::nullopt;
    const std::string extension = capitals_from(path.substr(path.size() - 4));
    if (extension != ".FMT" && extension != ".PRG")
        return std::nullopt;
    return std::pair{path.substr(0, path.size() - 4), extension};
}

// The question comes only when the stored screen is missing and a format
// file or command file of the name is there.
bool offer_rebuild(Console& console, PanelixState& state) {
    const std::string& name = state.menu_name;
    if (file_exists(console, name + ".TXT"))
        return false;
    std::string source;
    for (const char* extension : {".FMT", ".PRG"}) {
        if (source.empty() && file_exists(console, name + extension))
            source = name + extension;
    }
    if (source.empty())
        return false;
    clear_screen(console);
    locate(console, 11, 10, 1);
    print_glyphs(console, "There is no " + name + ".TXT, but there is " + source + ".");
    locate(console, 13, 10);
    print_glyphs(console, "Rebuild the screen from " + source + " (Y/N)? ");
    const std::string key = wait_for_key(console);
    if (key != "Y" && key != "y") {
        print_line(console, "No.");
        return false;
    }
    print_line(console, "Yes.");
    rebuild_screen(console, state, source);
    return true;
}

// The rows of the rebuild become the painted screen and its stored file.
void rebuild_screen(Console& console, PanelixState& state, const std::string& path) {
    console.error_location = location_rebuild;
    const auto source = rebuild_source(path);
    if (!source)
        throw RunError(RunErrorNumber::bad_file_name, location_rebuild);
    const auto& [path_stem, extension] = *source;
    const std::optional<ImportInput> input = import_input(console, path_stem, extension);
    if (!input) {
        close_file(console, open_input(console, path)); // the failure's own error
        throw RunError(RunErrorNumber::device_io_error, location_rebuild);
    }
    const ImportedScreen screen = import_screen(*input);
    // The menu's name in capitals, as the name box makes it; its folder stays.
    const std::size_t slash = path_stem.rfind('/');
    const std::string stem = capitals_from(path_stem, slash == std::string::npos ? 0 : slash + 1);
    state.menu_name = stem;
    if (file_exists(console, stem + ".TXT")) {
        clear_screen(console);
        if (!ask_replace_files(console, text_colours(state))) {
            load_stored_screen(console, state, stem);
            return;
        }
    }
    state.screen_lines = screen.rows;
    state.generator.rebuilt = RebuiltAnswers{stem, screen.answers, screen.colours};
    save_stored_screen(console, state.menu_name, state.screen_lines);
    const std::string title = stem + ".TXT was rebuilt from " + path + ".";
    std::vector<std::string> lines = list_lines("Not placed:", screen.not_placed);
    const std::vector<std::string> notes = list_lines("Placed, with a choice made:", screen.notes);
    if (!lines.empty() && !notes.empty())
        lines.push_back("");
    lines.insert(lines.end(), notes.begin(), notes.end());
    if (!lines.empty())
        show_list(console, title, lines);
}
