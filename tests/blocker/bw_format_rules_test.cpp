// The formatter's indentation rules as a table of programs and the text
// each formats to, and its properties over every fixture program: the
// formatted text reads as the same statements with the same blocks, keeps
// its line ends and every line's bytes but its indentation, and formats to
// itself.
#include "blocker/check_pass.h"
#include "blocker/dialects.h"
#include "blocker/formatter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RuleCase {
    std::string name;
    Dialect dialect;
    std::string source;
    std::string formatted;
    FormatOptions options = {};
};

void PrintTo(const RuleCase& rule, std::ostream* out) {
    *out << rule.name;
}

std::vector<RuleCase> rule_cases() {
    return {
        {"nested_blocks", Dialect::dbase3,
         "DO WHILE .T.\n"
         "IF A\n"
         "        STORE 1 TO X\n"
         "  ELSE\n"
         "DO CASE\n"
         "CASE X = 1\n"
         "? 'one'\n"
         "OTHERWISE\n"
         "EXIT\n"
         "ENDCASE\n"
         "ENDIF\n"
         "ENDDO\n",
         "DO WHILE .T.\n"
         "   IF A\n"
         "      STORE 1 TO X\n"
         "   ELSE\n"
         "      DO CASE\n"
         "      CASE X = 1\n"
         "         ? 'one'\n"
         "      OTHERWISE\n"
         "         EXIT\n"
         "      ENDCASE\n"
         "   ENDIF\n"
         "ENDDO\n"},
        {"routines", Dialect::dbase3,
         "   SET TALK OFF\n"
         "   DO P\n"
         "PROCEDURE P\n"
         "IF A\n"
         "X = 1\n"
         "ENDIF\n"
         "RETURN\n"
         "   PROCEDURE Q\n"
         "RETURN\n",
         "SET TALK OFF\n"
         "DO P\n"
         "PROCEDURE P\n"
         "   IF A\n"
         "      X = 1\n"
         "   ENDIF\n"
         "   RETURN\n"
         "PROCEDURE Q\n"
         "   RETURN\n"},
        {"harbour_class_and_its_methods", Dialect::harbour,
         "CREATE CLASS Account\n"
         "VAR nBalance INIT 0\n"
         "      METHOD Deposit( n )\n"
         "   ENDCLASS\n"
         "   METHOD Deposit( n ) CLASS Account\n"
         "IF n > 0\n"
         "::nBalance += n\n"
         "ENDIF\n"
         "RETURN Self\n",
         "CREATE CLASS Account\n"
         "   VAR nBalance INIT 0\n"
         "   METHOD Deposit( n )\n"
         "ENDCLASS\n"
         "METHOD Deposit( n ) CLASS Account\n"
         "   IF n > 0\n"
         "      ::nBalance += n\n"
         "   ENDIF\n"
         "   RETURN Self\n"},
        {"vfp_class_with_its_methods_inside", Dialect::vfp,
         "DEFINE CLASS Foo AS Custom\n"
         "nCount = 0\n"
         "ADD OBJECT oTimer AS Timer\n"
         "PROCEDURE Init\n"
         "TRY\n"
         "? 1\n"
         "CATCH\n"
         "ENDTRY\n"
         "ENDPROC\n"
         "      PROCEDURE Destroy\n"
         "RETURN\n"
         "   ENDDEFINE\n"
         "PROCEDURE Main\n"
         "RETURN\n"
         "   ENDPROC\n",
         "DEFINE CLASS Foo AS Custom\n"
         "   nCount = 0\n"
         "   ADD OBJECT oTimer AS Timer\n"
         "   PROCEDURE Init\n"
         "      TRY\n"
         "         ? 1\n"
         "      CATCH\n"
         "      ENDTRY\n"
         "   ENDPROC\n"
         "   PROCEDURE Destroy\n"
         "      RETURN\n"
         "ENDDEFINE\n"
         "PROCEDURE Main\n"
         "   RETURN\n"
         "ENDPROC\n"},
        {"continued_lines_move_with_their_first", Dialect::dbase3,
         "IF A\n"
         "REPLACE a WITH 1, ;\n"
         "        b WITH 2, ;\n"
         "  c WITH 3\n"
         "            STORE 1 ;\n"
         "            TO X\n"
         "ENDIF\n",
         "IF A\n"
         "   REPLACE a WITH 1, ;\n"
         "           b WITH 2, ;\n"
         "      c WITH 3\n"
         "   STORE 1 ;\n"
         "      TO X\n"
         "ENDIF\n"},
        {"continued_lines_with_another_width",
         Dialect::dbase3,
         "IF A\n"
         "REPLACE a WITH 1, ;\n"
         "  b WITH 2\n"
         "ENDIF\n",
         "IF A\n"
         "    REPLACE a WITH 1, ;\n"
         "        b WITH 2\n"
         "ENDIF\n",
         {4, false}},
        {"text_body_as_read", Dialect::dbase3,
         "IF A\n"
         "TEXT\n"
         "   Name:   ____   \n"
         "\tIF you want\n"
         "\n"
         "ENDTEXT\n"
         "ENDIF\n",
         "IF A\n"
         "   TEXT\n"
         "   Name:   ____   \n"
         "\tIF you want\n"
         "\n"
         "   ENDTEXT\n"
         "ENDIF\n"},
        {"comments_at_their_level_and_blocks_as_read", Dialect::clipper,
         "FUNCTION F()\n"
         "// a note\n"
         "      /* a box\n"
         "       * of lines\n"
         "       */\n"
         "IF x // trailing\n"
         "* star\n"
         "ENDIF\n"
         "RETURN NIL\n",
         "FUNCTION F()\n"
         "   // a note\n"
         "   /* a box\n"
         "       * of lines\n"
         "       */\n"
         "   IF x // trailing\n"
         "      * star\n"
         "   ENDIF\n"
         "   RETURN NIL\n"},
        {"preprocessor_branches", Dialect::clipper,
         "FUNCTION F()\n"
         "   #ifdef SPEED\n"
         "FOR i := 1 TO 10\n"
         "  #else\n"
         "FOR i := 1 TO 20\n"
         "   #endif\n"
         "? i\n"
         "NEXT\n"
         "#if 0\n"
         "     anything at all\n"
         "#endif\n"
         "RETURN NIL\n",
         "FUNCTION F()\n"
         "#ifdef SPEED\n"
         "   FOR i := 1 TO 10\n"
         "#else\n"
         "   FOR i := 1 TO 20\n"
         "#endif\n"
         "      ? i\n"
         "   NEXT\n"
         "#if 0\n"
         "     anything at all\n"
         "#endif\n"
         "   RETURN NIL\n"},
        {"pragma_and_dump_bodies_as_read", Dialect::harbour,
         "FUNCTION Page()\n"
         "  #pragma __cstream|cHtml := %s\n"
         "    <html>\n"
         "  <body>\n"
         "  #pragma __endtext\n"
         "RETURN cHtml\n"
         "#pragma BEGINDUMP\n"
         "  static int add( int a, int b )\n"
         "  {\n"
         "     return a + b;\n"
         "  }\n"
         "#pragma ENDDUMP\n",
         "FUNCTION Page()\n"
         "#pragma __cstream|cHtml := %s\n"
         "    <html>\n"
         "  <body>\n"
         "#pragma __endtext\n"
         "   RETURN cHtml\n"
         "#pragma BEGINDUMP\n"
         "  static int add( int a, int b )\n"
         "  {\n"
         "     return a + b;\n"
         "  }\n"
         "#pragma ENDDUMP\n"},
        {"crlf_line_ends_kept", Dialect::dbase3, "IF A\r\nX = 1\r\n\r\n  ENDIF\r\n",
         "IF A\r\n   X = 1\r\n\r\nENDIF\r\n"},
        {"no_final_line_end", Dialect::dbase3, "IF A\n  X = 1\n    ENDIF", "IF A\n   X = 1\nENDIF"},
        {"mixed_line_ends_and_byte_26_kept", Dialect::dbase3,
         "IF A\rX = 1\r\n  Y = 2\nENDIF\r\n\x1a\x1a  junk",
         "IF A\r   X = 1\r\n   Y = 2\nENDIF\r\n\x1a\x1a  junk"},
        {"tabs_become_blanks_and_blank_lines_stay", Dialect::dbase3,
         "IF A\n\tX = 1\n\t\n\tREPLACE a WITH 1, ;\n\t\tb WITH 2\nENDIF\n",
         "IF A\n   X = 1\n\t\n   REPLACE a WITH 1, ;\n           b WITH 2\nENDIF\n"},
        {"trim_removes_trailing_blanks_outside_text",
         Dialect::dbase3,
         "IF A  \n  X = 1\t\n   \nTEXT\n keep   \nENDTEXT \nENDIF\n",
         "IF A\n   X = 1\n\n   TEXT\n keep   \n   ENDTEXT\nENDIF\n",
         {3, true}},
        {"lines_of_several_statements", Dialect::clipper,
         "FUNCTION F()\nIF x ; y := 1 ; ENDIF\n  x := 1 ; y := 2\nRETURN NIL\n",
         "FUNCTION F()\n   IF x ; y := 1 ; ENDIF\n   x := 1 ; y := 2\n   RETURN NIL\n"},
    };
}

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, FormatsToTheExpectedTextAndToItselfAgain) {
    const RuleCase& rule = GetParam();
    bool errors = true;
    std::string formatted = format_text(rule.source, rule.dialect, rule.options, errors);
    EXPECT_FALSE(errors);
    EXPECT_EQ(formatted, rule.formatted);
    EXPECT_EQ(format_text(formatted, rule.dialect, rule.options, errors), formatted);
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleTest, ::testing::ValuesIn(rule_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(FormatterTest, TextWithNestingErrorsIsLeftAsItIs) {
    bool errors = false;
    std::string source = "IF A\n  X = 1\nENDDO\n";
    EXPECT_EQ(format_text(source, Dialect::dbase3, {}, errors), source);
    EXPECT_TRUE(errors);
}

// One statement as the reader and checker see it: its text, kind, depth
// and block event.
struct SeenStatement {
    std::string text;
    StatementKind kind;
    std::size_t depth;
    BlockEventKind event;
    bool operator==(const SeenStatement&) const = default;
};

void PrintTo(const SeenStatement& statement, std::ostream* out) {
    *out << statement.text << " @" << statement.depth;
}

std::vector<SeenStatement> statements_of(std::string_view text, Dialect dialect) {
    CheckPass pass;
    start_pass_text(pass, text, dialect, false);
    std::vector<SeenStatement> seen;
    while (check_next(pass) && !pass.at_end)
        seen.push_back({std::string(pass.reader.statement.statement_text),
                        pass.reader.statement.kind, pass.outcome.depth, pass.outcome.event.kind});
    return seen;
}

// The text's lines and their line ends, split as the reader splits them.
std::vector<std::string> lines_with_ends(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\n' && text[at] != '\r')
            continue;
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
        lines.emplace_back(text.substr(start, at + 1 - start));
        start = at + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// A line without its leading blanks and tabs.
std::string_view unindented(std::string_view line) {
    return line.substr(std::min(line.size(), line.find_first_not_of(" \t")));
}

struct FixtureProgram {
    std::string name;
    Dialect dialect;
    std::string text;
};

void PrintTo(const FixtureProgram& program, std::ostream* out) {
    *out << program.name;
}

// The dialect a fixture folder's programs are written in: the folder's
// name, or dBASE III for the programs at the top.
Dialect folder_dialect(const std::string& folder) {
    return dialect_named(folder).value_or(Dialect::dbase3);
}

// Every fixture program, each with the dialect of its folder, and the
// rule table's sources.
std::vector<FixtureProgram> fixture_programs() {
    std::vector<FixtureProgram> programs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BW_FIXTURES)) {
        if (!entry.is_regular_file())
            continue;
        std::filesystem::path relative = std::filesystem::relative(entry.path(), BW_FIXTURES);
        std::string folder = relative.has_parent_path() ? relative.parent_path().string() : "";
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string name = relative.string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        programs.push_back({name, folder_dialect(folder), bytes.str()});
    }
    for (const RuleCase& rule : rule_cases())
        programs.push_back({"rule_" + rule.name, rule.dialect, rule.source});
    return programs;
}

class FormatPropertyTest : public ::testing::TestWithParam<FixtureProgram> {};

TEST_P(FormatPropertyTest, KeepsStatementsBlocksBytesAndLineEndsAndIsStable) {
    const FixtureProgram& program = GetParam();
    bool errors = false;
    std::string formatted = format_text(program.text, program.dialect, {}, errors);
    if (errors) {
        // A program with nesting errors is left as it is.
        EXPECT_EQ(formatted, program.text);
        return;
    }
    EXPECT_EQ(statements_of(formatted, program.dialect),
              statements_of(program.text, program.dialect));
    EXPECT_EQ(format_text(formatted, program.dialect, {}, errors), formatted);
    std::vector<std::string> before = lines_with_ends(program.text);
    std::vector<std::string> after = lines_with_ends(formatted);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t line = 0; line < before.size(); ++line) {
        std::string_view old_line = before[line];
        std::string_view new_line = after[line];
        EXPECT_EQ(unindented(new_line), unindented(old_line)) << "line " << line + 1;
        // A line's indentation is only ever blanks; tabs stay only in
        // lines kept as they are.
        std::string_view indentation =
            new_line.substr(0, new_line.size() - unindented(new_line).size());
        if (indentation.find('\t') != std::string_view::npos) {
            EXPECT_EQ(new_line, old_line) << "line " << line + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FormatPropertyTest, ::testing::ValuesIn(fixture_programs()),
                         [](const auto& info) { return info.param.name; });

} // namespace
