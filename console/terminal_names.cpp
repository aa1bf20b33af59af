// The table of terminal families and the rules that read it.
#include "console/terminal_names.h"

#include <string_view>

namespace {

// A family of terminals by the name TERM gives them, and what they can do.
struct TerminalFamily {
    std::string_view name;
    bool colour; // a TERM holding the name shows colours
    bool mouse;  // a TERM starting with the name reports clicks
};

constexpr TerminalFamily families[] = {
    {"xterm", true, true},     {"screen", true, true},  {"tmux", true, true},
    {"rxvt", true, true},      {"kitty", true, true},   {"foot", true, true},
    {"alacritty", true, true}, {"wezterm", true, true}, {"vte", true, true},
    {"gnome", true, true},     {"konsole", true, true}, {"putty", true, true},
    {"contour", true, true},   {"ghostty", true, true}, {"st-", true, true},
    {"mintty", false, true},   {"color", true, false},  {"linux", true, false},
    {"ansi", true, false},     {"cygwin", true, false}, {"iterm", true, false},
};

// The names of terminals that cannot place the cursor.
constexpr std::string_view cannot_place_cursor[] = {
    "", "dumb", "unknown", "lpr", "printer", "glasstty", "tty33", "tty37", "tty43"};

} // namespace

// Looks the name up among those that cannot.
bool terminal_places_cursor(const char* term) {
    if (term == nullptr)
        return false;
    for (const std::string_view cannot : cannot_place_cursor) {
        if (term == cannot)
            return false;
    }
    return true;
}

// Refuses the dumb and monochrome names, then asks COLORTERM and the table.
bool terminal_has_colour(const char* term, const char* colorterm) {
    const std::string_view name = term ? term : "";
    if (name.empty() || name == "dumb" || name.find("mono") != std::string_view::npos ||
        name.ends_with("-m"))
        return false;
    if (colorterm && *colorterm)
        return true;
    for (const TerminalFamily& family : families) {
        if (family.colour && name.find(family.name) != std::string_view::npos)
            return true;
    }
    return false;
}

// Asks the table.
bool terminal_reports_mouse(const char* term) {
    const std::string_view name = term ? term : "";
    for (const TerminalFamily& family : families) {
        if (family.mouse && name.starts_with(family.name))
            return true;
    }
    return false;
}
