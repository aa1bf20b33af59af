// The reader's statements from texts: their kind, where they start and
// their text, for each lexical rule of the dialects; and a line too long
// to keep, as the check mode reports it.
#include "blocker/reader.h"

#include "bw_test_support.h"

#include <gtest/gtest.h>

namespace {

// A statement as the reader gives it, in short: its kind, line and column,
// and its text.
struct Read {
    StatementKind kind;
    long long line;
    long long column;
    std::string text;
    bool operator==(const Read&) const = default;
};

// Names the statement in test messages.
void PrintTo(const Read& read, std::ostream* out) {
    *out << static_cast<int>(read.kind) << " " << read.line << ":" << read.column << " "
         << read.text;
}

// Every statement the reader gives for `text`.
std::vector<Read> statements(std::string_view text, Dialect dialect) {
    StatementReader reader;
    start_reading_text(reader, text, dialect);
    std::vector<Read> result;
    while (read_statement(reader)) {
        const Statement& statement = reader.statement;
        result.push_back({statement.kind, statement.first_line, statement.first_column,
                          std::string(statement.statement_text)});
    }
    return result;
}

constexpr StatementKind code = StatementKind::code;
constexpr StatementKind comment = StatementKind::comment;
constexpr StatementKind text_line = StatementKind::text_line;
constexpr StatementKind preprocessor = StatementKind::preprocessor;
constexpr StatementKind skipped = StatementKind::skipped;

struct ReaderCase {
    const char* name;
    Dialect dialect;
    std::string_view text;
    std::vector<Read> statements;
};

const ReaderCase reader_cases[] = {
    {"separators",
     Dialect::harbour,
     "IF x ; LOOP ; ENDIF // done;\n? \"a;b\" ; ?? 'c;'\n",
     {{code, 1, 1, "IF x"},
      {code, 1, 8, "LOOP"},
      {code, 1, 15, "ENDIF // done;"},
      {code, 2, 1, "? \"a;b\""},
      {code, 2, 11, "?? 'c;'"}}},
    {"continued_with_a_comment",
     Dialect::clipper,
     "x := 1 + ; // more\n   2 ; y := 3\n",
     {{code, 1, 1, "x := 1 + 2"}, {code, 2, 8, "y := 3"}}},
    {"comment_lines_never_go_on",
     Dialect::harbour,
     "* note;\n&& note;\n// note;\nIF a\n",
     {{comment, 1, 1, "* note;"},
      {comment, 2, 1, "&& note;"},
      {comment, 3, 1, "// note;"},
      {code, 4, 1, "IF a"}}},
    {"code_after_a_comment_block",
     Dialect::harbour,
     "/* one\n two */\n   /* c */ NEXT\n/* a\n b */ ENDIF\n",
     {{code, 1, 1, "/* one"},
      {comment, 2, 2, "two */"},
      {code, 3, 12, "/* c */ NEXT"},
      {code, 4, 1, "/* a"},
      {code, 5, 7, "b */ ENDIF"}}},
    {"if_0_and_branches",
     Dialect::harbour,
     "#if 0\nIF a\n#if x\nENDIF\n#endif\n#else\nIF b\n#endif\n",
     {{preprocessor, 1, 1, "#if 0"},
      {skipped, 2, 1, "IF a"},
      {skipped, 3, 1, "#if x"},
      {skipped, 4, 1, "ENDIF"},
      {skipped, 5, 1, "#endif"},
      {preprocessor, 6, 1, "#else"},
      {code, 7, 1, "IF b"},
      {preprocessor, 8, 1, "#endif"}}},
    {"text_bodies",
     Dialect::harbour,
     "#pragma BEGINDUMP\nif( x ) {\n#pragma ENDDUMP\n#pragma __cstream|x\nIF\n#pragma "
     "__endtext\nTEXT\nENDIF ; x\nENDTEXT\n",
     {{preprocessor, 1, 1, "#pragma BEGINDUMP"},
      {text_line, 2, 1, "if( x ) {"},
      {preprocessor, 3, 1, "#pragma ENDDUMP"},
      {preprocessor, 4, 1, "#pragma __cstream|x"},
      {text_line, 5, 1, "IF"},
      {preprocessor, 6, 1, "#pragma __endtext"},
      {code, 7, 1, "TEXT"},
      {text_line, 8, 1, "ENDIF ; x"},
      {code, 9, 1, "ENDTEXT"}}},
    {"line_ends",
     Dialect::harbour,
     "IF a\rENDIF\r\n\n",
     {{code, 1, 1, "IF a"}, {code, 2, 1, "ENDIF"}, {code, 3, 1, ""}}},
    {"dbase3_knows_no_separator",
     Dialect::dbase3,
     "  IF a ; ENDIF\n* x;\nSTORE 1 TO y\n",
     {{code, 1, 3, "IF a ; ENDIF"}, {comment, 2, 1, "* xSTORE 1 TO y"}}},
};

// Names the case in test messages.
void PrintTo(const ReaderCase& reader_case, std::ostream* out) {
    *out << reader_case.name;
}

class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, StatementsCarryTheirKindPlaceAndText) {
    EXPECT_EQ(statements(GetParam().text, GetParam().dialect), GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(Lexical, ReaderTest, ::testing::ValuesIn(reader_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using LongLineTest = BwTest;

TEST_F(LongLineTest, LineOverOneMebibyteIsCutWithAWarningNamingIt) {
    write_file("T.prg", "IF a\n* " + std::string(3 << 20, 'x') + "\nENDIF\n");
    BwRun run = run_bw({"--check", "--dialect=harbour", "T.prg"});
    EXPECT_EQ(run.console, "T.prg:2:1: warning: line 2 is longer than 1 MiB; its end was not "
                           "read (line 2) [BW010]\n");
    EXPECT_EQ(run.status, 0);
}

} // namespace
