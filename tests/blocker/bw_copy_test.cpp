// The formatted copy means what its source means: continued statements keep
// their lines, TEXT bodies are copied as read, no line is cut; and over edge
// cases and generated programs, the copy read back gives the statements of
// the source, and the copy of the copy is the copy again.
#include "bw_test_support.h"

#include "blocker/reader.h"

#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

// `count` copies of `text`.
std::string repeated(std::string_view text, std::size_t count) {
    std::string result;
    for (std::size_t i = 0; i < count; ++i)
        result += text;
    return result;
}

// The copy's first seven lines: the line 0 and the banner, each after a blank.
const std::string copy_start = "  "
                               "\r\n *********************************************"
                               "\r\n *     BW SOURCE BLOCKING UTILITY   A1.0     *"
                               "\r\n *  part of a kit of tools for dBASE II and  *"
                               "\r\n *           dBASE III programmers           *"
                               "\r\n *  report problems to the kit maintainers   *"
                               "\r\n *********************************************";

// A file's bytes up to its filling with bytes 26.
std::string unfilled(std::string bytes) {
    return bytes.substr(0, bytes.find('\x1a'));
}

using CopyTest = BwTest;

TEST_F(CopyTest, ContinuedStatementIsCopiedAsItsLines) {
    // A PUBLIC list of six lines, longer than 254 characters joined.
    std::vector<std::string> list_lines;
    std::string joined;
    for (int line = 0; line < 6; ++line) {
        std::string text = line == 0 ? "PUBLIC" : "";
        for (int name = 0; name < 8; ++name)
            text += (text.empty() ? "name" : " name") + std::to_string(line * 8 + name) + ",";
        list_lines.push_back(text + " ;");
        joined += text + " ";
    }
    std::string source = "IF A\r\nSET RELATION TO a INTO b, c;\r\n   INTO d\r\n";
    for (const std::string& line : list_lines)
        source += "  " + line + "\r\n";
    std::string long_line = std::string(250, 'x') + " ;";
    source += "last\r\nX = 1 + ;\r\n   " + long_line + "\r\n  2\r\nENDIF\r\n";
    write_file("TEST.PRG", source);
    ASSERT_EQ(run_bw({"test", "out.lst", "/f"}).status, 0);

    std::string expected = copy_start + "\r\n IF A"
                                        "\r\n    SET RELATION TO a INTO b, c;"
                                        "\r\n       INTO d";
    // The lines after the first stand three blanks deeper than it, all of
    // them alike.
    expected += "\r\n    " + list_lines[0];
    for (std::size_t line = 1; line < list_lines.size(); ++line)
        expected += "\r\n       " + list_lines[line];
    expected += "\r\n       last";
    // The second line has 252 characters: with its seven blanks it would
    // pass 254, so it gets 253 - 252 = 1.
    expected += "\r\n    X = 1 + ;"
                "\r\n " +
                long_line +
                "\r\n       2"
                "\r\n ENDIF";
    EXPECT_EQ(read_file("TEST.TAB"), filled(expected));
    // The listing shows each statement joined and cut, as before.
    std::string listing = read_file("OUT.LST");
    EXPECT_NE(listing.find(dos("\n     2 │     SET RELATION TO a INTO b, cINTO d\n")),
              std::string::npos);
    EXPECT_NE(listing.find(dos("\n     3 │     ") + joined.substr(0, 66) + "\r\n"),
              std::string::npos);
}

TEST_F(CopyTest, TextBodyIsCopiedExactlyAsRead) {
    std::string wide = "  " + repeated("Address  ", 40);
    write_file("TEST.PRG", "IF A\r\nTEXT\r\n   Hello   \r\n\tName:\t____  ;\r\n" + wide +
                               "\r\n\r\nIf you want\r\n endtext\r\nENDIF\r\n");
    ASSERT_EQ(run_bw({"test", "out.lst", "/f"}).status, 0);
    EXPECT_EQ(read_file("TEST.TAB"), filled(copy_start +
                                            "\r\n IF A"
                                            "\r\n    TEXT"
                                            "\r\n   Hello   "
                                            "\r\n\tName:\t____  ;"
                                            "\r\n" +
                                            wide +
                                            "\r\n"
                                            "\r\nIf you want"
                                            "\r\n    endtext"
                                            "\r\n ENDIF"));
}

TEST_F(CopyTest, FurtherLinesStandAlikeAndAnEmptyOneStaysEmpty) {
    // A REPLACE of four lines at depth 1, its last line empty.
    write_file("TEST.PRG", "IF A\r\nREPLACE a WITH 1, ;\r\n  b WITH 2, ;\r\n        c WITH 3, ;\r\n"
                           "\r\nENDIF\r\n");
    ASSERT_EQ(run_bw({"test", "out.lst", "/f"}).status, 0);
    EXPECT_EQ(read_file("TEST.TAB"), filled(copy_start + "\r\n IF A"
                                                         "\r\n    REPLACE a WITH 1, ;"
                                                         "\r\n       b WITH 2, ;"
                                                         "\r\n       c WITH 3, ;"
                                                         "\r\n"
                                                         "\r\n ENDIF"));
}

TEST_F(CopyTest, HarbourPragmaBodiesAreCopiedAsRead) {
    write_file("TEST.PRG", "FUNCTION Main()\r\nIF .T.\r\n#pragma __cstream|cHtml := %s\r\n"
                           "  <html>\r\n\t<b>x</b>  \r\n#pragma __endtext\r\n#pragma __text\r\n"
                           " key\r\n#pragma __endtext\r\nENDIF\r\nRETURN NIL\r\n");
    ASSERT_EQ(run_bw({"test", "out.lst", "/h", "/f"}).status, 0);
    EXPECT_EQ(read_file("TEST.TAB"), filled(copy_start + "\r\n FUNCTION Main()"
                                                         "\r\n IF .T."
                                                         "\r\n    #pragma __cstream|cHtml := %s"
                                                         "\r\n  <html>"
                                                         "\r\n\t<b>x</b>  "
                                                         "\r\n    #pragma __endtext"
                                                         "\r\n    #pragma __text"
                                                         "\r\n key"
                                                         "\r\n    #pragma __endtext"
                                                         "\r\n ENDIF"
                                                         "\r\n RETURN NIL"));
}

TEST_F(CopyTest, EmptyLastTextLineKeepsItsLineEnd) {
    write_file("TEST.PRG", "TEXT\r\n\r\n");
    // The TEXT block is left open: a nesting error.
    ASSERT_EQ(run_bw({"test", "out.lst", "/f"}).status, 2);
    EXPECT_EQ(read_file("TEST.TAB"), filled(copy_start + "\r\n TEXT\r\n\r\n"));
}

TEST_F(CopyTest, CopyLongerThanTheWriteBufferKeepsEveryLineInOrder) {
    // Some 5 MB of copy: the file is written in several pieces while bw
    // goes on with the next.
    std::string source;
    std::string expected = copy_start;
    for (int i = 0; i < 200000; ++i) {
        std::string line = "X" + std::to_string(i) + " = \"" + repeated("-", i % 13) + "\"";
        source += line + "\r\n";
        expected += "\r\n " + line;
    }
    write_file("TEST.PRG", source);
    ASSERT_EQ(run_bw({"test", "out.lst", "/f"}).status, 0);
    EXPECT_EQ(read_file("TEST.TAB"), filled(expected));
}

struct Program {
    std::string name;
    std::string source;
};

// Programs at the edges of the copy's rules.
std::vector<Program> edge_programs() {
    return {
        {"continued_statements",
         "STORE 1 ;\r\nTO X\r\nSTORE 2;\r\n\r\nIF A ;\r\n\t.AND. B\r\nENDIF\r\nRETURN ;\r\n"},
        {"continued_at_the_end", "X = 1 ;"},
        {"text_bodies",
         "TEXT\r\n  a  \r\n\tb;\r\n\r\n   \r\nIF\r\nENDT\r\nDO TEXT\r\nENDTEXT ;\r\nX\r\n"
         "ENDTEXT\r\nTEXT\r\n"},
        {"text_left_open", "IF A\r\nTEXT\r\nENDIF\r\n\r\n"},
        {"deep_nesting_and_long_lines", repeated("IF A\r\n", 120) + repeated("y", 300) +
                                            "\r\nX = 1 ;\r\n" + repeated("z", 252) + "\r\n" +
                                            repeated("ENDIF\r\n", 120)},
        {"very_long_line", "* " + repeated("0123456789", 1000) + "\r\n"},
        {"long_continued_call", "x := dbcreate( 'A', { ;\r\n" +
                                    repeated("   { 'FIELDNAME', 'C', 40, 0 }, ;\r\n", 10) +
                                    "   } )\r\n"},
        {"tabs", "\tIF A\t\r\n\t\tX\t=\t1\r\n\tENDIF\r\n\t\r\n"},
        {"line_ends", "A\rB\nC\r\n\r\rD\n\nE"},
        {"byte_26", "X = 1\r\nY = 2\x1aZ = 3\r\n"},
        {"form_feeds_and_high_bytes", "* \x0c page\r\n\x0c\r\n* \x82\xC4\xDA\x01\x00 end\r\n"},
    };
}

// A program of random lines: blocks, TEXT bodies, continued statements,
// long lines, blanks and tabs around lines, every kind of line end.
Program generated_program(unsigned seed) {
    std::mt19937 random(seed);
    const std::vector<std::string> lines = {
        "IF A",         "ELSE",
        "ENDIF",        "DO WHILE .T.",
        "ENDDO",        "DO CASE",
        "CASE X = 1",   "OTHERWISE",
        "ENDCASE",      "TEXT",
        "ENDTEXT",      "ENDT",
        "DO TEXT",      "EXIT",
        "LOOP",         "PROCEDURE P",
        "RETURN",       "STORE 1 TO A, B",
        "X = 'a'",      "* comment",
        "NOTE note",    "",
        "If you want",  "Otherwise",
        "@ 1,2 SAY",    "DO",
        "x := 1 ;",     "   ;",
        "\x82\xE9\xC4", "\x0c",
    };
    const std::vector<std::string> margins = {"", " ", "   ", "\t", "\t\t", " \t "};
    const std::vector<std::string> line_ends = {"\r\n", "\r\n", "\r\n", "\n", "\r"};
    std::string source;
    for (int line = 0; line < 300; ++line) {
        std::string text = lines[random() % lines.size()];
        if (random() % 20 == 0)
            text += " " + std::string(200 + random() % 200, static_cast<char>('a' + random() % 26));
        if (random() % 6 == 0)
            text += random() % 2 ? " ;" : ";";
        source += margins[random() % margins.size()] + text + margins[random() % margins.size()];
        source += line_ends[random() % line_ends.size()];
    }
    if (random() % 2)
        source += "LAST LINE";
    return {"generated_" + std::to_string(seed), source};
}

std::vector<Program> round_trip_programs() {
    std::vector<Program> programs = edge_programs();
    for (unsigned seed = 1; seed <= 20; ++seed)
        programs.push_back(generated_program(seed));
    return programs;
}

// One statement as bw's run reads it.
struct ReadStatement {
    bool text_line;
    std::string text;
    bool operator==(const ReadStatement&) const = default;
};

// Names the statement in test messages.
void PrintTo(const ReadStatement& statement, std::ostream* out) {
    *out << (statement.text_line ? "text: " : "statement: ") << statement.text;
}

// The statements bw reads from a file, as its reader gives them, so that
// TEXT bodies are told from statements.
std::vector<ReadStatement> statements_of(const std::filesystem::path& path) {
    StatementReader reader;
    int source = open(path.c_str(), O_RDONLY);
    start_reading(reader, source, Dialect::dbase3);
    std::vector<ReadStatement> statements;
    while (read_statement(reader))
        statements.push_back({reader.statement.kind == StatementKind::text_line,
                              std::string(reader.statement.statement_text)});
    close(source);
    return statements;
}

// Names the case in test messages instead of dumping its bytes.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

class RoundTripTest : public BwTest, public ::testing::WithParamInterface<Program> {};

TEST_P(RoundTripTest, CopyReadsAsTheSourceAndCopiesToItself) {
    write_file("TEST.PRG", GetParam().source);
    // Either run ends with 2 when the program has nesting errors.
    int status = run_bw({"test", "test.lst", "/f"}).status;
    ASSERT_NE(status, 1);
    std::string copy = read_file("TEST.TAB");
    write_file("COPY.PRG", copy);
    ASSERT_EQ(run_bw({"copy", "copy.lst", "/f"}).status, status);

    std::vector<ReadStatement> source = statements_of(work / "TEST.PRG");
    std::vector<ReadStatement> read_back = statements_of(work / "COPY.PRG");
    ASSERT_GE(read_back.size(), 7U);
    EXPECT_EQ(std::vector<ReadStatement>(read_back.begin() + 7, read_back.end()), source);

    std::string copy_of_copy = unfilled(read_file("COPY.TAB"));
    std::size_t after_banner = 0;
    for (int line = 0; line < 7; ++line)
        after_banner = copy_of_copy.find("\r\n", after_banner) + 2;
    EXPECT_EQ(copy_of_copy.substr(after_banner), unfilled(copy));
}

INSTANTIATE_TEST_SUITE_P(Programs, RoundTripTest, ::testing::ValuesIn(round_trip_programs()),
                         [](const auto& info) { return info.param.name; });

} // namespace
