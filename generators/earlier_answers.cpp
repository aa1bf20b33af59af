// The answers of an earlier generation run, read by the rebuild of a screen
// from the same files: the field lines of the format file give each field's
// position, name and kind; the command file's STORE lines tell which fields
// were initialised, its SET COLOR lines the rows' colours and the FULL
// screen answer.
#include "generators/earlier_answers.h"

#include <optional>
#include <string>
#include <vector>

#include "generators/generate.h"
#include "generators/import_files.h"
#include "generators/screen_import.h"

namespace {

// The lines of a file that panelix wrote (its first line is the header of
// the file's own name); none when it is missing or is not ours.
std::optional<std::vector<std::string>> generated_lines(Console& console, const std::string& name) {
    std::optional<std::vector<std::string>> lines = read_text_lines(console, name);
    if (!lines || lines->empty() || !lines->front().starts_with("* ") ||
        !lines->front().ends_with(generated_by_panelix))
        return std::nullopt;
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
// there, tells which fields were initialised and the colours. Without our
// format file, the answers of the screen's rebuild, if it was rebuilt.
void read_earlier_answers(Console& console, PanelixState& state) {
    GeneratorState& generator = state.generator;
    generator.earlier_answers.clear();
    generator.earlier_colours = EarlierColours{};
    const std::optional<std::vector<std::string>> format =
        generated_lines(console, state.menu_name + ".FMT");
    if (!format) {
        if (generator.rebuilt && generator.rebuilt->menu_name == state.menu_name) {
            generator.earlier_answers = generator.rebuilt->answers;
            generator.earlier_colours = generator.rebuilt->colours;
        }
        return;
    }
    ImportInput input;
    input.lines = *format;
    if (std::optional<std::vector<std::string>> program =
            generated_lines(console, state.menu_name + ".PRG")) {
        input.program_lines = std::move(*program);
        input.program_read = true;
    }
    const ImportedScreen earlier = import_screen(input);
    generator.earlier_answers = earlier.answers;
    generator.earlier_colours = earlier.colours;
}
