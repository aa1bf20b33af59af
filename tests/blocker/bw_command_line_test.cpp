// The command line of the real bw program: names, options and their
// messages, the usage text, missing sources, listing files that cannot be
// created or would replace the source, and the printer through the spooler.
#include "bw_test_support.h"

#include <fstream>

namespace {

// What the working folder holds before the run besides the source.
enum class Setup {
    none,
    lp,
    lpr,
    failing_lp,
    folder_named_out_lst,
    lower_case_names,
    out_lst_on_full_device
};

struct CommandCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string source_name;
    Setup setup;
    int status;
    std::string console;            // readable
    std::vector<std::string> files; // the working folder afterwards
    std::string listing_file;       // where the listing must be, "" for none
    bool printed = false;           // whether the printer got the listing
};

const std::string source = "* kept\r\n";
const std::string end_message = "\nEnd of Execution\n";

// The listing of `source`, readable.
std::string listing() {
    return std::string(listing_start) + "\n     1    * kept\nProcedure blocked correctly";
}

const std::string usage = "\nThe proper syntax for executing Blockwise is:"
                          "\n\n          bw <source name> [<file name>] [/p] [/g] [/f]"
                          "\n\nfor example   bw demo.prg /p /g /f"
                          "\n\nthis will block demo.prg dbase source file and route the output"
                          "\nto the printer with graphic characters. It will also create a"
                          "\nformatted dbase file of the source program named demo.tab"
                          "\n\nthe braces [] means that an option is being defined";

// The report of a run with no options listing on the console.
std::string on_console(std::string_view input_name) {
    return console_report(false, true, false, "CON:", input_name) + "\n" + listing() + end_message;
}

// The report of a run listing to a file.
std::string to_file(std::string_view output_name, bool format = false) {
    return console_report(false, true, format, output_name, "TEST.PRG") + end_message;
}

std::vector<CommandCase> command_cases() {
    return {
        {"option_only", {"/p"}, "TEST.PRG", Setup::none, 1, usage + end_message, {"TEST.PRG"}, ""},
        {"name_only",
         {"test"},
         "TEST.PRG",
         Setup::none,
         0,
         on_console("TEST.PRG"),
         {"TEST.PRG"},
         ""},
        {"printer",
         {"test.prg", "/p"},
         "TEST.PRG",
         Setup::lp,
         0,
         console_report(true, false, false, "$LST", "TEST.PRG") + end_message,
         {"TEST.PRG"},
         "",
         true},
        {"printer_through_lpr",
         {"test", "/p/g"},
         "TEST.PRG",
         Setup::lpr,
         0,
         console_report(true, true, false, "$LST", "TEST.PRG") + end_message,
         {"TEST.PRG"},
         "",
         true},
        {"printer_overrides_listing_file",
         {"test", "out.lst", "/p"},
         "TEST.PRG",
         Setup::lp,
         0,
         console_report(true, false, false, "$LST", "TEST.PRG") + end_message,
         {"TEST.PRG"},
         "",
         true},
        {"print_spooler_refuses_the_job",
         {"test", "/p"},
         "TEST.PRG",
         Setup::failing_lp,
         1,
         console_report(true, false, false, "$LST", "TEST.PRG") +
             "\nOUT_PUT: writing $LST failed: the spooler ended with status 3" + end_message,
         {"TEST.PRG"},
         ""},
        {"listing_file_on_a_full_disk",
         {"test", "out.lst"},
         "TEST.PRG",
         Setup::out_lst_on_full_device,
         1,
         console_report(false, true, false, "OUT.LST", "TEST.PRG") +
             "\nOUT_PUT: writing OUT.LST failed: No space left on device" + end_message,
         {"OUT.LST", "TEST.PRG"},
         ""},
        {"no_print_spooler",
         {"test", "/p"},
         "TEST.PRG",
         Setup::none,
         1,
         "\n$LST: no print spooler (lp or lpr) was found; nothing is printed." + end_message,
         {"TEST.PRG"},
         ""},
        {"listing_file_and_formatted_copy",
         {"test", "out.lst", "/f"},
         "TEST.PRG",
         Setup::none,
         0,
         to_file("OUT.LST", true),
         {"OUT.LST", "TEST.PRG", "TEST.TAB"},
         "OUT.LST"},
        {"long_name",
         {"verylongname"},
         "VERYLONG.PRG",
         Setup::none,
         0,
         on_console("VERYLONG.PRG"),
         {"VERYLONG.PRG"},
         ""},
        {"long_name_and_extension",
         {"verylongname.prgx"},
         "VERYLONG.PRG",
         Setup::none,
         0,
         on_console("VERYLONG.PRG"),
         {"VERYLONG.PRG"},
         ""},
        {"base_name_of_eight_keeps_its_extension",
         {"abcdefgh.prgxyz"},
         "ABCDEFGH.PRGX",
         Setup::none,
         0,
         on_console("ABCDEFGH.PRGX"),
         {"ABCDEFGH.PRGX"},
         ""},
        {"listing_name_cut_and_option_after_a_lone_slash",
         {"test", "listingfilename.lst", "/", "f"},
         "TEST.PRG",
         Setup::none,
         0,
         to_file("LISTINGFILENA", true),
         {"LISTINGFILENA", "TEST.PRG", "TEST.TAB"},
         "LISTINGFILENA"},
        {"invalid_option",
         {"test", "/z"},
         "TEST.PRG",
         Setup::none,
         0,
         "\nINVALID OPTION SPECIFIED" + on_console("TEST.PRG"),
         {"TEST.PRG"},
         ""},
        {"two_letters_are_one_invalid_option",
         {"test", "/pg"},
         "TEST.PRG",
         Setup::none,
         0,
         "\nINVALID OPTION SPECIFIED" + on_console("TEST.PRG"),
         {"TEST.PRG"},
         ""},
        {"word_after_listing_name",
         {"test", "out", "junk"},
         "TEST.PRG",
         Setup::none,
         0,
         "\nINVALID OPTION:  JUNK" + to_file("OUT"),
         {"OUT", "TEST.PRG"},
         "OUT"},
        {"long_message_continues_on_the_next_line",
         {"test", "out", std::string(90, 'x')},
         "TEST.PRG",
         Setup::none,
         0,
         "\nINVALID OPTION:  " + std::string(63, 'X') + "\n" + std::string(27, 'X') +
             to_file("OUT"),
         {"OUT", "TEST.PRG"},
         "OUT"},
        {"missing_source",
         {"missing"},
         "TEST.PRG",
         Setup::none,
         1,
         "\nfile name MISSING.PRG not found." + end_message,
         {"TEST.PRG"},
         ""},
        {"names_match_regardless_of_case",
         {"test", "out.lst"},
         "test.prg",
         Setup::lower_case_names,
         0,
         to_file("OUT.LST"),
         {"out.lst", "test.prg"},
         "out.lst"},
        {"listing_file_cannot_be_created",
         {"test", "out.lst"},
         "TEST.PRG",
         Setup::folder_named_out_lst,
         0,
         on_console("TEST.PRG"),
         {"OUT.LST", "TEST.PRG"},
         ""},
        {"listing_file_would_replace_source",
         {"test", "test.prg"},
         "TEST.PRG",
         Setup::none,
         0,
         on_console("TEST.PRG"),
         {"TEST.PRG"},
         ""},
        {"listing_file_would_replace_formatted_copy",
         {"test", "test.tab", "/f"},
         "TEST.PRG",
         Setup::none,
         0,
         console_report(false, true, true, "CON:", "TEST.PRG") + "\n" + listing() + end_message,
         {"TEST.PRG", "TEST.TAB"},
         ""},
        {"formatted_copy_would_replace_source",
         {"test.tab", "/f"},
         "TEST.TAB",
         Setup::none,
         1,
         "\nDISK_OUT: the formatted copy TEST.TAB cannot be created: it is the source file" +
             end_message,
         {"TEST.TAB"},
         ""},
    };
}

// Names the case in test messages.
void PrintTo(const CommandCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class CommandLineTest : public BwTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandLineTest, ConsoleAndFiles) {
    const CommandCase& command = GetParam();
    write_file(command.source_name, source);
    if (command.setup == Setup::lp)
        install_fake_lp("lp");
    if (command.setup == Setup::lpr)
        install_fake_lp("lpr");
    if (command.setup == Setup::failing_lp) {
        std::filesystem::path program = root / "bin" / "lp";
        std::ofstream(program) << "#!/bin/sh\n/bin/cat > /dev/null\nexit 3\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    if (command.setup == Setup::out_lst_on_full_device)
        std::filesystem::create_symlink("/dev/full", work / "OUT.LST");
    if (command.setup == Setup::folder_named_out_lst)
        std::filesystem::create_directory(work / "OUT.LST");
    if (command.setup == Setup::lower_case_names)
        write_file("out.lst", std::string(100000, '-')); // an older, longer listing

    BwRun run = run_bw(command.arguments);
    EXPECT_EQ(run.status, command.status);
    EXPECT_EQ(run.console, dos(command.console));
    EXPECT_EQ(file_names(), command.files);
    EXPECT_EQ(read_file(command.source_name), source);
    if (!command.listing_file.empty()) {
        EXPECT_EQ(read_file(command.listing_file), disk_file(listing()));
    }
    if (command.printed) {
        EXPECT_EQ(printed(),
                  dos("♀\n\nBlocking  TEST.PRG  Page         1\n\n\n\n" + listing() + "♀"));
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandLineTest, ::testing::ValuesIn(command_cases()),
                         [](const auto& info) { return info.param.name; });

// The Unix-style command line: the usage, refused lines, options with
// their values as the next word, "--" and "-".
using UnixCommandLineTest = BwTest;

// bw alone, -h, --help and --help in a mode print the same usage, which
// names every form, option and dialect; bw alone exits with status 2.
TEST_F(UnixCommandLineTest, UsageIsPrintedAloneAndOnRequest) {
    const BwRun help = run_bw({"--help"});
    ASSERT_EQ(help.status, 0);
    for (const auto& [arguments, status] : std::vector<std::pair<std::vector<std::string>, int>>{
             {{}, 2}, {{"-h"}, 0}, {{"--check", "--help"}, 0}, {{"test", "-h"}, 0}}) {
        const BwRun run = run_bw(arguments);
        EXPECT_EQ(run.status, status) << arguments.size();
        EXPECT_EQ(run.console, help.console) << arguments.size();
        EXPECT_EQ(run.errors, "");
    }
    for (const char* named :
         {"bw <source name> [<file name>] [/p] [/g] [/f] [/c | /h | /x | /v]\n", "  /c  ", "  /h  ",
          "  /x  ", "  /v  ", "bw --check [OPTION]... PATH...\n",
          "bw --format [OPTION]... PATH...\n", "bw --lsp\n", "  --dialect=NAME  ",
          "  --format=FORMAT  ", "\n  auto  ", "\n  dbase3  ", "\n  clipper  ", "\n  harbour  ",
          "\n  foxpro  ", "\n  vfp  "})
        EXPECT_NE(help.console.find(named), std::string::npos) << named;
    EXPECT_EQ(file_names(), std::vector<std::string>{});
}

struct RefusedCase {
    std::vector<std::string> arguments;
    std::string errors; // standard error, whole
};

// Lines bw cannot run: the reason on standard error, nothing else written,
// no file opened, status 2.
TEST_F(UnixCommandLineTest, LinesThatCannotBeRunAreRefusedWithStatusTwo) {
    write_file("ORDERS.PRG", source);
    const std::vector<RefusedCase> cases = {
        {{"--chek", "ORDERS"}, "bw: unknown option --chek\n"},
        {{"-x"}, "bw: unknown option -x\n"},
        {{"ORDERS", "-f"}, "bw: unknown option -f\n"},
        {{"--check", "--verbsoe", "ORDERS"}, "bw: unknown option --verbsoe\n"},
        {{"--check", "-j", "ORDERS"}, "bw: unknown option -j\n"},
        {{"--dialect=clipper", "ORDERS"},
         "bw: --dialect belongs to the check mode: bw --check --dialect=clipper FILE\n"},
        {{"ORDERS", "--dialect", "foxpro"},
         "bw: --dialect belongs to the check mode: bw --check --dialect=foxpro FILE\n"},
        {{"ORDERS", "--indent"},
         "bw: --indent belongs to the format mode: bw --format --indent=3 FILE\n"},
        {{"ORDERS", "--format=json"},
         "bw: --format belongs to the check mode: bw --check --format=json FILE\n"},
        {{"ORDERS", "--check"},
         "bw: --check is a mode of its own and comes first: bw --check "
         "FILE\n"},
        {{"-"}, "bw: - (standard input) is read by the check and format modes: bw --check -\n"},
        {{"--check", "--indent=2", "ORDERS"},
         "bw: --indent belongs to the format mode: bw --format --indent=2 FILE\n"},
        {{"--check", "--lsp"}, "bw: --lsp is a mode of its own: bw --lsp\n"},
        {{"--lsp", "ORDERS"}, "bw: the language server takes no files; the editor sends them\n"},
        {{"--check", "ORDERS", "--dialect"}, "bw: --dialect needs a value: --dialect=clipper\n"},
        {{"--check", "--no-ignore=yes", "ORDERS"}, "bw: --no-ignore takes no value\n"},
        {{"--check", "--jobs=2", "--jobs", "3", "ORDERS"}, "bw: --jobs is given twice\n"},
        {{"ORDERS", "/c", "/x"}, "bw: /c and /x name two dialects; give one\n"},
        {{"ORDERS", "/X/C", "/F"}, "bw: /x and /c name two dialects; give one\n"},
        {{"--check", "--dialect", "clipper", "--dialect=foxpro", "ORDERS"},
         "bw: --dialect=clipper and --dialect=foxpro name two dialects; give one\n"},
    };
    for (const RefusedCase& refused : cases) {
        const BwRun run = run_bw(refused.arguments);
        const std::string line = refused.arguments.front() + " ...";
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_EQ(run.errors, refused.errors) << line;
        EXPECT_EQ(run.console, "") << line;
    }
    EXPECT_EQ(file_names(), std::vector<std::string>{"ORDERS.PRG"});
}

// The same dialect twice is one dialect.
TEST_F(UnixCommandLineTest, OneDialectGivenTwiceIsOneDialect) {
    write_file("TEST.PRG", source);
    const BwRun run = run_bw({"test", "/c", "/C", "out.lst"});
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
}

// In the check mode a value may be the next word, "--" ends the options so
// that a file may start with "-", and "-" is standard input.
TEST_F(UnixCommandLineTest, ValuesAfterASpaceEndOfOptionsAndStandardInput) {
    const std::string loop = "FOR I = 1 TO 3\r\nENDDO\r\n";
    write_file("LOOP.PRG", loop);
    write_file("-ODD.PRG", loop);
    const std::string as_clipper =
        "LOOP.PRG:1:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end "
        "of the file) [BW002]\n"
        "LOOP.PRG:2:1: error: Keyword does not match open block keyword (ENDDO closing the FOR "
        "opened on line 1) [BW001]\n";
    // Without --dialect the file shows no construct of a later dialect: it
    // is read as dBASE III, which has no FOR.
    auto as_dbase3 = [](const std::string& path) {
        return path +
               ":1:1: warning: FOR \u2026 NEXT is not dBASE III; checked as a plain statement "
               "(FOR of another dialect) [BW011]\n" +
               path +
               ":2:1: error: a block was closed off when there was not a block open (ENDDO with "
               "no block open) [BW003]\n";
    };
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--check", "--dialect", "clipper", "LOOP"},
          std::vector<std::string>{"--check", "LOOP", "--dialect=clipper"}}) {
        const BwRun run = run_bw(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.console, as_clipper) << arguments[1];
        EXPECT_EQ(run.errors, "");
    }
    const BwRun odd = run_bw({"--check", "--", "-ODD.PRG"});
    EXPECT_EQ(odd.status, 2);
    EXPECT_EQ(odd.console, as_dbase3("./-ODD.PRG"));
    EXPECT_EQ(odd.errors, "");

    const CommandResult piped =
        run_command("cd '" + work.string() + "' && '" BW_PATH "' --check - < LOOP.PRG 2>&1");
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.output, as_dbase3("/dev/stdin"));
}

} // namespace
