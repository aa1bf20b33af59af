// The answers of an earlier generation run: the field lines of the format
// file give each field's position, name and kind; the STORE lines of the
// command file name the fields that were initialised.
#include "generators/earlier_answers.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generators/fields.h"
#include "generators/generate.h"

namespace {

// A line longer than this is no generated line of ours.
constexpr std::size_t longest_line = 255;

// Takes text off the front of rest when rest starts with it.
bool take(std::string_view& rest, std::string_view text) {
    if (!rest.starts_with(text))
        return false;
    rest.remove_prefix(text.size());
    return true;
}

// Takes the spaces off the front of rest; false when there are none.
bool take_spaces(std::string_view& rest) {
    const std::size_t count = std::min(rest.find_first_not_of(' '), rest.size());
    rest.remove_prefix(count);
    return count > 0;
}

// Takes the digits off the front of rest as a number; false when there are
// none or the number is too large for an int.
bool take_number(std::string_view& rest, int& number) {
    const std::size_t count = std::min(rest.find_first_not_of("0123456789"), rest.size());
    if (count == 0 || std::from_chars(rest.data(), rest.data() + count, number).ec != std::errc{})
        return false;
    rest.remove_prefix(count);
    return true;
}

// The answer a field line of the format file gives, "@  4 , 7  GET CUSTNAME
// PICTURE ..." being row, column - 1, kind and name; none for other lines.
std::optional<EarlierAnswer> format_field_answer(std::string_view line) {
    EarlierAnswer answer;
    int column = 0;
    if (!take(line, "@") || !take_spaces(line) || !take_number(line, answer.row) ||
        !take(line, " , ") || !take_number(line, column) || !take(line, "  "))
        return std::nullopt;
    answer.column = column + 1;
    answer.display_only = take(line, "SAY ");
    if (!answer.display_only && !take(line, "GET "))
        return std::nullopt;
    answer.name = line.substr(0, line.find(' '));
    line.remove_prefix(answer.name.size());
    if (!is_field_name(answer.name) || !take(line, " PICTURE \"") ||
        line.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    return answer;
}

// The name a line "STORE "          " TO CUSTNAME" of the command file
// initialises; "" for other lines. Whatever follows "TO" is the name.
std::string_view stored_name(std::string_view line) {
    if (!take(line, "STORE \"") || !take_spaces(line) || !take(line, "\" TO "))
        return {};
    return line;
}

// The lines of a file that panelix wrote (its first line is the header of
// the file's own name); none when it is missing or is not ours.
std::vector<std::string> generated_lines(Console& console, const std::string& name) {
    std::vector<std::string> lines;
    int file = 0;
    try {
        file = open_input(console, name);
        while (!at_end(console, file))
            lines.push_back(read_line(console, file, longest_line + 1));
        close_file(console, file);
    } catch (const RunError&) {
        if (file != 0 && console.files.by_number.count(file) != 0)
            close_file(console, file);
        return {};
    }
    if (lines.empty() || !lines.front().starts_with("* ") ||
        !lines.front().ends_with(generated_by_panelix))
        return {};
    return lines;
}

} // namespace

// The answers of the field whose first character stood at row and column.
const EarlierAnswer* earlier_answer_at(const GeneratorState& generator, int row, int column) {
    for (const EarlierAnswer& answer : generator.earlier_answers) {
        if (answer.row == row && answer.column == column)
            return &answer;
    }
    return nullptr;
}

// The format file alone gives names and kinds; the command file, when it is
// there, tells which fields were initialised.
void read_earlier_answers(Console& console, PanelixState& state) {
    std::vector<EarlierAnswer>& answers = state.generator.earlier_answers;
    answers.clear();
    for (const std::string& line : generated_lines(console, state.menu_name + ".FMT")) {
        if (const std::optional<EarlierAnswer> answer = format_field_answer(line))
            answers.push_back(*answer);
    }
    const std::vector<std::string> command_lines =
        generated_lines(console, state.menu_name + ".PRG");
    if (command_lines.empty())
        return;
    for (EarlierAnswer& answer : answers)
        answer.initialised = false;
    for (const std::string& line : command_lines) {
        const std::string_view name = stored_name(line);
        for (EarlierAnswer& answer : answers) {
            if (answer.name == name)
                answer.initialised = true;
        }
    }
}
