// The Harbour dialect: real-style programs of every construct, clean and
// with planted nesting errors, checked as users check them; the reports
// the Clipper and Harbour compilers make; the listing of Harbour's
// statements separated by ";" and of its assignments in the trace.
#include "bw_test_support.h"

#include <fstream>
#include <sstream>

namespace {

const char* const harbour_fixtures[] = {
    "classes.prg",      "comments.prg",   "foreach.prg",    "names.prg",
    "preprocessor.prg", "routines.prg",   "separators.prg", "sequence.prg",
    "switch.prg",       "textbodies.prg", "withobject.prg",
};

// The bytes of a Harbour fixture.
std::string fixture(const std::string& name) {
    return file_bytes(std::filesystem::path(BW_FIXTURES) / "harbour" / name);
}

using HarbourTest = BwTest;

TEST_F(HarbourTest, CleanProgramsHaveNoFinding) {
    for (const char* name : harbour_fixtures) {
        write_file(name, fixture(name));
        BwRun run = run_bw({"--check", "--dialect=harbour", name});
        EXPECT_EQ(run.console, "") << name;
        EXPECT_EQ(run.status, 0) << name;
        // The classic run with /h agrees (its names are the PC's, of 8 letters).
        write_file("T.PRG", fixture(name));
        EXPECT_EQ(run_bw({"t", "out.lst", "/h"}).status, 0) << name;
    }
}

// A change of a fixture's lines: a line dropped, two lines swapped, a line
// put in place of another or before it.
struct Edit {
    enum Kind { drop, swap, replace, insert } kind;
    int line;
    int other = 0;              // swap: the other line
    const char* text = nullptr; // replace, insert
};

struct Plant {
    const char* file;
    const char* name;
    std::vector<Edit> edits;
    std::string_view findings; // the check mode's whole output, for P.prg
};

// Each fixture with a closer dropped (reported at its opener), two closers
// swapped and a stray NEXT or ENDIF before a RETURN (each reported at its
// statement). A wrong closer closes nothing, so what follows it may be
// reported too.
const Plant plants[] = {
    {"switch.prg",
     "switch_dropped",
     {{Edit::drop, 25}},
     "P.prg:8:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO WHILE not closed before the "
     "procedure on line 29) [BW002]\n"
     "P.prg:10:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (SWITCH not closed before the "
     "procedure on line 29) [BW002]\n"
     "P.prg:25:4: error: Keyword does not match open block keyword (ENDDO closing the SWITCH "
     "opened on line 10) [BW001]\n"},
    {"switch.prg",
     "switch_swapped",
     {{Edit::swap, 25, 26}},
     "P.prg:8:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO WHILE not closed before the "
     "procedure on line 30) [BW002]\n"
     "P.prg:25:4: error: Keyword does not match open block keyword (ENDDO closing the SWITCH "
     "opened on line 10) [BW001]\n"},
    {"switch.prg",
     "switch_stray",
     {{Edit::insert, 50, 0, "   NEXT"}},
     "P.prg:50:4: error: a block was closed off when there was not a block open (NEXT with no "
     "block open) [BW003]\n"},
    {"separators.prg",
     "separators_dropped",
     {{Edit::replace, 9, 0, "      IF Empty( aRows[ i ] ) ; LOOP"}},
     "P.prg:8:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:9:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:11:4: error: Keyword does not match open block keyword (NEXT closing the IF opened on "
     "line 9) [BW001]\n"},
    {"separators.prg",
     "separators_swapped",
     {{Edit::replace, 9, 0, "      IF Empty( aRows[ i ] ) ; LOOP ; NEXT"},
      {Edit::replace, 11, 0, "   ENDIF"}},
     "P.prg:8:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:9:39: error: Keyword does not match open block keyword (NEXT closing the IF opened on "
     "line 9) [BW001]\n"},
    {"separators.prg",
     "separators_stray",
     {{Edit::insert, 17, 0, "   ENDIF"}},
     "P.prg:17:4: error: a block was closed off when there was not a block open (ENDIF with no "
     "block open) [BW003]\n"},
    {"foreach.prg",
     "foreach_dropped",
     {{Edit::drop, 10}},
     "P.prg:6:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"},
    {"foreach.prg",
     "foreach_swapped",
     {{Edit::swap, 26, 27}},
     "P.prg:22:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:26:7: error: Keyword does not match open block keyword (END FOR closing the IF opened "
     "on line 24) [BW001]\n"},
    {"foreach.prg",
     "foreach_stray",
     {{Edit::insert, 30, 0, "   NEXT"}},
     "P.prg:30:4: error: a block was closed off when there was not a block open (NEXT with no "
     "block open) [BW003]\n"},
    {"sequence.prg",
     "sequence_dropped",
     {{Edit::drop, 13}},
     "P.prg:6:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (BEGIN SEQUENCE not closed before the "
     "end of the file) [BW002]\n"},
    {"sequence.prg",
     "sequence_swapped",
     {{Edit::swap, 18, 22}},
     "P.prg:15:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (BEGIN SEQUENCE not closed before the "
     "end of the file) [BW002]\n"
     "P.prg:18:4: error: Keyword does not match open block keyword (ENDSEQUENCE closing the IF "
     "opened on line 16) [BW001]\n"
     "P.prg:20:4: error: Keyword does not match open block keyword (RECOVER inside the IF opened "
     "on line 16) [BW004]\n"},
    {"sequence.prg",
     "sequence_stray",
     {{Edit::insert, 28, 0, "   ENDIF"}},
     "P.prg:28:4: error: a block was closed off when there was not a block open (ENDIF with no "
     "block open) [BW003]\n"},
    {"withobject.prg",
     "withobject_dropped",
     {{Edit::drop, 12}},
     "P.prg:4:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (WITH OBJECT not closed before the end "
     "of the file) [BW002]\n"},
    {"withobject.prg",
     "withobject_swapped",
     {{Edit::swap, 11, 12}},
     "P.prg:4:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (WITH OBJECT not closed before the end "
     "of the file) [BW002]\n"
     "P.prg:11:7: error: Keyword does not match open block keyword (END WITH closing the IF opened "
     "on line 9) [BW001]\n"},
    {"withobject.prg",
     "withobject_stray",
     {{Edit::insert, 18, 0, "   NEXT"}},
     "P.prg:18:4: error: a block was closed off when there was not a block open (NEXT with no "
     "block open) [BW003]\n"},
    {"classes.prg",
     "classes_dropped",
     {{Edit::drop, 13}},
     "P.prg:4:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (CLASS not closed before the end of the "
     "file) [BW002]\n"},
    {"classes.prg",
     "classes_swapped",
     {{Edit::swap, 29, 30}},
     "P.prg:25:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the procedure on "
     "line 39) [BW002]\n"
     "P.prg:29:4: error: Keyword does not match open block keyword (ENDIF closing the FOR opened "
     "on line 27) [BW001]\n"},
    {"classes.prg",
     "classes_stray",
     {{Edit::insert, 19, 0, "   ENDIF"}},
     "P.prg:19:4: error: a block was closed off when there was not a block open (ENDIF with no "
     "block open) [BW003]\n"},
    {"routines.prg",
     "routines_dropped",
     {{Edit::drop, 13}},
     "P.prg:11:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the procedure on "
     "line 16) [BW002]\n"},
    {"routines.prg",
     "routines_swapped",
     {{Edit::swap, 32, 34}},
     "P.prg:29:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the procedure on "
     "line 38) [BW002]\n"
     "P.prg:32:4: error: Keyword does not match open block keyword (ENDIF closing the FOR opened "
     "on line 30) [BW001]\n"},
    {"routines.prg",
     "routines_stray",
     {{Edit::insert, 40, 0, "   NEXT"}},
     "P.prg:40:4: error: a block was closed off when there was not a block open (NEXT with no "
     "block open) [BW003]\n"},
    {"textbodies.prg",
     "textbodies_dropped",
     {{Edit::drop, 9}},
     "P.prg:6:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (TEXT not closed before the end of the "
     "file) [BW002]\n"},
    {"textbodies.prg",
     "textbodies_swapped",
     {{Edit::swap, 18, 20}},
     "P.prg:15:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:18:4: error: Keyword does not match open block keyword (NEXT closing the IF opened on "
     "line 16) [BW001]\n"},
    {"textbodies.prg",
     "textbodies_stray",
     {{Edit::insert, 22, 0, "   ENDIF"}},
     "P.prg:22:4: error: a block was closed off when there was not a block open (ENDIF with no "
     "block open) [BW003]\n"},
    {"preprocessor.prg",
     "preprocessor_dropped",
     {{Edit::drop, 21}},
     "P.prg:14:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"},
    {"preprocessor.prg",
     "preprocessor_swapped",
     {{Edit::swap, 20, 21}},
     "P.prg:14:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:20:4: error: Keyword does not match open block keyword (NEXT closing the IF opened on "
     "line 18) [BW001]\n"},
    {"preprocessor.prg",
     "preprocessor_stray",
     {{Edit::insert, 36, 0, "   NEXT"}},
     "P.prg:36:4: error: a block was closed off when there was not a block open (NEXT with no "
     "block open) [BW003]\n"},
    {"comments.prg",
     "comments_dropped",
     {{Edit::drop, 14}},
     "P.prg:9:21: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:11:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:15:29: error: Keyword does not match open block keyword (NEXT closing the IF opened on "
     "line 11) [BW001]\n"},
    {"comments.prg",
     "comments_swapped",
     {{Edit::replace, 14, 0, "      NEXT"},
      {Edit::replace, 16, 0, "      ENDIF in a comment */ ENDIF"}},
     "P.prg:9:21: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:14:7: error: Keyword does not match open block keyword (NEXT closing the IF opened on "
     "line 11) [BW001]\n"},
    {"comments.prg",
     "comments_stray",
     {{Edit::insert, 18, 0, "   ENDIF"}},
     "P.prg:18:4: error: a block was closed off when there was not a block open (ENDIF with no "
     "block open) [BW003]\n"},
    {"names.prg",
     "names_dropped",
     {{Edit::drop, 18}},
     "P.prg:13:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the end of the "
     "file) [BW002]\n"},
    {"names.prg",
     "names_swapped",
     {{Edit::swap, 16, 18}},
     "P.prg:13:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:16:4: error: Keyword does not match open block keyword (ENDIF closing the FOR opened "
     "on line 14) [BW001]\n"},
    {"names.prg",
     "names_stray",
     {{Edit::insert, 20, 0, "   NEXT"}},
     "P.prg:20:4: error: a block was closed off when there was not a block open (NEXT with no "
     "block open) [BW003]\n"},
};

// The fixture's lines with the edits made, in order.
std::string planted(const Plant& plant) {
    std::vector<std::string> lines;
    std::istringstream text(fixture(plant.file));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    for (const Edit& edit : plant.edits) {
        auto at = lines.begin() + (edit.line - 1);
        switch (edit.kind) {
        case Edit::drop:
            lines.erase(at);
            break;
        case Edit::swap:
            std::swap(*at, lines[static_cast<std::size_t>(edit.other - 1)]);
            break;
        case Edit::replace:
            *at = edit.text;
            break;
        case Edit::insert:
            lines.insert(at, edit.text);
            break;
        }
    }
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Names the case in test messages.
void PrintTo(const Plant& plant, std::ostream* out) {
    *out << plant.name;
}

class PlantTest : public BwTest, public ::testing::WithParamInterface<Plant> {};

TEST_P(PlantTest, PlantedErrorIsReportedAtItsStatementOrOpener) {
    write_file("P.prg", planted(GetParam()));
    BwRun run = run_bw({"--check", "--dialect=harbour", "P.prg"});
    EXPECT_EQ(run.console, GetParam().findings);
    EXPECT_EQ(run.status, 2);
}

INSTANTIATE_TEST_SUITE_P(HarbourFixtures, PlantTest, ::testing::ValuesIn(plants),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReportCase {
    const char* name;
    std::string_view source;
    std::string_view findings; // in the Clipper and the Harbour dialect alike
};

// What the Clipper and Harbour compilers refuse, and what they accept.
const ReportCase report_cases[] = {
    {"case_after_otherwise",
     "DO CASE\nCASE a\n   x := 1\nOTHERWISE\n   x := 2\nCASE b\n   x := 3\nOTHERWISE\nENDCASE\n",
     "T.prg:6:1: error: a CASE or OTHERWISE was encountered after OTHERWISE (CASE after the "
     "OTHERWISE of the DO CASE opened on line 1) [BW007]\n"
     "T.prg:8:1: error: a CASE or OTHERWISE was encountered after OTHERWISE (OTHERWISE after the "
     "OTHERWISE of the DO CASE opened on line 1) [BW007]\n"},
    {"statement_before_first_case",
     "DO CASE\n* a comment is no statement\nx := 1\ny := 2\nCASE a\nENDCASE\n",
     "T.prg:3:1: error: a statement was encountered between DO CASE and its first CASE (statement "
     "inside the DO CASE opened on line 1 before its first CASE) [BW008]\n"},
    {"second_else_and_elseif_after_else",
     "IF a\nELSE\nELSE\nENDIF\nIF b\nELSEIF c\nELSE\nELSEIF d\nENDIF\n",
     "T.prg:3:1: error: an ELSE or ELSEIF was encountered after ELSE (ELSE after the ELSE of the "
     "IF opened on line 1) [BW009]\n"
     "T.prg:8:1: error: an ELSE or ELSEIF was encountered after ELSE (ELSEIF after the ELSE of the "
     "IF opened on line 5) [BW009]\n"},
    {"second_recover",
     "BEGIN SEQUENCE\n   x := 1\nRECOVER\n   x := 2\nRECOVER USING e\nEND SEQUENCE\n",
     "T.prg:5:1: error: a RECOVER or ALWAYS was encountered out of order (RECOVER after the "
     "RECOVER of the BEGIN SEQUENCE opened on line 1) [BW015]\n"},
    {"exit_and_loop_outside_loops",
     "IF a\n   EXIT\nENDIF\nLOOP\nDO WHILE .T.\n   IF b ; EXIT ; ENDIF\nENDDO\n",
     "T.prg:2:4: error: Keyword does not match open block keyword (EXIT outside any loop) [BW005]\n"
     "T.prg:4:1: error: a block was closed off when there was not a block open (LOOP with no block "
     "open) [BW003]\n"},
    {"separated_blocks_on_one_line",
     "DO WHILE ! oB:Stabilize(); ENDDO\nIF x ; ? \"a;b\" ; ENDIF // done;\nx := 1 ; y := ;\n  2\n",
     ""},
};

// Names the case in test messages.
void PrintTo(const ReportCase& report, std::ostream* out) {
    *out << report.name;
}

class ReportTest : public BwTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, ClipperAndHarbourReportWhatTheirCompilersRefuse) {
    write_file("T.prg", GetParam().source);
    for (const char* dialect : {"--dialect=clipper", "--dialect=harbour"}) {
        BwRun run = run_bw({"--check", dialect, "T.prg"});
        EXPECT_EQ(run.console, GetParam().findings) << dialect;
        EXPECT_EQ(run.status, GetParam().findings.empty() ? 0 : 2) << dialect;
    }
}

INSTANTIATE_TEST_SUITE_P(Compilers, ReportTest, ::testing::ValuesIn(report_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HarbourTest, HarbourOnlyBlocksLeftOpenAreReported) {
    write_file("T.prg", "WITH OBJECT oDlg\n   :Show()\nFUNCTION f\nCLASS Foo\n   DATA x\n"
                        "SWITCH n\nCASE 1\n   EXIT\nENDSWITCH\n");
    BwRun run = run_bw({"--check", "--dialect=harbour", "T.prg"});
    EXPECT_EQ(run.console,
              "T.prg:1:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (WITH OBJECT not closed "
              "before the procedure on line 3) [BW002]\n"
              "T.prg:4:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (CLASS not closed before the "
              "end of the file) [BW002]\n");
}

TEST_F(HarbourTest, SequenceBranchesOutOfOrderAreReported) {
    write_file("T.prg", "BEGIN SEQUENCE\n   x := 1\nRECOVER USING e\n   x := 2\nALWAYS\n   x := 3\n"
                        "RECOVER\nALWAYS\nEND\nBEGIN SEQUENCE\nALWAYS\nENDSEQUENCE\n");
    BwRun run = run_bw({"--check", "--dialect=harbour", "T.prg"});
    EXPECT_EQ(run.console,
              "T.prg:7:1: error: a RECOVER or ALWAYS was encountered out of order (RECOVER after "
              "the ALWAYS of the BEGIN SEQUENCE opened on line 1) [BW015]\n"
              "T.prg:8:1: error: a RECOVER or ALWAYS was encountered out of order (ALWAYS after "
              "the ALWAYS of the BEGIN SEQUENCE opened on line 1) [BW015]\n");
    EXPECT_EQ(run.status, 2);
}

TEST_F(HarbourTest, ListingShowsSeparatedStatementsAndTracesHarbourAssignments) {
    write_file("TEST.PRG", "x := -1\r\ny = -2.5\r\na := {}\r\nb := { 1, 2 }\r\n"
                           "c := {|| Date() }\r\nn++\r\n--m\r\nn += 1\r\n"
                           "FOR i := 1 TO 3 ; IF i == 2 ; LOOP ; ENDIF\r\nNEXT\r\n"
                           "FOR EACH e IN b\r\nNEXT\r\nj := k := 5\r\n");
    EXPECT_EQ(run_bw({"test", "out.lst", "/h", "/f"}).status, 0);
    EXPECT_EQ(read_file("OUT.LST"),
              disk_file(std::string(listing_start) + "\n     1    x := -1"
                                                     "\n     2    y = -2.5"
                                                     "\n     3    a := {}"
                                                     "\n     4    b := { 1, 2 }"
                                                     "\n     5    c := {|| Date() }"
                                                     "\n     6    n++"
                                                     "\n     7    --m"
                                                     "\n     8    n += 1"
                                                     "\n     9 ┌──FOR i := 1 TO 3"
                                                     "\n    10 │  ┌──IF i == 2"
                                                     "\n    11 <==<=====LOOP"
                                                     "\n    12 │  └──ENDIF"
                                                     "\n    13 └──NEXT"
                                                     "\n    14 ┌──FOR EACH e IN b"
                                                     "\n    15 └──NEXT"
                                                     "\n    16    j := k := 5"
                                                     "\nProcedure blocked correctly"
                                                     "\n\n\nVariable trace for: A"
                                                     "\n\n       line number   variable type"
                                                     "\n               3          A"
                                                     "\n\n\nVariable trace for: B"
                                                     "\n\n       line number   variable type"
                                                     "\n               4          A"
                                                     "\n\n\nVariable trace for: C"
                                                     "\n\n       line number   variable type"
                                                     "\n               5          B"
                                                     "\n\n\nVariable trace for: E"
                                                     "\n\n       line number   variable type"
                                                     "\n              14          ?"
                                                     "\n\n\nVariable trace for: I"
                                                     "\n\n       line number   variable type"
                                                     "\n               9          N"
                                                     "\n\n\nVariable trace for: J"
                                                     "\n\n       line number   variable type"
                                                     "\n              16          N"
                                                     "\n\n\nVariable trace for: K"
                                                     "\n\n       line number   variable type"
                                                     "\n              16          N"
                                                     "\n\n\nVariable trace for: M"
                                                     "\n\n       line number   variable type"
                                                     "\n               7          N"
                                                     "\n\n\nVariable trace for: N"
                                                     "\n\n       line number   variable type"
                                                     "\n               6          N"
                                                     "\n               8          N"
                                                     "\n\n\nVariable trace for: X"
                                                     "\n\n       line number   variable type"
                                                     "\n               1          N"
                                                     "\n\n\nVariable trace for: Y"
                                                     "\n\n       line number   variable type"
                                                     "\n               2          N"));
    // The copy keeps the separated statements on their line.
    std::string copy = read_file("TEST.TAB");
    EXPECT_NE(copy.find("\r\n FOR i := 1 TO 3 ; IF i == 2 ; LOOP ; ENDIF\r\n NEXT\r\n"),
              std::string::npos);
}

TEST_F(HarbourTest, TraceOfDeclarationsSkipsCommasInsideStrings) {
    write_file("TEST.PRG", "LOCAL a := \"x,y\", b := 'p,\"q', c := 5\r\n"
                           "LOCAL d := \"open, e := 1\r\n");
    EXPECT_EQ(run_bw({"test", "out.lst", "/h", "/f"}).status, 0);
    EXPECT_EQ(read_file("OUT.LST"), disk_file(std::string(listing_start) +
                                              "\n     1    LOCAL a := \"x,y\", b := 'p,\"q', c := 5"
                                              "\n     2    LOCAL d := \"open, e := 1"
                                              "\nProcedure blocked correctly"
                                              "\n\n\nVariable trace for: A"
                                              "\n\n       line number   variable type"
                                              "\n               1          C"
                                              "\n\n\nVariable trace for: B"
                                              "\n\n       line number   variable type"
                                              "\n               1          C"
                                              "\n\n\nVariable trace for: C"
                                              "\n\n       line number   variable type"
                                              "\n               1          N"
                                              "\n\n\nVariable trace for: D"
                                              "\n\n       line number   variable type"
                                              "\n               2          C"));
}

TEST_F(HarbourTest, OptionReportNamesHarbour) {
    write_file("TEST.PRG", "");
    std::string report = console_report(false, true, false, "OUT.LST", "TEST.PRG");
    const std::string format_line = "FORMAT FILE                   OFF";
    report.insert(report.find(format_line) + format_line.size(),
                  "\n         DIALECT                       HARBOUR");
    EXPECT_EQ(run_bw({"test", "out.lst", "/h"}).console, dos(report + "\nEnd of Execution\n"));
}

} // namespace
