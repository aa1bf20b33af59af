// The dialects: Clipper's and FoxPro's block structures, comments and
// assignments drawn in the listing; the check mode's findings on whole
// real-style programs with and without planted errors; the check mode as
// editors and CI run it: paths, several files, a pipe, exit statuses.
#include "bw_test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct DialectCase {
    const char* name;
    const char* option; // "/c", "/x" or "" for dBASE III
    std::string_view source;
    std::string_view listing; // readable, after the listing start
    int status;
};

const DialectCase dialect_cases[] = {
    {"clipper_loops_sequences_and_ends", "/c",
     "WHILE .T.\nFOR i := 1 TO 3\nLOOP\nNEXT i\nEXIT\nEND\nBEGIN SEQUENCE\nBREAK\n"
     "RECOVER USING e\nEND SEQUENCE\nIF a\nELSEIF b\nELSE\nEND\nDO CASE\nCASE x\nEND\n",
     "\n     1 ┌──WHILE .T."
     "\n     2 │  ┌──FOR i := 1 TO 3"
     "\n     3 <==<=====LOOP"
     "\n     4 │  └──NEXT i"
     "\n     5 <=====EXIT"
     "\n     6 └──END"
     "\n     7 ┌──BEGIN SEQUENCE"
     "\n     8 │     BREAK"
     "\n     9 ├──RECOVER USING e"
     "\n    10 └──END SEQUENCE"
     "\n    11 ┌──IF a"
     "\n    12 ├──ELSEIF b"
     "\n    13 ├──ELSE"
     "\n    14 └──END"
     "\n    15 ┌──DO CASE"
     "\n    16 ├──CASE x"
     "\n    17 └──END"
     "\nProcedure blocked correctly",
     0},
    {"clipper_comments_declarations_and_functions", "/c",
     "#include \"x.ch\"\n/* IF this\nENDDO that */\n// ENDIF\nLOCAL a := 1, b, c := \"x\"\n"
     "a += 2  // ENDIF\nSTATIC FUNCTION f()\nd := .T. && IF\n",
     "\n     1    #include \"x.ch\""
     "\n     2    /* IF this"
     "\n     3    ENDDO that */"
     "\n     4    // ENDIF"
     "\n     5    LOCAL a := 1, b, c := \"x\""
     "\n     6    a += 2  // ENDIF"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: A"
     "\n\n       line number   variable type"
     "\n               5          N"
     "\n               6          N"
     "\n\n\nVariable trace for: C"
     "\n\n       line number   variable type"
     "\n               5          C"
     "\n\n*****************"
     "\n* NEW PROCEDURE *"
     "\n*****************"
     "\n     7    STATIC FUNCTION f()"
     "\n     8    d := .T. && IF"
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: D"
     "\n\n       line number   variable type"
     "\n               8          L",
     0},
    {"clipper_for_closed_by_enddo", "/c", "FOR i := 1 TO 3\nENDDO\nNEXT\n",
     "\n     1 ┌──FOR i := 1 TO 3••"
     "\nKeyword does not match open block keyword"
     "\n     2 ???   ENDDO"
     "\n     3 └──NEXT"
     "\nProcedure blocked correctly",
     2},
    {"foxpro_scans_fors_and_print_jobs", "/x",
     "SCAN FOR a\nLOOP\nFOR i = 1 TO 2\nEXIT\nENDFOR\nFOR j = 1 TO 2\nNEXT\nENDSCAN\n"
     "PRINTJOB\n&& ENDPRINTJOB\nENDPRINTJOB\nFUNCTION f\n",
     "\n     1 ┌──SCAN FOR a"
     "\n     2 <=====LOOP"
     "\n     3 │  ┌──FOR i = 1 TO 2"
     "\n     4 <==<=====EXIT"
     "\n     5 │  └──ENDFOR"
     "\n     6 │  ┌──FOR j = 1 TO 2"
     "\n     7 │  └──NEXT"
     "\n     8 └──ENDSCAN"
     "\n     9 ┌──PRINTJOB"
     "\n    10 │     && ENDPRINTJOB"
     "\n    11 └──ENDPRINTJOB"
     "\nProcedure blocked correctly"
     "\n\n*****************"
     "\n* NEW PROCEDURE *"
     "\n*****************"
     "\n    12    FUNCTION f"
     "\nProcedure blocked correctly",
     0},
    {"foxpro_memory_variable_prefix", "/x",
     "m.total = 0\nSTORE \"x\" TO m.name, m.city\nm.count = m.total + 1\n"
     "ACCEPT \"?\" TO m.answer\nm = \"y\"\n",
     "\n     1    m.total = 0"
     "\n     2    STORE \"x\" TO m.name, m.city"
     "\n     3    m.count = m.total + 1"
     "\n     4    ACCEPT \"?\" TO m.answer"
     "\n     5    m = \"y\""
     "\nProcedure blocked correctly"
     "\n\n\nVariable trace for: ANSWER"
     "\n\n       line number   variable type"
     "\n               4          C"
     "\n\n\nVariable trace for: CITY"
     "\n\n       line number   variable type"
     "\n               2          C"
     "\n\n\nVariable trace for: COUNT"
     "\n\n       line number   variable type"
     "\n               3          N"
     "\n\n\nVariable trace for: M"
     "\n\n       line number   variable type"
     "\n               5          C"
     "\n\n\nVariable trace for: NAME"
     "\n\n       line number   variable type"
     "\n               2          C"
     "\n\n\nVariable trace for: TOTAL"
     "\n\n       line number   variable type"
     "\n               1          N",
     0},
    {"dbase3_knows_none_of_them", "", "WHILE .T.\nENDDO\nSCAN\nFUNCTION f\n",
     "\n     1    WHILE .T.••"
     "\na block was closed off when there was not a block open"
     "\n     2    ENDDO"
     "\n     3    SCAN"
     "\n     4    FUNCTION f"
     "\nProcedure blocked correctly",
     2},
};

// Names the case in test messages.
void PrintTo(const DialectCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class DialectListingTest : public BwTest, public ::testing::WithParamInterface<DialectCase> {};

TEST_P(DialectListingTest, ListingShowsTheDialectsBlocks) {
    const DialectCase& dialect_case = GetParam();
    write_file("TEST.PRG", dialect_case.source);
    std::vector<std::string> arguments{"test", "out.lst"};
    if (*dialect_case.option != 0)
        arguments.emplace_back(dialect_case.option);
    EXPECT_EQ(run_bw(arguments).status, dialect_case.status);
    EXPECT_EQ(read_file("OUT.LST"),
              disk_file(std::string(listing_start) + std::string(dialect_case.listing)));
}

INSTANTIATE_TEST_SUITE_P(Dialects, DialectListingTest, ::testing::ValuesIn(dialect_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using DialectTest = BwTest;

TEST_F(DialectTest, OptionReportNamesAChosenDialectOnly) {
    write_file("TEST.PRG", "");
    const std::string plain = console_report(false, true, false, "OUT.LST", "TEST.PRG");
    const std::string format_line = "FORMAT FILE                   OFF";
    for (const auto& [option, name] : {std::pair{"/c", "CLIPPER 5"}, {"/x", "FOXPRO 2"}}) {
        std::string report = plain;
        report.insert(report.find(format_line) + format_line.size(),
                      "\n         DIALECT                       " + std::string(name));
        EXPECT_EQ(run_bw({"test", "out.lst", option}).console,
                  dos(report + "\nEnd of Execution\n"));
    }
    EXPECT_EQ(run_bw({"test", "out.lst"}).console, dos(plain + "\nEnd of Execution\n"));
}

struct FixtureCase {
    const char* file;
    const char* dialect;
    std::string_view findings; // the check mode's whole output
};

// Real-style programs of each dialect; the *_ERR files are the same programs
// with three planted errors each, and each is reported at its statement
// (a wrong closer closes nothing, so what follows it is reported too).
const FixtureCase fixture_cases[] = {
    {"ORDERS.PRG", "dbase3", ""},
    {"ORD_ERR.PRG", "dbase3",
     // planted: ENDIF for the inner ENDDO (27), EXIT outside a loop (50),
     // the procedure's last ENDIF left out (51)
     "ORD_ERR.PRG:7:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO WHILE not closed before the "
     "procedure on line 43) [BW002]\n"
     "ORD_ERR.PRG:17:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO CASE not closed before the "
     "procedure on line 43) [BW002]\n"
     "ORD_ERR.PRG:27:10: error: Keyword does not match open block keyword (ENDIF closing the DO "
     "WHILE opened on line 24) [BW001]\n"
     "ORD_ERR.PRG:30:7: error: Keyword does not match open block keyword (CASE inside the DO "
     "WHILE opened on line 24) [BW004]\n"
     "ORD_ERR.PRG:34:7: error: Keyword does not match open block keyword (CASE inside the DO "
     "WHILE opened on line 24) [BW004]\n"
     "ORD_ERR.PRG:36:7: error: Keyword does not match open block keyword (OTHERWISE inside the DO "
     "WHILE opened on line 24) [BW004]\n"
     "ORD_ERR.PRG:38:4: error: Keyword does not match open block keyword (ENDCASE closing the DO "
     "WHILE opened on line 24) [BW001]\n"
     "ORD_ERR.PRG:50:1: error: a block was closed off when there was not a block open (EXIT with "
     "no block open) [BW003]\n"
     "ORD_ERR.PRG:51:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the end "
     "of the file) [BW002]\n"},
    {"INVOICE.PRG", "clipper", ""},
    {"INV_ERR.PRG", "clipper",
     // planted: NEXT for ENDDO (38), ELSEIF for a CASE (62), END SEQUENCE
     // left out (opened on 55)
     "INV_ERR.PRG:22:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (WHILE not closed before the "
     "procedure on line 53) [BW002]\n"
     "INV_ERR.PRG:38:7: error: Keyword does not match open block keyword (NEXT closing the DO "
     "WHILE opened on line 27) [BW001]\n"
     "INV_ERR.PRG:55:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (BEGIN SEQUENCE not closed "
     "before the procedure on line 80) [BW002]\n"
     "INV_ERR.PRG:62:10: error: Keyword does not match open block keyword (ELSEIF inside the DO "
     "CASE opened on line 59) [BW004]\n"},
    {"CUSTLIST.PRG", "foxpro", ""},
    {"CUST_ERR.PRG", "foxpro",
     // planted: ENDSCAN for ENDFOR (25), ENDPRINTJOB left out (opened on
     // 32), LOOP outside a loop (58)
     "CUST_ERR.PRG:14:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (SCAN not closed before the "
     "procedure on line 30) [BW002]\n"
     "CUST_ERR.PRG:20:4: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the "
     "procedure on line 30) [BW002]\n"
     "CUST_ERR.PRG:25:4: error: Keyword does not match open block keyword (ENDSCAN closing the "
     "FOR opened on line 20) [BW001]\n"
     "CUST_ERR.PRG:26:1: error: Keyword does not match open block keyword (ENDSCAN closing the "
     "FOR opened on line 20) [BW001]\n"
     "CUST_ERR.PRG:32:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (PRINTJOB not closed before "
     "the procedure on line 48) [BW002]\n"
     "CUST_ERR.PRG:58:1: error: a block was closed off when there was not a block open (LOOP "
     "with no block open) [BW003]\n"},
};

// Names the case in test messages.
void PrintTo(const FixtureCase& test_case, std::ostream* out) {
    *out << test_case.file;
}

class FixtureTest : public BwTest, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(FixtureTest, CheckModeReportsThePlantedErrorsOnly) {
    const FixtureCase& fixture = GetParam();
    write_file(fixture.file, file_bytes(std::filesystem::path(BW_FIXTURES) / fixture.file));
    BwRun run = run_bw({"--check", std::string("--dialect=") + fixture.dialect, fixture.file});
    EXPECT_EQ(run.status, fixture.findings.empty() ? 0 : 2);
    EXPECT_EQ(run.console, fixture.findings);
    // The classic run agrees: status 2 exactly when there are findings.
    std::string option = fixture.dialect == std::string("clipper")  ? "/c"
                         : fixture.dialect == std::string("foxpro") ? "/x"
                                                                    : "";
    std::vector<std::string> classic{fixture.file, "out.lst"};
    if (!option.empty())
        classic.push_back(option);
    EXPECT_EQ(run_bw(classic).status, run.status);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureTest, ::testing::ValuesIn(fixture_cases),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

using CheckModeTest = BwTest;

TEST_F(CheckModeTest, ReportsSeveralFilesByPathAsFound) {
    std::filesystem::create_directory(work / "src");
    write_file("src/ONE.PRG", "* one\r\nIF A\r\nENDDO\r\nENDIF\r\n");
    write_file("src/two.prg", "IF A\r\nENDIF\r\n");
    write_file("Three.Prg", "DO CASE\r\n");
    BwRun run = run_bw({"--check", "src/one", "src/TWO.PRG", "three.prg"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.console, "src/ONE.PRG:3:1: error: Keyword does not match open block keyword "
                           "(ENDDO closing the IF opened on line 2) [BW001]\n"
                           "Three.Prg:1:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (DO CASE not "
                           "closed before the end of the file) [BW002]\n");
    // Nothing else is written: no listing, no copy.
    EXPECT_EQ(file_names(), (std::vector<std::string>{"Three.Prg", "src"}));
}

TEST_F(CheckModeTest, ContinuedStatementIsReportedOnItsFirstLine) {
    write_file("TEST.PRG", "IF A .AND. ;\r\n   B\r\nELSE ;\r\n\r\nENDDO\r\nENDIF\r\n");
    BwRun run = run_bw({"--check", "test"});
    EXPECT_EQ(run.console, "TEST.PRG:5:1: error: Keyword does not match open block keyword (ENDDO "
                           "closing the IF opened on line 1) [BW001]\n");
}

TEST_F(CheckModeTest, ExitStatusSaysWhetherEveryFileWasRead) {
    write_file("GOOD.PRG", "IF A\r\nENDIF\r\n");
    write_file("BAD.PRG", "ENDIF\r\n");
    const std::string bad = ":1:1: error: a block was closed off when there was not a block open "
                            "(ENDIF with no block open) [BW003]\n";
    struct {
        std::vector<std::string> arguments;
        int status;
        std::string console;
        std::string errors;
    } cases[] = {
        {{"--check", "good"}, 0, "", ""},
        {{"--check", "--dialect=foxpro", "good", "bad"}, 2, "BAD.PRG" + bad, ""},
        // A missing file: the others are still checked.
        {{"--check", "missing", "bad"},
         1,
         "BAD.PRG" + bad,
         "missing: error: cannot be read: No such file or directory\n"},
        // A folder is walked.
        {{"--check", "."}, 2, "./BAD.PRG" + bad, ""},
        {{"--check"}, 2, "", "bw: --check needs a file or folder to check: bw --check PATH\n"},
        {{"--check", "--dialect=cobol", "good"},
         2,
         "",
         "bw: unknown dialect cobol (auto, dbase3, clipper, harbour, foxpro or vfp)\n"},
        {{"--check", "--format=xml", "good"},
         2,
         "",
         "bw: unknown format xml (text, json or sarif)\n"},
        {{"--check", "--jobs=0", "good"},
         2,
         "",
         "bw: --jobs takes a number from 1 to 1024, not 0\n"},
    };
    for (const auto& check : cases) {
        BwRun run = run_bw(check.arguments);
        EXPECT_EQ(run.status, check.status) << check.arguments.back();
        EXPECT_EQ(run.console, check.console) << check.arguments.back();
        EXPECT_EQ(run.errors, check.errors) << check.arguments.back();
    }
}

TEST_F(CheckModeTest, ReadsAPipeToItsEnd) {
    ASSERT_EQ(mkfifo((work / "piped.prg").c_str(), 0644), 0);
    pid_t writer = fork();
    if (writer == 0) {
        std::string program;
        for (int i = 0; i < 20000; ++i)
            program += "* filler line\n";
        program += "ENDCASE\n";
        FILE* pipe = std::fopen((work / "piped.prg").c_str(), "w");
        std::fwrite(program.data(), 1, program.size(), pipe);
        std::fclose(pipe);
        _exit(0);
    }
    BwRun run = run_bw({"--check", "piped.prg"});
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.console, "piped.prg:20001:1: error: a block was closed off when there was not "
                           "a block open (ENDCASE with no block open) [BW003]\n");
}

} // namespace
