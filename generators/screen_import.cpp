// The rebuild of a screen: physical lines become statements (a line ending
// in ";" goes on in the next, "*" and NOTE lines and "&&" tails are
// comments), statements become tokens, and each @, SET COLOR and STORE
// statement is placed on the 23 rows or listed.
#include "generators/screen_import.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <set>

#include "code_page/box_glyphs.h"
#include "generators/fields.h"
#include "generators/generate.h"

namespace {

constexpr int default_width = 10;

// A statement: its text joined from its physical lines.
struct Statement {
    int line = 0;
    std::string text;
    std::vector<std::string> physical;
};

enum class TokenKind { word, number, text, symbol };

struct Token {
    TokenKind kind = TokenKind::symbol;
    std::string text; // a word in capitals, a number's digits, a text's contents
    std::string raw;  // a word as written
};

std::string upper(std::string text) {
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Whether a word is the keyword or its abbreviation of four letters or more.
bool is_keyword(const std::string& word, const std::string& keyword) {
    if (word.size() < std::min<std::size_t>(4, keyword.size()) || word.size() > keyword.size())
        return false;
    return keyword.compare(0, word.size(), word) == 0;
}

// Whether the character after an "&" starts a variable's name.
bool starts_name(const std::string& text, std::size_t at) {
    return at < text.size() &&
           (std::isalpha(static_cast<unsigned char>(text[at])) || text[at] == '_');
}

// The position of an "&&" comment or a lone "&" (a macro) outside the
// text delimiters " ' and [ ], or of "&" and a name inside them (dBASE
// expands those too), or npos.
std::size_t ampersand_at(const std::string& text, bool& is_macro) {
    char closing = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (closing != 0) {
            if (ch == closing) {
                closing = 0;
            } else if (ch == '&' && starts_name(text, i + 1)) {
                is_macro = true;
                return i;
            }
        } else if (ch == '"' || ch == '\'') {
            closing = ch;
        } else if (ch == '[') {
            closing = ']';
        } else if (ch == '&') {
            is_macro = i + 1 >= text.size() || text[i + 1] != '&';
            return i;
        }
    }
    return std::string::npos;
}

// The statements of the lines; comments and blank lines give none.
std::vector<Statement> statements_of(const std::vector<std::string>& lines) {
    std::vector<Statement> statements;
    Statement current;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        const std::string text = trimmed(line);
        if (current.physical.empty()) {
            const std::string head = upper(text.substr(0, 5));
            if (text.empty() || text[0] == '*' || head == "NOTE" || head.starts_with("NOTE "))
                continue;
            current.line = static_cast<int>(i) + 1;
        }
        current.physical.push_back(text);
        const bool goes_on = !text.empty() && text.back() == ';';
        current.text += goes_on ? text.substr(0, text.size() - 1) : text;
        if (!goes_on) {
            statements.push_back(current);
            current = Statement{};
        }
    }
    if (!current.physical.empty())
        statements.push_back(current);
    return statements;
}

// The tokens of a statement's text; none after an unclosed text.
std::optional<std::vector<Token>> tokens_of(const std::string& text) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == ' ' || ch == '\t') {
            ++i;
        } else if (ch == '"' || ch == '\'' || ch == '[') {
            const char closing = ch == '[' ? ']' : static_cast<char>(ch);
            const std::size_t end = text.find(closing, i + 1);
            if (end == std::string::npos)
                return std::nullopt;
            tokens.push_back({TokenKind::text, text.substr(i + 1, end - i - 1), ""});
            i = end + 1;
        } else if (std::isdigit(ch)) {
            std::size_t end = i;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
                ++end;
            tokens.push_back({TokenKind::number, text.substr(i, end - i), ""});
            i = end;
        } else if (std::isalpha(ch) || ch == '_') {
            std::size_t end = i;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                         text[end] == '_' || text.compare(end, 2, "->") == 0)) {
                end += text.compare(end, 2, "->") == 0 ? 2 : 1;
            }
            tokens.push_back(
                {TokenKind::word, upper(text.substr(i, end - i)), text.substr(i, end - i)});
            i = end;
        } else {
            tokens.push_back({TokenKind::symbol, std::string(1, static_cast<char>(ch)), ""});
            ++i;
        }
    }
    return tokens;
}

// A variable's name as written, without an alias ("M->NAME" is NAME).
std::string variable_name(const std::string& word) {
    const std::size_t arrow = word.rfind("->");
    return arrow == std::string::npos ? word : word.substr(arrow + 2);
}

// A number token as an int; none when it is too large.
std::optional<int> number_value(const Token& token) {
    int value = 0;
    const auto [end, error] =
        std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
    if (error != std::errc{} || end != token.text.data() + token.text.size())
        return std::nullopt;
    return value;
}

// Reads tokens one by one.
struct Cursor {
    const std::vector<Token>& tokens;
    std::size_t at = 0;
    bool done() const { return at >= tokens.size(); }
    const Token* peek() const { return done() ? nullptr : &tokens[at]; }
    bool symbol(const char* text) {
        if (done() || tokens[at].kind != TokenKind::symbol || tokens[at].text != text)
            return false;
        ++at;
        return true;
    }
    bool keyword(const char* text) {
        if (done() || tokens[at].kind != TokenKind::word || !is_keyword(tokens[at].text, text))
            return false;
        ++at;
        return true;
    }
};

// A coordinate: one number, not the start of an expression.
std::optional<int> coordinate(Cursor& cursor) {
    const Token* token = cursor.peek();
    if (token == nullptr || token->kind != TokenKind::number)
        return std::nullopt;
    ++cursor.at;
    const Token* next = cursor.peek();
    if (next != nullptr && next->kind == TokenKind::symbol && next->text != ",")
        return std::nullopt; // ROW()+1, 5*2 and the like
    return number_value(*token);
}

// Texts joined by "+": the whole expression, or none for anything else.
std::optional<std::string> text_expression(Cursor& cursor) {
    std::string text;
    const Token* token = cursor.peek();
    if (token == nullptr || token->kind != TokenKind::text)
        return std::nullopt;
    text = token->text;
    ++cursor.at;
    while (cursor.symbol("+")) {
        token = cursor.peek();
        if (token == nullptr || token->kind != TokenKind::text)
            return std::nullopt;
        text += token->text;
        ++cursor.at;
    }
    return text;
}

// A field the statements ask for, before it is placed.
struct WantedField {
    int line = 0;
    int row = 0;
    int column = 0; // 1-based column of its first character
    std::string name;
    std::optional<std::string> picture;
    bool display_only = false;
};

// What the STORE lines and assignments say of a variable.
struct StoredVariable {
    std::optional<int> width;
    bool blank = false; // spaces: the field is initialised
};

// The event of a statement that colours count on.
struct ColourEvent {
    enum Kind { set_colour, text_row, field_row, read } kind = text_row;
    int line = 0;
    int row = 0;
    std::string value; // of a set_colour
};

// The state of one rebuild.
struct Rebuild {
    ImportedScreen screen;
    std::vector<WantedField> fields;
    std::map<std::string, StoredVariable> stored;
    std::vector<ColourEvent> colour_events;
    bool colour_lines_seen = false;
    bool placed_any = false; // an @ statement came before

    void not_placed(int line, const std::string& text) {
        screen.not_placed.push_back({line, text});
    }

    // Writes text from a 1-based cell; what passes column 80 is listed.
    void put_text(int line, int row, int column, const std::string& text) {
        if (text.empty())
            return;
        std::string& cells = screen.rows[row - 1];
        const int room = std::max(0, 81 - column);
        cells.replace(column - 1, std::min<std::size_t>(text.size(), room),
                      text.substr(0, std::min<std::size_t>(text.size(), room)));
        if (static_cast<int>(text.size()) > room)
            not_placed(line, "text past column 80 is cut: \"" + text.substr(room) + "\"");
    }

    // Blanks the rectangle of 1-based cells.
    void clear_cells(int row1, int column1, int row2, int column2) {
        for (int row = row1; row <= row2; ++row) {
            for (int column = column1; column <= column2; ++column)
                screen.rows[row - 1][column - 1] = ' ';
        }
    }
};

// Whether a dBASE cell (row, column 0-79) lies on the painted rows.
bool on_screen(int row, int column) {
    return row >= 1 && row <= work_rows && column >= 0 && column < work_cols;
}

std::string cell_text(int row, int column) {
    return std::to_string(row) + "," + std::to_string(column);
}

// A frame of single or double line glyphs, or a line when the corners share
// a row or column.
void draw_frame(Rebuild& rebuild, int row1, int column1, int row2, int column2, bool double_line) {
    const char horizontal =
        static_cast<char>(double_line ? box::double_horizontal : box::single_horizontal);
    const char vertical =
        static_cast<char>(double_line ? box::double_vertical : box::single_vertical);
    auto& rows = rebuild.screen.rows;
    if (column1 != column2 || row1 == row2) {
        for (int column = column1; column <= column2; ++column) {
            rows[row1 - 1][column - 1] = horizontal;
            rows[row2 - 1][column - 1] = horizontal;
        }
    }
    if (row1 != row2) {
        for (int row = row1; row <= row2; ++row) {
            rows[row - 1][column1 - 1] = vertical;
            rows[row - 1][column2 - 1] = vertical;
        }
    }
    if (row1 == row2 || column1 == column2)
        return;
    rows[row1 - 1][column1 - 1] =
        static_cast<char>(double_line ? box::double_top_left : box::single_top_left);
    rows[row1 - 1][column2 - 1] =
        static_cast<char>(double_line ? box::double_top_right : box::single_top_right);
    rows[row2 - 1][column1 - 1] =
        static_cast<char>(double_line ? box::double_bottom_left : box::single_bottom_left);
    rows[row2 - 1][column2 - 1] =
        static_cast<char>(double_line ? box::double_bottom_right : box::single_bottom_right);
}

// The PICTURE or USING text of a field: when it is the statement's last
// clause, everything between its first quote and the last one, so that a
// template holding a quote comes back whole.
std::optional<std::string> picture_clause(const Statement& statement, Cursor& cursor) {
    if (!cursor.keyword("PICTURE") && !cursor.keyword("USING"))
        return std::nullopt;
    const Token* token = cursor.peek();
    if (token == nullptr || token->kind != TokenKind::text)
        return std::nullopt;
    ++cursor.at;
    const std::string& text = statement.text;
    if (cursor.done() && !text.empty() && text.back() == '"') {
        for (const char* keyword : {"PICTURE \"", "USING \""}) {
            const std::size_t at = upper(text).find(keyword);
            if (at != std::string::npos) {
                const std::size_t start = at + std::string(keyword).size();
                return text.substr(start, text.size() - 1 - start);
            }
        }
    }
    return token->text;
}

// A row of the screen as panelix writes it: two lines of 40 characters
// between quotes, copied as they stand (a painted quote included).
std::optional<std::string> panelix_row_text(const Statement& statement) {
    if (statement.physical.size() != 2)
        return std::nullopt;
    const std::string& first = statement.physical[0];
    const std::string& second = statement.physical[1];
    const std::size_t say = first.find(" SAY \"");
    if (say == std::string::npos || first.size() != say + 6 + 42 || !first.ends_with("\";") ||
        second.size() != 44 || !second.starts_with("+ \"") || !second.ends_with("\""))
        return std::nullopt;
    return first.substr(say + 6, 40) + second.substr(3, 40);
}

// The text of a statement to split into tokens: a row panelix wrote, and a
// PICTURE or USING text at the end of a line, are read as they stand by
// panelix_row_text and picture_clause, so that a painted quote in them
// does not end their text early; the tokens stand for them empty.
std::string lexable_text(const Statement& statement) {
    if (panelix_row_text(statement)) {
        const std::string& first = statement.physical[0];
        return first.substr(0, first.find(" SAY \"")) + " SAY \"\"";
    }
    const std::string& text = statement.text;
    if (text.empty() || text.back() != '"')
        return text;
    const std::string upper_text = upper(text);
    for (const char* keyword : {" PICTURE \"", " USING \""}) {
        const std::size_t at = upper_text.find(keyword);
        if (at != std::string::npos)
            return text.substr(0, at + std::string(keyword).size()) + "\"";
    }
    return text;
}

// The @ statement: its cell, then SAY, GET, TO, CLEAR or nothing.
void place_at(Rebuild& rebuild, const Statement& statement, const std::vector<Token>& tokens) {
    Cursor cursor{tokens, 1};
    const int line = statement.line;
    const std::optional<int> row = coordinate(cursor);
    const bool comma = cursor.symbol(",");
    const std::optional<int> column = comma ? coordinate(cursor) : std::nullopt;
    if (!row || !column) {
        rebuild.not_placed(line, "the row or column is no number: " + statement.text);
        return;
    }
    if (!on_screen(*row, *column)) {
        if (statement.text == wait_for_enter_line)
            return; // panelix's own wait for Enter on a screen without fields
        rebuild.not_placed(line, "the cell " + cell_text(*row, *column) +
                                     " is outside rows 1-23, columns 0-79: " + statement.text);
        return;
    }
    if (cursor.done()) {
        rebuild.clear_cells(*row, *column + 1, *row, work_cols);
        return;
    }
    if (cursor.keyword("CLEAR")) {
        int row2 = work_rows;
        int column2 = work_cols - 1;
        if (cursor.keyword("TO")) {
            const std::optional<int> r2 = coordinate(cursor);
            const bool comma2 = cursor.symbol(",");
            const std::optional<int> c2 = comma2 ? coordinate(cursor) : std::nullopt;
            if (!r2 || !c2 || !on_screen(*r2, *c2) || !cursor.done()) {
                rebuild.not_placed(line, "the corner is no cell of rows 1-23: " + statement.text);
                return;
            }
            row2 = *r2;
            column2 = *c2;
        }
        rebuild.clear_cells(std::min(*row, row2), std::min(*column, column2) + 1,
                            std::max(*row, row2), std::max(*column, column2) + 1);
        return;
    }
    if (cursor.keyword("TO")) {
        const std::optional<int> r2 = coordinate(cursor);
        const bool comma2 = cursor.symbol(",");
        const std::optional<int> c2 = comma2 ? coordinate(cursor) : std::nullopt;
        const bool double_line = cursor.keyword("DOUBLE");
        if (!r2 || !c2 || !on_screen(*r2, *c2) || !cursor.done()) {
            rebuild.not_placed(line, "the frame is not within rows 1-23: " + statement.text);
            return;
        }
        draw_frame(rebuild, std::min(*row, *r2), std::min(*column, *c2) + 1, std::max(*row, *r2),
                   std::max(*column, *c2) + 1, double_line);
        rebuild.colour_events.push_back({ColourEvent::text_row, line, *row, ""});
        return;
    }
    int field_column = *column + 1; // where a GET's first character goes
    bool placed_something = false;
    if (cursor.keyword("SAY")) {
        const std::optional<std::string> row_text = panelix_row_text(statement);
        const Token* token = cursor.peek();
        if (row_text) {
            rebuild.put_text(line, *row, *column + 1, *row_text);
            rebuild.colour_events.push_back({ColourEvent::text_row, line, *row, ""});
            return;
        }
        if (token != nullptr && token->kind == TokenKind::word && !is_keyword(token->text, "GET")) {
            ++cursor.at;
            const Token* after = cursor.peek();
            if (after != nullptr && after->kind == TokenKind::symbol) {
                rebuild.not_placed(line, "an expression is shown: " + statement.text);
                return;
            }
            WantedField field;
            field.line = line;
            field.row = *row;
            field.column = *column + 1;
            field.name = variable_name(token->raw);
            field.display_only = true;
            field.picture = picture_clause(statement, cursor);
            if (!cursor.done()) {
                rebuild.not_placed(line, "an @ command of another form: " + statement.text);
                return;
            }
            rebuild.fields.push_back(field);
            rebuild.colour_events.push_back({ColourEvent::field_row, line, *row, ""});
            return;
        }
        const std::optional<std::string> text = text_expression(cursor);
        if (!text) {
            rebuild.not_placed(line, "an expression is shown: " + statement.text);
            return;
        }
        if (cursor.keyword("PICTURE") || cursor.keyword("USING")) {
            rebuild.not_placed(line, "a text with a PICTURE: " + statement.text);
            return;
        }
        rebuild.put_text(line, *row, *column + 1, *text);
        rebuild.colour_events.push_back({ColourEvent::text_row, line, *row, ""});
        field_column = *column + 1 + static_cast<int>(text->size()) + 1;
        placed_something = true;
    }
    if (cursor.keyword("GET")) {
        const Token* token = cursor.peek();
        if (token == nullptr || token->kind != TokenKind::word) {
            rebuild.not_placed(line, "GET takes no variable: " + statement.text);
            return;
        }
        ++cursor.at;
        WantedField field;
        field.line = line;
        field.row = *row;
        field.column = field_column;
        field.name = variable_name(token->raw);
        while (!cursor.done() && !field.picture) {
            field.picture = picture_clause(statement, cursor);
            if (!field.picture && !cursor.done())
                ++cursor.at; // RANGE, VALID and the like shape no cell
        }
        rebuild.fields.push_back(field);
        rebuild.colour_events.push_back(
            {placed_something ? ColourEvent::text_row : ColourEvent::field_row, line, *row, ""});
        return;
    }
    if (!placed_something)
        rebuild.not_placed(line, "an @ command of another form: " + statement.text);
    else if (!cursor.done())
        rebuild.screen.notes.push_back(
            {line, "the text is placed, the rest of the line is not read: " + statement.text});
}

// STORE value TO names, and name = value: widths and initialisation.
void note_stored(Rebuild& rebuild, const std::vector<Token>& tokens) {
    Cursor cursor{tokens, 0};
    std::vector<std::string> names;
    std::size_t value_at = 0;
    std::size_t value_end = 0;
    if (cursor.keyword("STORE")) {
        value_at = cursor.at;
        while (!cursor.done() && !cursor.keyword("TO"))
            ++cursor.at;
        value_end = cursor.at - 1;
        while (!cursor.done()) {
            const Token* token = cursor.peek();
            if (token->kind == TokenKind::word)
                names.push_back(variable_name(token->text));
            ++cursor.at;
        }
    } else if (tokens.size() >= 3 && tokens[0].kind == TokenKind::word &&
               tokens[1].kind == TokenKind::symbol && tokens[1].text == "=") {
        names.push_back(variable_name(tokens[0].text));
        value_at = 2;
        value_end = tokens.size();
    } else {
        return;
    }
    StoredVariable stored;
    const std::vector<Token> value(tokens.begin() + static_cast<long>(value_at),
                                   tokens.begin() + static_cast<long>(value_end));
    if (value.size() == 1 && value[0].kind == TokenKind::text) {
        stored.width = static_cast<int>(value[0].text.size());
        stored.blank = value[0].text.find_first_not_of(' ') == std::string::npos;
    } else if (value.size() == 4 && value[0].kind == TokenKind::word &&
               is_keyword(value[0].text, "SPACE") && value[1].text == "(" &&
               value[2].kind == TokenKind::number && value[3].text == ")") {
        stored.width = number_value(value[2]);
        stored.blank = true;
    }
    for (const std::string& name : names)
        rebuild.stored[name] = stored;
}

// The commands that show nothing and need no place.
bool shows_nothing(const std::vector<Token>& tokens) {
    if (tokens.empty() || tokens[0].kind != TokenKind::word)
        return false;
    const std::string& word = tokens[0].text;
    for (const char* keyword : {"SET", "ERASE", "CLEAR", "READ", "RETURN", "STORE", "PUBLIC",
                                "PRIVATE", "PARAMETERS", "RELEASE"}) {
        if (is_keyword(word, keyword))
            return true;
    }
    return tokens.size() >= 2 && tokens[1].kind == TokenKind::symbol && tokens[1].text == "=";
}

// One statement of the file rebuilt from.
void place_statement(Rebuild& rebuild, const Statement& statement) {
    bool is_macro = false;
    std::string text = statement.text;
    // A row as panelix writes it is the painted text, an "&" included.
    const std::size_t ampersand =
        panelix_row_text(statement) ? std::string::npos : ampersand_at(text, is_macro);
    if (ampersand != std::string::npos && is_macro) {
        rebuild.not_placed(statement.line, "a macro (&) decides what is shown: " + statement.text);
        return;
    }
    Statement plain = statement;
    if (ampersand != std::string::npos) {
        plain.text = trimmed(text.substr(0, ampersand));
        if (!plain.physical.empty())
            plain.physical.back() =
                trimmed(plain.physical.back().substr(0, plain.physical.back().find("&&")));
    }
    const std::optional<std::vector<Token>> tokens = tokens_of(lexable_text(plain));
    if (!tokens) {
        rebuild.not_placed(statement.line, "a text is not closed: " + statement.text);
        return;
    }
    if (tokens->empty())
        return;
    const Token& first = tokens->front();
    if (first.kind == TokenKind::symbol && first.text == "@") {
        place_at(rebuild, plain, *tokens);
        rebuild.placed_any = true;
        return;
    }
    if (first.kind == TokenKind::word && is_keyword(first.text, "SET") && tokens->size() >= 3 &&
        is_keyword((*tokens)[1].text, "COLOR") && is_keyword((*tokens)[2].text, "TO")) {
        const std::string upper_text = upper(plain.text);
        const std::size_t to = upper_text.find(" TO");
        std::string value = trimmed(plain.text.substr(to + 3));
        value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
        if (!value.empty()) {
            rebuild.colour_events.push_back({ColourEvent::set_colour, statement.line, 0, value});
            rebuild.colour_lines_seen = true;
        }
        return;
    }
    if (first.kind == TokenKind::word && is_keyword(first.text, "READ")) {
        rebuild.colour_events.push_back({ColourEvent::read, statement.line, 0, ""});
        return;
    }
    const bool clears_screen =
        tokens->size() == 1 && (is_keyword(first.text, "ERASE") || is_keyword(first.text, "CLEAR"));
    if (clears_screen && rebuild.placed_any)
        rebuild.screen.notes.push_back(
            {statement.line,
             "the screen is cleared here: what follows is placed over what came before"});
    if (shows_nothing(*tokens))
        return;
    rebuild.not_placed(statement.line, "a command that places nothing: " + statement.text);
}

// Fields in the order of their statements; each must come back from the
// rows as the generation run finds fields, or it is listed and blanked.
void place_fields(Rebuild& rebuild, const std::map<std::string, int>& data_file_widths,
                  bool program_read) {
    struct Placed {
        const WantedField* wanted;
        int width;
        std::string template_text;
    };
    std::vector<Placed> placed;
    for (const WantedField& field : rebuild.fields) {
        std::optional<int> width;
        std::string template_text;
        if (field.picture && !field.picture->empty() && field.picture->front() != '@' &&
            field.picture->find(' ') == std::string::npos &&
            field.picture->find(field_marker) == std::string::npos) {
            template_text = *field.picture;
            width = static_cast<int>(template_text.size());
        } else if (const auto data = data_file_widths.find(upper(field.name));
                   data != data_file_widths.end()) {
            width = data->second;
        } else if (const auto stored = rebuild.stored.find(upper(field.name));
                   stored != rebuild.stored.end() && stored->second.width &&
                   *stored->second.width > 0) {
            width = *stored->second.width;
        } else {
            width = default_width;
            rebuild.screen.notes.push_back(
                {field.line, "the field " + field.name +
                                 " has no width in a PICTURE, the data file or a STORE line: "
                                 "10 is taken"});
        }
        if (template_text.empty())
            template_text = std::string(static_cast<std::size_t>(*width), 'X');
        if (field.column < 2 || field.column + *width - 1 > work_cols - 1) {
            rebuild.not_placed(field.line, "the field " + field.name + " of width " +
                                               std::to_string(*width) +
                                               " has no room for its marker and the space after "
                                               "it in row " +
                                               std::to_string(field.row));
            continue;
        }
        std::string& cells = rebuild.screen.rows[field.row - 1];
        cells[field.column - 2] = field_marker;
        cells.replace(field.column - 1, template_text.size(), template_text);
        placed.push_back({&field, *width, template_text});
    }
    PanelixState scan;
    scan.screen_lines = rebuild.screen.rows;
    detect_fields(scan);
    for (const Placed& field : placed) {
        const WantedField& wanted = *field.wanted;
        const auto found =
            std::find_if(scan.generator.field_table.begin(), scan.generator.field_table.end(),
                         [&](const FieldEntry& entry) {
                             return entry.row == wanted.row && entry.column == wanted.column &&
                                    entry.template_text == field.template_text;
                         });
        if (found == scan.generator.field_table.end()) {
            rebuild.not_placed(wanted.line, "the field " + wanted.name + " at " +
                                                cell_text(wanted.row, wanted.column - 1) +
                                                " touches other text or fields");
            std::string& cells = rebuild.screen.rows[wanted.row - 1];
            cells.replace(wanted.column - 2, field.template_text.size() + 1,
                          field.template_text.size() + 1, ' ');
            continue;
        }
        if (!is_field_name(wanted.name)) {
            rebuild.screen.notes.push_back(
                {wanted.line, "the variable " + wanted.name +
                                  " is no field name of up to 10 letters, digits and _: "
                                  "the dialogue offers the usual name"});
            continue;
        }
        EarlierAnswer answer;
        answer.row = wanted.row;
        answer.column = wanted.column;
        answer.name = wanted.name;
        answer.display_only = wanted.display_only;
        if (program_read) {
            const auto stored = rebuild.stored.find(upper(wanted.name));
            answer.initialised = stored != rebuild.stored.end() && stored->second.blank;
        }
        rebuild.screen.answers.push_back(answer);
    }
}

// "g,s" of numbers as a row's GET and SAY colours; none for other forms.
std::optional<RowColours> colour_numbers_of(const std::string& value) {
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos || value.find(',', comma + 1) != std::string::npos)
        return std::nullopt;
    RowColours colours{value.substr(0, comma), value.substr(comma + 1)};
    const auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 3 &&
               text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(colours.get) || !digits(colours.say))
        return std::nullopt;
    return colours;
}

// Colour marks from the SET COLOR lines: one directly before a field's line
// marks the field's row; the others before a row's lines belong, in order,
// to the rows between that row and the last one shown that are marked by
// their fields and show no text, then to the row itself; one left over, or
// one for a row that has nothing to show, is listed. After READ, "SET
// COLOR TO 112,7" is the FULL screen answer.
void place_colours(Rebuild& rebuild, const std::vector<ColourEvent>& events) {
    std::array<std::optional<std::string>, work_rows> marks{};
    std::array<int, work_rows> mark_lines{};
    std::set<int> text_rows;
    for (const ColourEvent& event : events) {
        if (event.kind == ColourEvent::text_row)
            text_rows.insert(event.row);
    }
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        const ColourEvent& event = events[i];
        const ColourEvent& next = events[i + 1];
        if (event.kind == ColourEvent::set_colour && next.kind == ColourEvent::field_row &&
            !marks[next.row - 1]) {
            marks[next.row - 1] = event.value;
            mark_lines[next.row - 1] = event.line;
        }
    }
    bool after_read = false;
    std::vector<const ColourEvent*> pending;
    int last_row = 0;
    const auto settle = [&](int up_to_row, const ColourEvent* row_event) {
        std::size_t taken = 0;
        for (int row = last_row + 1; row < up_to_row && taken < pending.size(); ++row) {
            if (marks[row - 1] && text_rows.count(row) == 0)
                ++taken;
        }
        if (taken < pending.size() && row_event != nullptr) {
            if (!marks[row_event->row - 1]) {
                marks[row_event->row - 1] = pending[taken]->value;
                mark_lines[row_event->row - 1] = pending[taken]->line;
            }
            ++taken;
        }
        for (; taken < pending.size(); ++taken)
            rebuild.not_placed(pending[taken]->line, "SET COLOR TO " + pending[taken]->value +
                                                         " stands before no row's lines");
        pending.clear();
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ColourEvent& event = events[i];
        switch (event.kind) {
        case ColourEvent::set_colour:
            if (after_read) {
                if (event.value == "112,7")
                    rebuild.screen.colours.full_screen = true;
                else
                    rebuild.not_placed(event.line,
                                       "SET COLOR TO " + event.value + " stands after READ");
            } else if (i + 1 >= events.size() || events[i + 1].kind != ColourEvent::field_row) {
                pending.push_back(&event);
            }
            break;
        case ColourEvent::text_row:
            if (!pending.empty())
                settle(event.row, &event);
            last_row = std::max(last_row, event.row);
            break;
        case ColourEvent::field_row:
            if (!pending.empty())
                settle(work_rows + 1, nullptr);
            break;
        case ColourEvent::read:
            if (!pending.empty())
                settle(work_rows + 1, nullptr);
            after_read = true;
            break;
        }
    }
    if (!pending.empty())
        settle(work_rows + 1, nullptr);
    bool any = false;
    for (int row = 1; row <= work_rows; ++row) {
        if (!marks[row - 1])
            continue;
        std::string& cells = rebuild.screen.rows[row - 1];
        if (cells[0] != ' ') {
            rebuild.not_placed(mark_lines[row - 1],
                               "the colours of row " + std::to_string(row) +
                                   ": column 1 holds text, so no ~ can mark the row");
            continue;
        }
        cells[0] = '~';
        any = true;
        rebuild.screen.colours.rows[row - 1] = colour_numbers_of(*marks[row - 1]);
        if (!rebuild.screen.colours.rows[row - 1])
            rebuild.screen.notes.push_back(
                {mark_lines[row - 1], "the colours " + *marks[row - 1] + " of row " +
                                          std::to_string(row) +
                                          " are no colour numbers: the dialogue offers its "
                                          "defaults"});
    }
    if (any && !rebuild.screen.colours.full_screen)
        rebuild.screen.colours.full_screen = false;
    if (!any)
        rebuild.screen.colours.full_screen.reset();
}

} // namespace

// Statements in order: widths first (they may follow the fields), then the
// cells, the fields and the colour marks.
ImportedScreen import_screen(const ImportInput& input) {
    Rebuild rebuild;
    rebuild.screen.rows.fill(std::string(work_cols, ' '));
    const std::vector<Statement> statements = statements_of(input.lines);
    const std::vector<Statement> program = statements_of(input.program_lines);
    for (const std::vector<Statement>* list : {&program, &statements}) {
        for (const Statement& statement : *list) {
            if (const std::optional<std::vector<Token>> tokens = tokens_of(statement.text))
                note_stored(rebuild, *tokens);
        }
    }
    for (const Statement& statement : statements)
        place_statement(rebuild, statement);
    place_fields(rebuild, input.data_file_widths, input.program_read);
    std::vector<ColourEvent> events = rebuild.colour_events;
    if (!rebuild.colour_lines_seen && !program.empty()) {
        // The colours stand in the command file beside the format file.
        Rebuild beside;
        beside.screen.rows.fill(std::string(work_cols, ' '));
        for (const Statement& statement : program)
            place_statement(beside, statement);
        events = beside.colour_events;
    }
    place_colours(rebuild, events);
    const auto by_line = [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; };
    std::stable_sort(rebuild.screen.not_placed.begin(), rebuild.screen.not_placed.end(), by_line);
    std::stable_sort(rebuild.screen.notes.begin(), rebuild.screen.notes.end(), by_line);
    return rebuild.screen;
}
