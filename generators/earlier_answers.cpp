// The answers of an earlier generation run: the field lines of the format
// file give each field's position, name and kind; the STORE lines of the
// command file name the fields that were initialised.
#include "generators/earlier_answers.h"

#include <regex>
#include <string>
#include <vector>

#include "generators/fields.h"
#include "generators/generate.h"

namespace {

// A line longer than this is no generated line of ours.
constexpr std::size_t longest_line = 255;

// "@  4 , 7  GET CUSTNAME PICTURE ...": row, column - 1, kind, name.
const std::regex format_field_line(R"(@ +(\d+) , (\d+)  (SAY|GET) (\S+) PICTURE ".*)");
// "STORE "          " TO CUSTNAME".
const std::regex store_line(R"(STORE " +" TO (\S+))");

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
    std::smatch match;
    for (const std::string& line : generated_lines(console, state.menu_name + ".FMT")) {
        if (!std::regex_match(line, match, format_field_line) || !is_field_name(match[4]))
            continue;
        EarlierAnswer answer;
        answer.row = std::stoi(match[1]);
        answer.column = std::stoi(match[2]) + 1;
        answer.name = match[4];
        answer.display_only = match[3] == "SAY";
        answers.push_back(answer);
    }
    const std::vector<std::string> command_lines =
        generated_lines(console, state.menu_name + ".PRG");
    if (command_lines.empty())
        return;
    for (EarlierAnswer& answer : answers)
        answer.initialised = false;
    for (const std::string& line : command_lines) {
        if (!std::regex_match(line, match, store_line))
            continue;
        for (EarlierAnswer& answer : answers) {
            if (answer.name == match[1])
                answer.initialised = true;
        }
    }
}
