// Scripted whole runs of headmend: the dialogue's screens, the bytes of the
// repaired file, the dump and its pauses, failures, and the sound file's
// header record as found at the end of every run.
#include "headmend_test_support.h"

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A sound dBASE III file of 12 fields: header length 418, record length 61.
std::string sound_file() {
    std::vector<DbfField> fields;
    for (int k = 1; k <= 12; ++k) {
        fields.push_back({"field" + std::to_string(k), 5});
    }
    return dbase3_fixture(fields);
}

// A damaged file of 1000 bytes: offset k holds the letter a + k mod 26.
std::string damaged_file() {
    std::string bytes(1000, '\0');
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        bytes[k] = static_cast<char>('a' + k % 26);
    }
    return bytes;
}

// The answers from the first question up to the explanation screen.
Keys answers_to_explanation(const std::string& estimate) {
    return typed({"n", estimate, "y", "damaged", "sound", "n"});
}

// The explanation screen for a dump from `first` to `last`.
std::vector<std::string> explanation_rows(int first, int last) {
    return {"To help you find the beginning of the first record, I'll dump the",
            "contents of bytes  " + std::to_string(first) + "  thru  " + std::to_string(last) + " ",
            "",
            "If your data base is extensively damaged, the length of the header",
            "that you just gave me may not be the right one to correctly line",
            "up your data. Note the byte that shows the first CHARACTER of the",
            "first FIELD in your data base. Then subtract 2 from it and use the",
            "result as the header record length when you re-run this program.",
            "",
            "EXAMPLE:",
            "",
            "  BYTE     CHAR",
            "   410",
            "   411",
            "   412       J        <--- First char in first field",
            "   413       o",
            "   414       h",
            "   415       n",
            "",
            "Run the program again and give 412-2 = 410 as header recd length",
            "Press any key to continue ..."};
}

const std::string pause_prompt = "Type 'S' to stop; or just <CR> to continue ...? ";

// The dump line of byte number i of the repaired file (bytes 1-418 are the
// sound file's).
std::string dump_line(int i) {
    std::string line = " " + std::to_string(i);
    line.resize(14, ' ');
    const std::size_t offset = static_cast<std::size_t>(i - 1);
    return line + (offset < 418 ? sound_file() : damaged_file()).at(offset);
}

// Everything printed from the explanation screen up to the pause number
// `pauses` of a dump that starts at `first` (the last line is the prompt).
std::vector<std::string> dump_transcript(int first, int last, int pauses) {
    std::vector<std::string> lines = explanation_rows(first, last);
    for (int pause = 1; pause <= pauses; ++pause) {
        for (int line = 0; line < 21; ++line) {
            lines.push_back(dump_line(first + 21 * (pause - 1) + line));
        }
        lines.push_back(pause < pauses ? pause_prompt.substr(0, pause_prompt.size() - 1)
                                       : pause_prompt);
    }
    return lines;
}

class HeadmendRun : public HeadmendTest {
  protected:
    void SetUp() override {
        HeadmendTest::SetUp();
        write_file("SOUND.DBF", sound_file());
        std::filesystem::last_write_time("SOUND.DBF", sound_time);
        write_file("DAMAGED.DBF", damaged_file());
    }
    // A time long past, so that any write to the sound file shows.
    const std::filesystem::file_time_type sound_time =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    // The sound file is exactly as written and was never written to; no
    // file was added but backups.
    void expect_sound_file_as_found() {
        EXPECT_EQ(file_bytes("SOUND.DBF"), sound_file());
        EXPECT_EQ(std::filesystem::last_write_time("SOUND.DBF"), sound_time);
        std::vector<std::string> names;
        for (const std::string& name : file_names(directory)) {
            if (name.rfind("DAMAGED.HB", 0) != 0) {
                names.push_back(name);
            }
        }
        EXPECT_EQ(names, (std::vector<std::string>{"DAMAGED.DBF", "SOUND.DBF"}));
    }
    // The damaged file with the sound header and the given record count and
    // header length in it, its own bytes after the first 418.
    void expect_repaired(const std::string& count_bytes, int header_length) {
        std::string expected = damaged_file();
        expected.replace(0, 418, sound_file().substr(0, 418));
        expected.replace(4, 4, count_bytes);
        expected.replace(8, 2, little_endian_bytes(static_cast<std::uint32_t>(header_length), 2));
        EXPECT_EQ(file_bytes("DAMAGED.DBF"), expected);
    }
};

TEST_F(HeadmendRun, OpeningScreenAsksAboutInstructionsOnRow23) {
    const ScriptedRun run = run_keys({});
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(trimmed_row(run.console, 1), "                 HEADMEND  Ver 1.0  -11/14/84-");
    for (int row : {2, 3, 6, 8, 9, 11, 17, 21}) {
        EXPECT_EQ(trimmed_row(run.console, row), "") << row;
    }
    for (int row : {4, 5, 7, 10, 12, 13, 14, 15, 16, 18, 19, 20, 22}) {
        EXPECT_NE(trimmed_row(run.console, row), "") << row;
    }
    EXPECT_EQ(trimmed_row(run.console, 23) + " ", "Do you need instructions (Y/N) ? ");
    EXPECT_EQ(run.console.row, 23);
    EXPECT_EQ(run.console.col, 34);
}

struct FirstAnswerCase {
    std::string answer;
    bool instructions;
};

TEST_F(HeadmendRun, OnlyNAtTheFirstQuestionSkipsTheInstructions) {
    const std::vector<std::string> instructions = {
        "This program will repair a dBASE III data base header record that may",
        "have been damaged by Ashton-Tate's software bug or by your own carelesness",
        "I stayed up the whole night last night repairing a data base occupying",
        "1 meg worth of data and decided that no one should have to go thru",
        "something like that again - it was a dBASE III bug that did me in.",
        "",
        "",
        "To use this program, you need:",
        "",
        "  1. The name of the damaged DBF file",
        "  2. The name of a previously existing DBF file that at a minimum",
        "         contains the correct structure of the damaged DBF file",
        "  3. To know how many records (approximately) were in the damaged file",
        "     If you don't know this number, take a guess at a number LARGER",
        "     than what you think is correct",
        "",
        "headmend finds the record count and the header length itself, from the",
        "sound file's structure and the damaged file's bytes; your estimate is",
        "needed only when it cannot find them.",
        "",
        "Do you want to continue (Y/N)?",
    };
    const std::vector<std::string> estimate = {"", "Approx how many records in damaged DBF file ?"};
    for (const FirstAnswerCase& c : std::vector<FirstAnswerCase>{
             {"n", false}, {"N", false}, {"no", true}, {"NO", true}, {"", true}, {"y", true}}) {
        const ScriptedRun run = run_keys(typed({c.answer}));
        ASSERT_TRUE(run.keys_ran_out);
        std::vector<std::string> expected =
            trimmed(scrolled_rows(c.instructions ? instructions : estimate));
        EXPECT_EQ(shown_rows(run.console), expected) << c.answer;
    }
}

TEST_F(HeadmendRun, NAtTheContinueQuestionShowsOnlyTheClosingMessage) {
    const ScriptedRun run = run_keys(typed({"y", "n"}));
    expect_completed(run);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(trimmed_row(run.console, row),
                  row == 10 ? "              HEADMEND is done. Have a good day ..." : "")
            << row;
    }
    expect_sound_file_as_found();
}

TEST_F(HeadmendRun, EstimateLineHasTwoSpacesAroundTheNumber) {
    const ScriptedRun run = run_keys(typed({"n", "500", "n", "2.5"}));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(shown_rows(run.console), trimmed(scrolled_rows({
                                           "",
                                           "Approx how many records in damaged DBF file ? 500",
                                           "The damaged DBF file has at least  500  records ...",
                                           "Is that correct (Y/N)? n",
                                           "",
                                           "Approx how many records in damaged DBF file ? 2.5",
                                           "The damaged DBF file has at least  2.5  records ...",
                                           "Is that correct (Y/N)?",
                                       })));
}

TEST_F(HeadmendRun, EstimateOutsideTheFourByteRangeIsAskedAgain) {
    const ScriptedRun run = run_keys(typed({"n", "-1", "5000000000", "-0.4", "4294967296", "12"}));
    ASSERT_TRUE(run.keys_ran_out);
    const std::string refusal = "The number of records must be from 0 to 4294967295";
    EXPECT_EQ(shown_rows(run.console),
              trimmed(scrolled_rows({
                  "",
                  "Approx how many records in damaged DBF file ? -1",
                  refusal,
                  "",
                  "Approx how many records in damaged DBF file ? 5000000000",
                  refusal,
                  "",
                  "Approx how many records in damaged DBF file ? -0.4",
                  refusal,
                  "",
                  "Approx how many records in damaged DBF file ? 4294967296",
                  refusal,
                  "",
                  "Approx how many records in damaged DBF file ? 12",
                  "The damaged DBF file has at least  12  records ...",
                  "Is that correct (Y/N)?",
              })));
}

struct EstimateCase {
    std::string typed;
    std::string count_bytes;
};

TEST_F(HeadmendRun, EstimateBecomesTheFourByteRecordCount) {
    for (const EstimateCase& c : std::vector<EstimateCase>{
             {"40000", std::string("\x40\x9c\0\0", 4)},
             {"2.5", std::string("\3\0\0\0", 4)},
             {"0", std::string(4, '\0')},
             {"4294967040", std::string("\0\xff\xff\xff", 4)},
             {"4294967295", std::string("\xff\xff\xff\xff", 4)},
             {"4.294967295D9", std::string("\xff\xff\xff\xff", 4)},
         }) {
        write_file("DAMAGED.DBF", damaged_file());
        const ScriptedRun run =
            run_keys(answers_to_explanation(c.typed) + Keys{"x"} + typed({"S"}));
        expect_completed(run);
        expect_repaired(c.count_bytes, 418);
        expect_sound_file_as_found();
    }
}

TEST_F(HeadmendRun, ExplanationScreenNamesTheDumpRange) {
    const ScriptedRun run = run_keys(answers_to_explanation("3"));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(shown_rows(run.console), trimmed(scrolled_rows(explanation_rows(418, 836))));
    expect_sound_file_as_found(); // never written, although the run did not end
}

struct PauseCase {
    int pauses_answered;
    bool completes;
};

TEST_F(HeadmendRun, DumpPausesAfterEvery21Lines) {
    // Bytes 418 to 836 are 419 lines: 19 pauses, then 20 lines.
    for (const PauseCase& c : std::vector<PauseCase>{{0, false}, {18, false}, {19, true}}) {
        write_file("DAMAGED.DBF", damaged_file());
        Keys keys = answers_to_explanation("3") + Keys{"x"};
        for (int pause = 0; pause < c.pauses_answered; ++pause) {
            keys = keys + typed({""});
        }
        const ScriptedRun run = run_keys(keys);
        if (c.completes) {
            expect_completed(run);
            expect_repaired(std::string("\3\0\0\0", 4), 418);
        } else {
            ASSERT_TRUE(run.keys_ran_out);
            EXPECT_EQ(shown_rows(run.console),
                      trimmed(scrolled_rows(dump_transcript(418, 836, c.pauses_answered + 1))))
                << c.pauses_answered;
        }
        expect_sound_file_as_found();
    }
}

TEST_F(HeadmendRun, PauseFollowsTheLastLineWhenItEndsAPage) {
    // A new length of 419 dumps 418 to 837: 420 lines, the 20th pause after 837.
    const Keys keys = typed({"n", "3", "y", "damaged", "sound", "y", "419"}) + Keys{"x"};
    Keys pauses;
    for (int pause = 0; pause < 19; ++pause) {
        pauses = pauses + typed({""});
    }
    const ScriptedRun stopped = run_keys(keys + pauses);
    ASSERT_TRUE(stopped.keys_ran_out);
    EXPECT_EQ(shown_rows(stopped.console), trimmed(scrolled_rows(dump_transcript(418, 837, 20))));

    write_file("DAMAGED.DBF", damaged_file());
    const ScriptedRun run = run_keys(keys + pauses + typed({""}));
    expect_completed(run);
    expect_repaired(std::string("\3\0\0\0", 4), 419);
    expect_sound_file_as_found();
}

TEST_F(HeadmendRun, SmallerHeaderLengthIsWarnedAboutAndStillCopiesTheOldLength) {
    const Keys answers = typed({"n", "3", "y", "damaged", "sound", "y", "400"});
    const ScriptedRun warned = run_keys(answers);
    ASSERT_TRUE(warned.keys_ran_out);
    EXPECT_EQ(shown_rows(warned.console),
              trimmed(scrolled_rows({
                  "Name of dBASE III DBF file to be repaired ? damaged",
                  "Name of DBF file with correct data base structure ? sound",
                  "Length of header record is  418",
                  "Length of data file record is  61",
                  "The start of the records was not found",
                  "",
                  "Do you want to change the length of header record (Y/N)? y",
                  "The new header record length should NOT be less than  418",
                  "Enter new header record length ? 400",
                  "***WARNING*** You are really on your own now!",
                  "The copy overwrites  18 bytes of the damaged file beyond that length",
                  "Press any key to continue ...",
              })));
    EXPECT_EQ(file_bytes("DAMAGED.DBF"), damaged_file());

    const ScriptedRun run = run_keys(answers + Keys{"x"});
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(trimmed_row(run.console, 2), "contents of bytes  418  thru  818");

    write_file("DAMAGED.DBF", damaged_file());
    const ScriptedRun whole = run_keys(answers + Keys{"x", "x"} + typed({"S"}));
    expect_completed(whole);
    expect_repaired(std::string("\3\0\0\0", 4), 400);
    expect_sound_file_as_found();
}

TEST_F(HeadmendRun, NegativeHeaderLengthIsAskedAgain) {
    const Keys answers = typed({"n", "3", "y", "damaged", "sound", "y", "-1"});
    const ScriptedRun refused = run_keys(answers);
    ASSERT_TRUE(refused.keys_ran_out);
    for (const auto& [row, text] : std::vector<std::pair<int, std::string>>{
             {9, "Enter new header record length ? -1"},
             {10, "The header record length cannot be negative"},
             {11, "Enter new header record length ?"}}) {
        EXPECT_EQ(trimmed_row(refused.console, row), text);
    }
    const ScriptedRun run = run_keys(answers + typed({"420"}));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(shown_rows(run.console), trimmed(scrolled_rows(explanation_rows(418, 838))));
}

TEST_F(HeadmendRun, MissingDamagedFileBeepsAndCreatesNothing) {
    const ScriptedRun run = run_keys(typed({"n", "3", "y", "missing", "sound"}));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(shown_rows(run.console),
              trimmed(scrolled_rows({
                  "Name of dBASE III DBF file to be repaired ? missing",
                  "Name of DBF file with correct data base structure ? sound",
                  "Length of header record is  418",
                  "Length of data file record is  61",
                  "File MISSING.DBF not found",
                  "",
                  "Do you want to continue (Y/N)?",
              })));
    ASSERT_EQ(run.console.script.tones.size(), 1u);
    EXPECT_EQ(run.console.script.tones[0].frequency, 800);
    expect_sound_file_as_found();
    EXPECT_EQ(file_bytes("DAMAGED.DBF"), damaged_file());
}

TEST_F(HeadmendRun, MissingSoundFileIsReported) {
    const ScriptedRun run = run_keys(typed({"n", "3", "y", "damaged", "nosuch", "n"}));
    expect_completed(run);
    EXPECT_EQ(run.console.script.tones.size(), 1u);
    EXPECT_EQ(file_bytes("DAMAGED.DBF"), damaged_file());
    expect_sound_file_as_found();
}

TEST_F(HeadmendRun, FailureLeadsToANewAttempt) {
    const ScriptedRun run = run_keys(
        typed({"n", "7", "y", "missing", "sound", "y", "40000", "y", "damaged", "sound", "n"}) +
        Keys{"x"} + typed({"s"}));
    expect_completed(run);
    expect_repaired(std::string("\x40\x9c\0\0", 4), 418);
    expect_sound_file_as_found();
}

struct UnusableSoundCase {
    std::string what;
    std::string file;
    std::string bytes;
    std::string typed;
    std::string shown;
};

TEST_F(HeadmendRun, SoundFileWithoutADbaseHeaderIsSaidSoAndNothingIsWritten) {
    std::string text;
    for (int line = 1; line <= 30; ++line) {
        text += "Line " + std::to_string(line) + " of a plain text file\n";
    }
    std::string unended = sound_file();
    unended[416] = ' '; // the 13 after the twelve descriptors
    for (const UnusableSoundCase& c : std::vector<UnusableSoundCase>{
             {"text", "plain.txt", text, "plain.txt", "PLAIN.TXT"},
             {"empty file", "EMPTY.DBF", "", "empty", "EMPTY.DBF"},
             {"dBASE II file", "OLD.DBF", dbase2_file_bytes({{"name", 10}}), "old", "OLD.DBF"},
             {"header cut short", "CUT.DBF", sound_file().substr(0, 300), "cut", "CUT.DBF"},
             {"no terminator", "UNENDED.DBF", unended, "unended", "UNENDED.DBF"},
         }) {
        write_file(c.file, c.bytes);
        const Keys answers = typed({"n", "37", "y", "damaged", c.typed});
        const ScriptedRun stopped = run_keys(answers);
        ASSERT_TRUE(stopped.keys_ran_out);
        EXPECT_EQ(shown_rows(stopped.console),
                  trimmed(scrolled_rows({
                      "Name of dBASE III DBF file to be repaired ? damaged",
                      "Name of DBF file with correct data base structure ? " + c.typed,
                      "File " + c.shown + " is not a dBASE III data file",
                      "",
                      "Do you want to continue (Y/N)?",
                  })))
            << c.what;

        const ScriptedRun run = run_keys(answers + typed({"n"}));
        expect_completed(run);
        EXPECT_EQ(run.console.script.tones.size(), 1u) << c.what;
        EXPECT_EQ(file_bytes("DAMAGED.DBF"), damaged_file()) << c.what;
        EXPECT_EQ(file_bytes(c.file), c.bytes) << c.what;
        std::filesystem::remove(c.file);
        // No backup: nothing was written.
        EXPECT_EQ(file_names(directory), (std::vector<std::string>{"DAMAGED.DBF", "SOUND.DBF"}))
            << c.what;
    }
}

struct SoundShapeCase {
    std::string what;
    std::string bytes;
    std::string header_length; // as shown
    std::string record_length;
};

TEST_F(HeadmendRun, SoundFileOfAnyDbaseHeaderShapeIsRead) {
    const std::string one_field = dbase3_fixture({{"name", 10}}); // header length 66
    std::string odd_length = one_field;
    odd_length[8] = 65; // the 13 at 64 and nothing after it
    // 2046 descriptors and the 13 at 65504: the largest length two bytes hold.
    std::string largest = one_field.substr(0, 32);
    largest.replace(8, 2, little_endian_bytes(65535, 2));
    for (int n = 0; n < 2046; ++n) {
        largest += one_field.substr(32, 32);
    }
    largest += '\r';
    largest.resize(65535, '\0');
    for (const SoundShapeCase& c : std::vector<SoundShapeCase>{
             {"one field", one_field, "66", "11"},
             {"odd header length", odd_length, "65", "11"},
             {"header up to its 13 only", one_field.substr(0, 65), "66", "11"},
             {"largest header", largest, "65535", "11"},
         }) {
        write_file("SOUND.DBF", c.bytes);
        const ScriptedRun stopped = run_keys(typed({"n", "37", "y", "damaged", "sound"}));
        ASSERT_TRUE(stopped.keys_ran_out) << c.what;
        EXPECT_EQ(trimmed_row(stopped.console, 3), "Length of header record is  " + c.header_length)
            << c.what;
        EXPECT_EQ(trimmed_row(stopped.console, 4),
                  "Length of data file record is  " + c.record_length)
            << c.what;
        EXPECT_EQ(stopped.console.script.tones.size(), 0u) << c.what;
        EXPECT_EQ(file_bytes("SOUND.DBF"), c.bytes) << c.what;
    }
}

struct SpecialFileCase {
    std::string what;
    std::string damaged;
    std::string sound;
};

TEST_F(HeadmendRun, OnlyRegularFilesAreOpenedAndNothingBlocks) {
    // A FIFO without a writer, a device and a folder, as either file: each
    // is the not-found report, and the next attempt runs.
    ASSERT_EQ(::mkfifo((directory / "PIPE.DBF").c_str(), 0666), 0);
    std::filesystem::create_symlink("/dev/zero", directory / "ZERO.DBF");
    std::filesystem::create_directory(directory / "FOLDER.DBF");
    for (const SpecialFileCase& c :
         std::vector<SpecialFileCase>{{"PIPE.DBF", "pipe", "sound"},
                                      {"PIPE.DBF", "damaged", "pipe"},
                                      {"ZERO.DBF", "zero", "sound"},
                                      {"ZERO.DBF", "damaged", "zero"},
                                      {"FOLDER.DBF", "folder", "sound"},
                                      {"FOLDER.DBF", "damaged", "folder"}}) {
        write_file("DAMAGED.DBF", damaged_file());
        const ScriptedRun run =
            run_keys(typed({"n", "3", "y", c.damaged, c.sound, "y"}) +
                     typed({"40000", "y", "damaged", "sound", "n"}) + Keys{"x"} + typed({"S"}));
        expect_completed(run);
        EXPECT_EQ(run.console.script.tones.size(), 1u) << c.what;
        expect_repaired(std::string("\x40\x9c\0\0", 4), 418);
        EXPECT_EQ(file_bytes("SOUND.DBF"), sound_file());
    }
    const ScriptedRun run = run_keys(typed({"n", "3", "y", "damaged", "zero"}));
    EXPECT_EQ(trimmed_row(run.console, 3), "File ZERO.DBF not found");
}

TEST_F(HeadmendRun, WriteProtectedDamagedFileIsReportedOnALineOfItsOwn) {
    // Root writes whatever the mode says; the small file system's read-only
    // mount covers that case.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "a file's mode does not stop root from writing it";
    }
    std::filesystem::permissions("DAMAGED.DBF", std::filesystem::perms::owner_read);
    const ScriptedRun run = run_keys(typed({"n", "3", "y", "damaged", "sound"}));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(trimmed_row(run.console, 5),
              "File DAMAGED.DBF cannot be written: Disk Write Protect");
    EXPECT_EQ(file_bytes("DAMAGED.DBF"), damaged_file());
}

struct SameFileCase {
    std::string what;
    std::string sound_typed;
    std::string sound_name;
};

TEST_F(HeadmendRun, OneFileCannotBeBothDamagedAndSound) {
    std::filesystem::create_hard_link(directory / "SOUND.DBF", directory / "LINKED.DBF");
    std::filesystem::create_symlink("SOUND.DBF", directory / "POINTER.DBF");
    for (const SameFileCase& c : std::vector<SameFileCase>{{"name", "sound", "SOUND.DBF"},
                                                           {"hard link", "linked", "LINKED.DBF"},
                                                           {"symlink", "pointer", "POINTER.DBF"}}) {
        const ScriptedRun run = run_keys(typed({"n", "3", "y", c.sound_typed, "sound", "n"}));
        expect_completed(run);
        EXPECT_EQ(run.console.script.tones.size(), 1u) << c.what;
        EXPECT_EQ(trimmed_row(run.console, 10),
                  "              HEADMEND is done. Have a good day ...");
        const ScriptedRun stopped = run_keys(typed({"n", "3", "y", c.sound_typed, "sound"}));
        EXPECT_EQ(shown_rows(stopped.console),
                  trimmed(scrolled_rows({
                      "Name of dBASE III DBF file to be repaired ? " + c.sound_typed,
                      "Name of DBF file with correct data base structure ? sound",
                      "Length of header record is  418",
                      "Length of data file record is  61",
                      c.sound_name + " and SOUND.DBF are one file",
                      "",
                      "Do you want to continue (Y/N)?",
                  })))
            << c.what;
        EXPECT_EQ(file_bytes("SOUND.DBF"), sound_file());
        EXPECT_EQ(std::filesystem::last_write_time("SOUND.DBF"), sound_time);
    }
    EXPECT_EQ(file_names(directory),
              (std::vector<std::string>{"DAMAGED.DBF", "LINKED.DBF", "POINTER.DBF", "SOUND.DBF"}));
}

TEST_F(HeadmendTest, NamesAreFoundRegardlessOfCase) {
    write_file("damaged.dbf", damaged_file());
    write_file("Sound.Dbf", sound_file());
    const ScriptedRun run = run_keys(answers_to_explanation("40000") + Keys{"x"} + typed({"S"}));
    expect_completed(run);
    EXPECT_EQ(file_names(directory),
              (std::vector<std::string>{"Sound.Dbf", "damaged.HBK", "damaged.dbf"}));
    EXPECT_EQ(file_bytes("Sound.Dbf"), sound_file());
    EXPECT_EQ(file_bytes("damaged.dbf").substr(0, 12).substr(4, 4), std::string("\x40\x9c\0\0", 4));
}

TEST_F(HeadmendTest, CopyPrintsOneAsteriskPerByte) {
    write_file("SOUND.DBF", sound_file());
    write_file("DAMAGED.DBF", damaged_file());
    Console console = scripted_console({});
    DataFile damaged = open_data_file("DAMAGED.DBF", true);
    const RepairWrite write{sound_file().substr(0, 418), std::nullopt};
    EXPECT_TRUE(copy_header(console, damaged, write, save_repair_backup(damaged, write)));
    EXPECT_EQ(trimmed_row(console, 1), "Working " + std::string(72, '*'));
    for (int row = 2; row <= 5; ++row) {
        EXPECT_EQ(trimmed_row(console, row), std::string(80, '*'));
    }
    EXPECT_EQ(trimmed_row(console, 6), std::string(26, '*'));
    EXPECT_EQ(console.row, 7);
    EXPECT_EQ(file_bytes("DAMAGED.DBF").substr(0, 418), sound_file().substr(0, 418));
}

struct NameCase {
    std::string typed;
    std::string name;
};

TEST(CompleteName, CapitalsAndExtension) {
    for (const NameCase& c : std::vector<NameCase>{{"mydata", "MYDATA.DBF"},
                                                   {"mydata.old", "MYDATA.OLD"},
                                                   {"a~b", "A~B.DBF"},
                                                   {"{x}|", "{X}|.DBF"},
                                                   {"", ".DBF"},
                                                   {"caf\x82", "CAF\x82.DBF"},
                                                   {"\x81"
                                                    "ber\xe1",
                                                    "\x81"
                                                    "BER\xe1.DBF"},
                                                   {"Data.Dbf", "DATA.DBF"}}) {
        EXPECT_EQ(complete_name(c.typed), c.name) << c.typed;
    }
}

} // namespace
