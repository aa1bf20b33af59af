// Visual FoxPro: real-style programs, clean and with planted nesting
// errors; the dialect each file's constructs choose, one small file per
// rule and mixed files; the severities of findings and the exit status.
#include "bw_test_support.h"

#include <sstream>

namespace {

// The bytes of a Visual FoxPro fixture.
std::string vfp_fixture(const std::string& name) {
    return file_bytes(std::filesystem::path(BW_FIXTURES) / "vfp" / name);
}

using VfpTest = BwTest;

TEST_F(VfpTest, CleanProgramsHaveNoFindingForcedOrChosen) {
    for (const char* name : {"invoices.prg", "forms.prg"}) {
        write_file(name, vfp_fixture(name));
        for (const char* dialect : {"--dialect=vfp", "--verbose"}) {
            BwRun run = run_bw({"--check", dialect, name});
            EXPECT_EQ(run.status, 0) << name << " " << dialect;
            if (std::string_view(dialect) == "--dialect=vfp") {
                EXPECT_EQ(run.console, "") << name;
            }
        }
        write_file("T.PRG", vfp_fixture(name));
        EXPECT_EQ(run_bw({"t", "out.lst", "/v"}).status, 0) << name;
    }
    EXPECT_EQ(run_bw({"--check", "--verbose", "invoices.prg", "forms.prg"}).console,
              "invoices.prg: note: checked as vfp (LPARAMETERS on line 5)\n"
              "forms.prg: note: checked as vfp (DEFINE CLASS on line 2)\n");
}

struct VfpPlant {
    const char* file;
    const char* name;
    int line;      // the line dropped, or the first of two swapped
    int other = 0; // the second of two swapped, 0 for a drop
    std::string_view findings;
};

// Each closer dropped (reported at its opener) and closers swapped
// (reported at the first of them); the dialect is chosen by the file.
const VfpPlant vfp_plants[] = {
    {"invoices.prg", "endtry_dropped", 31, 0,
     "P.prg:10:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (TRY not closed before the end of the "
     "file) [BW002]\n"},
    {"invoices.prg", "endscan_dropped", 25, 0,
     "P.prg:10:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (TRY not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:13:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (SCAN not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:25:1: error: Keyword does not match open block keyword (CATCH inside the SCAN opened "
     "on line 13) [BW004]\n"
     "P.prg:28:1: error: Keyword does not match open block keyword (FINALLY inside the SCAN opened "
     "on line 13) [BW004]\n"
     "P.prg:30:1: error: Keyword does not match open block keyword (ENDTRY closing the SCAN opened "
     "on line 13) [BW001]\n"},
    {"invoices.prg", "endcase_dropped", 24, 0,
     "P.prg:10:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (TRY not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:13:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (SCAN not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:14:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO CASE not closed before the end of "
     "the file) [BW002]\n"
     "P.prg:24:4: error: Keyword does not match open block keyword (ENDSCAN closing the DO CASE "
     "opened on line 14) [BW001]\n"
     "P.prg:25:1: error: Keyword does not match open block keyword (CATCH inside the DO CASE "
     "opened on line 14) [BW004]\n"
     "P.prg:28:1: error: Keyword does not match open block keyword (FINALLY inside the DO CASE "
     "opened on line 14) [BW004]\n"
     "P.prg:30:1: error: Keyword does not match open block keyword (ENDTRY closing the DO CASE "
     "opened on line 14) [BW001]\n"},
    {"invoices.prg", "endfor_dropped", 37, 0,
     "P.prg:33:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"},
    {"invoices.prg", "endwith_dropped", 48, 0,
     "P.prg:44:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (WITH not closed before the end of the "
     "file) [BW002]\n"},
    {"invoices.prg", "endcase_and_endscan_swapped", 24, 25,
     "P.prg:10:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (TRY not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:13:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (SCAN not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:24:4: error: Keyword does not match open block keyword (ENDSCAN closing the DO CASE "
     "opened on line 14) [BW001]\n"
     "P.prg:26:1: error: Keyword does not match open block keyword (CATCH inside the SCAN opened "
     "on line 13) [BW004]\n"
     "P.prg:29:1: error: Keyword does not match open block keyword (FINALLY inside the SCAN opened "
     "on line 13) [BW004]\n"
     "P.prg:31:1: error: Keyword does not match open block keyword (ENDTRY closing the SCAN opened "
     "on line 13) [BW001]\n"},
    {"invoices.prg", "endif_and_endfor_swapped", 36, 37,
     "P.prg:33:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the "
     "file) [BW002]\n"
     "P.prg:36:1: error: Keyword does not match open block keyword (ENDFOR closing the IF opened "
     "on line 34) [BW001]\n"},
    {"forms.prg", "enddefine_dropped", 39, 0,
     "P.prg:2:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DEFINE CLASS not closed before the "
     "DEFINE CLASS on line 40) [BW002]\n"},
    {"forms.prg", "endtry_dropped_in_a_method", 38, 0,
     "P.prg:35:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (TRY not closed before the ENDDEFINE "
     "on line 38) [BW002]\n"},
    {"forms.prg", "endfor_dropped_in_a_method", 16, 0,
     "P.prg:12:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (WITH not closed before the ENDPROC on "
     "line 18) [BW002]\n"
     "P.prg:14:10: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the ENDPROC on "
     "line 18) [BW002]\n"
     "P.prg:16:7: error: Keyword does not match open block keyword (ENDWITH closing the FOR opened "
     "on line 14) [BW001]\n"},
    {"forms.prg", "endwith_dropped_in_a_method", 17, 0,
     "P.prg:12:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (WITH not closed before the ENDPROC on "
     "line 18) [BW002]\n"},
    {"forms.prg", "endscan_dropped_in_a_function", 30, 0,
     "P.prg:28:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (SCAN not closed before the ENDFUNC on "
     "line 31) [BW002]\n"},
    {"forms.prg", "endcase_dropped_in_a_method", 49, 0,
     "P.prg:44:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO CASE not closed before the ENDPROC "
     "on line 49) [BW002]\n"},
    {"forms.prg", "endfor_and_endwith_swapped", 16, 17,
     "P.prg:12:7: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (WITH not closed before the ENDPROC on "
     "line 19) [BW002]\n"
     "P.prg:16:7: error: Keyword does not match open block keyword (ENDWITH closing the FOR opened "
     "on line 14) [BW001]\n"},
};

// The fixture with the line dropped or the two lines swapped.
std::string planted(const VfpPlant& plant) {
    std::vector<std::string> lines;
    std::istringstream text(vfp_fixture(plant.file));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    auto at = static_cast<std::size_t>(plant.line - 1);
    if (plant.other == 0)
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    else
        std::swap(lines[at], lines[static_cast<std::size_t>(plant.other - 1)]);
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Names the case in test messages.
void PrintTo(const VfpPlant& plant, std::ostream* out) {
    *out << plant.name;
}

class VfpPlantTest : public BwTest, public ::testing::WithParamInterface<VfpPlant> {};

TEST_P(VfpPlantTest, PlantedErrorIsReportedAtItsStatementOrOpener) {
    write_file("P.prg", planted(GetParam()));
    BwRun run = run_bw({"--check", "P.prg"});
    EXPECT_EQ(run.console, GetParam().findings);
    EXPECT_EQ(run.status, 2);
}

INSTANTIATE_TEST_SUITE_P(VfpFixtures, VfpPlantTest, ::testing::ValuesIn(vfp_plants),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char* name;
    const char* file;
    std::string_view source;
    std::string_view note; // after "FILE: note: checked as "
};

// One small file per rule of the choice, then mixed files.
const ChoiceCase choice_cases[] = {
    {"define_class", "a.prg", "DEFINE CLASS Foo AS Custom\nENDDEFINE\n",
     "vfp (DEFINE CLASS on line 1)"},
    {"try", "a.prg", "* guarded\nTRY\n   x = 1\nCATCH\nENDTRY\n", "vfp (TRY on line 2)"},
    {"endtry", "a.prg", "x = 1\nENDTRY\n", "vfp (ENDTRY on line 2)"},
    {"with", "a.prg", "WITH oForm\n   .Caption = \"x\"\nENDWITH\n", "vfp (WITH on line 1)"},
    {"lparameters", "a.prg", "LPARA tcName\n", "vfp (LPARAMETERS on line 1)"},
    {"endproc", "a.prg", "PROCEDURE p\nENDPROC\n", "vfp (ENDPROC on line 2)"},
    {"scan", "a.prg", "SCAN FOR a\nENDSCAN\n", "foxpro (SCAN on line 1)"},
    {"endscan", "a.prg", "x = 1\nENDSCAN\n", "foxpro (ENDSCAN on line 2)"},
    {"endfor", "a.prg", "FOR i = 1 TO 3\nENDFOR\n", "foxpro (ENDFOR on line 2)"},
    {"printjob", "a.prg", "PRINTJOB\nENDPRINTJOB\n", "foxpro (PRINTJOB on line 1)"},
    {"switch", "a.prg", "SWITCH n\nCASE 1\nENDSWITCH\n", "harbour (SWITCH on line 1)"},
    {"inline_assignment", "a.prg", "x = 1\nn := 2\n", "harbour (:= on line 2)"},
    {"local", "a.prg", "LOCAL n\n", "harbour (LOCAL on line 1)"},
    {"static", "a.prg", "STATIC s_n\n", "harbour (STATIC on line 1)"},
    {"line_comment", "a.prg", "x = 1  // one\n", "harbour (// on line 1)"},
    {"block_comment", "a.prg", "/* a note */\n", "harbour (/* */ on line 1)"},
    {"for_each", "a.prg", "FOR EACH x IN a\nNEXT\n", "harbour (FOR EACH on line 1)"},
    {"include", "a.prg", "#include \"inkey.ch\"\n", "harbour (#include on line 1)"},
    {"none", "a.prg", "IF a\n   STORE 1 TO x\nENDIF\n", "dbase3 (no construct of a later dialect)"},
    // Mixed files: Visual FoxPro's constructs first, then FoxPro 2's, then
    // Harbour's; ENDFOR, which Harbour has too, yields to Harbour's.
    {"vfp_before_harbour", "a.prg", "LOCAL n\nx := 1\nTRY\nENDTRY\n", "vfp (TRY on line 3)"},
    {"foxpro_before_harbour", "a.prg", "LOCAL n\nSCAN\nENDSCAN\n", "foxpro (SCAN on line 2)"},
    {"endfor_yields_to_harbour", "a.prg", "FOR i := 1 TO 3\nENDFOR\n", "harbour (:= on line 1)"},
    {"endfor_with_scan", "a.prg", "FOR i = 1 TO 3\nENDFOR\nLOCAL n\nSCAN\nENDSCAN\n",
     "foxpro (SCAN on line 4)"},
    {"with_object_is_harbour", "a.prg", "WITH OBJECT o\n   :x := 1\nENDWITH\n",
     "harbour (:= on line 2)"},
    // Strings and comments show nothing; keywords as names are no clues.
    {"clues_in_strings_and_comments", "a.prg",
     "* LOCAL n := 1 // SWITCH\n&& TRY\nx = \"http://a\" + 'b := c' + \"/* d */\"\nscan = 1\n",
     "dbase3 (no construct of a later dialect)"},
    // The extension never decides.
    {"screen_file_of_harbour", "menu.spr", "LOCAL n\n", "harbour (LOCAL on line 1)"},
    {"menu_file_of_dbase3", "main.mpr", "DO WHILE .T.\nENDDO\n",
     "dbase3 (no construct of a later dialect)"},
};

// Names the case in test messages.
void PrintTo(const ChoiceCase& choice, std::ostream* out) {
    *out << choice.name;
}

class ChoiceTest : public BwTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, ConstructsChooseTheDialect) {
    const ChoiceCase& choice = GetParam();
    write_file(choice.file, choice.source);
    BwRun run = run_bw({"--check", "--verbose", choice.file});
    std::string note = std::string(choice.file) + ": note: checked as " + std::string(choice.note);
    std::size_t at = run.console.find(std::string(choice.file) + ": note: ");
    ASSERT_NE(at, std::string::npos) << run.console;
    EXPECT_EQ(run.console.substr(at, run.console.find('\n', at) - at), note);
}

INSTANTIATE_TEST_SUITE_P(Auto, ChoiceTest, ::testing::ValuesIn(choice_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using ChoiceRunTest = BwTest;

TEST_F(ChoiceRunTest, ChosenDialectChecksTheFileAndAForcedOneIsNamed) {
    write_file("menu.prg", "SWITCH nKey\nCASE 1\n   EXIT\nOTHERWISE\nENDSWITCH\n");
    BwRun chosen = run_bw({"--check", "--verbose", "menu.prg"});
    EXPECT_EQ(chosen.console, "menu.prg: note: checked as harbour (SWITCH on line 1)\n");
    EXPECT_EQ(chosen.status, 0);
    BwRun forced = run_bw({"--check", "--verbose", "--dialect=clipper", "menu.prg"});
    EXPECT_EQ(forced.console,
              "menu.prg:1:1: warning: SWITCH \u2026 ENDSWITCH is not Clipper 5; checked as a plain "
              "statement (SWITCH of another dialect) [BW011]\n"
              "menu.prg:2:1: error: a block was closed off when there was not a block open (CASE "
              "with no block open) [BW003]\n"
              "menu.prg:3:4: error: a block was closed off when there was not a block open (EXIT "
              "with no block open) [BW003]\n"
              "menu.prg:4:1: error: a block was closed off when there was not a block open "
              "(OTHERWISE with no block open) [BW003]\n"
              "menu.prg: note: checked as clipper (--dialect=clipper)\n");
}

TEST_F(ChoiceRunTest, PipeIsChosenFromItsStartAndReadWhole) {
    // More than the 4 MiB kept to choose from, then a stray closer.
    std::string program = "LOCAL n\n";
    while (program.size() < (5 << 20))
        program += "* filler line of a long program\n";
    program += "ENDSWITCH\n";
    write_file("long.prg", program);
    long long lines = static_cast<long long>(std::count(program.begin(), program.end(), '\n'));
    CommandResult piped = run_command("cd '" + work.string() +
                                      "' && cat long.prg | '" BW_PATH "' --check --verbose -");
    EXPECT_EQ(piped.output, "/dev/stdin:" + std::to_string(lines) +
                                ":1: error: a block was closed off when there was not a block "
                                "open (ENDSWITCH with no block open) [BW003]\n"
                                "/dev/stdin: note: checked as harbour (LOCAL on line 1)\n");
    EXPECT_EQ(piped.status, 2);
}

struct SeverityCase {
    const char* name;
    std::vector<std::string> options;
    std::string_view source;
    std::string_view findings;
    int status;
};

// Errors where the compiler refuses the program, warnings where it accepts
// code that is almost surely wrong; warnings fail only when asked to.
const SeverityCase severity_cases[] = {
    {"other_dialect_under_a_forced_one",
     {"--dialect=dbase3"},
     "FOR i = 1 TO 3\n   ? i\nNEXT\n",
     "T.prg:1:1: warning: FOR \u2026 NEXT is not dBASE III; checked as a plain statement (FOR of "
     "another dialect) [BW011]\n",
     0},
    {"warnings_as_errors",
     {"--dialect=dbase3", "--warnings-as-errors"},
     "FOR i = 1 TO 3\nNEXT\n",
     "T.prg:1:1: warning: FOR \u2026 NEXT is not dBASE III; checked as a plain statement (FOR of "
     "another dialect) [BW011]\n",
     2},
    {"exit_after_return",
     {"--dialect=harbour"},
     "SWITCH n\nCASE 1\n   RETURN 5\n   EXIT\nCASE 2\n   EXIT\nENDSWITCH\n",
     "T.prg:4:4: warning: a statement after a RETURN in the same block is never run (EXIT after a "
     "RETURN inside the SWITCH opened on line 1) [BW012]\n",
     0},
    {"empty_case_before_otherwise",
     {"--dialect=foxpro"},
     "DO CASE\nCASE a\n   x = 1\nCASE b\n* nothing\nOTHERWISE\n   x = 2\nENDCASE\n",
     "T.prg:4:1: warning: a CASE without statements is followed by OTHERWISE only (CASE on line 4 "
     "followed by the OTHERWISE on line 6) [BW013]\n",
     0},
    {"errors_and_warnings",
     {"--dialect=vfp"},
     "SWITCH n\nENDIF\n",
     "T.prg:1:1: warning: SWITCH \u2026 ENDSWITCH is not Visual FoxPro; checked as a plain "
     "statement (SWITCH of another dialect) [BW011]\n"
     "T.prg:2:1: error: a block was closed off when there was not a block open (ENDIF with no "
     "block open) [BW003]\n",
     2},
    {"exit_leaving_a_try_in_foxpro_2",
     {"--dialect=foxpro"},
     "TRY\n   IF x\n      EXIT\n   ENDIF\nCATCH\nENDTRY\n",
     "",
     0},
};

// Names the case in test messages.
void PrintTo(const SeverityCase& severity, std::ostream* out) {
    *out << severity.name;
}

class SeverityTest : public BwTest, public ::testing::WithParamInterface<SeverityCase> {};

TEST_P(SeverityTest, FindingsHaveTheirSeverityAndTheStatusFollows) {
    const SeverityCase& severity = GetParam();
    write_file("T.prg", severity.source);
    std::vector<std::string> arguments{"--check"};
    arguments.insert(arguments.end(), severity.options.begin(), severity.options.end());
    arguments.emplace_back("T.prg");
    BwRun run = run_bw(arguments);
    EXPECT_EQ(run.console, severity.findings);
    EXPECT_EQ(run.status, severity.status);
}

INSTANTIATE_TEST_SUITE_P(Severities, SeverityTest, ::testing::ValuesIn(severity_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VfpTest, ClassicListingShowsErrorsOnlyAndKeepsDbase3ByDefault) {
    // FOR is no dBASE III block: the classic run lists it without a word.
    write_file("TEST.PRG", "FOR i = 1 TO 3\r\nNEXT\r\n");
    EXPECT_EQ(run_bw({"test", "out.lst"}).status, 0);
    EXPECT_EQ(read_file("OUT.LST"),
              disk_file(std::string(listing_start) + "\n     1    FOR i = 1 TO 3"
                                                     "\n     2    NEXT"
                                                     "\nProcedure blocked correctly"));
}

} // namespace
