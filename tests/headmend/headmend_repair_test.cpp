// Real repairs: a dBASE III file with records whose header is garbage is
// mended from an empty file of the same structure, and an independent
// reader (dbfread) then reads every record back; the records' start and
// count found in the file are offered; the backup undoes the repair.
#include "headmend_test_support.h"

namespace {

// What the independent reader prints for the customer file: the record
// count, then every record's fields joined by |.
std::string customer_file_as_read() {
    std::string expected = std::to_string(customer_records.size()) + "\n";
    for (const auto& record : customer_records) {
        expected += record[0] + "|" + record[1] + "|" + record[2] + "\n";
    }
    return expected;
}

TEST_F(HeadmendTest, RepairedFileReadsBackWithEveryRecord) {
    const std::string sound = dbase3_fixture(customer_fields);
    write_file("EMPTY.DBF", sound);
    write_file("CUSTOMER.DBF", garbled_customer_file());

    const ScriptedRun run =
        run_keys(typed({"n", "5", "y", "customer", "empty", "n"}) + Keys{"x"} + typed({"S"}));
    expect_completed(run);
    EXPECT_EQ(file_bytes("EMPTY.DBF"), sound);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), customer_file());
    EXPECT_EQ(python_reader_output(READ_RECORDS_SCRIPT, {"CUSTOMER.DBF"}), customer_file_as_read());
}

// The dialogue up to the header length question, with the estimate given.
Keys answers_to_header_length(const std::string& estimate) {
    return typed({"n", estimate, "y", "customer", "empty"});
}

TEST_F(HeadmendTest, FoundStartAndCountAreOfferedAndEnterTakesThem) {
    write_file("EMPTY.DBF", dbase3_fixture(customer_fields));
    write_file("CUSTOMER.DBF", garbled_customer_file());
    const ScriptedRun asked = run_keys(answers_to_header_length("7") + typed({"", ""}));
    ASSERT_TRUE(asked.keys_ran_out);
    EXPECT_EQ(shown_rows(asked.console),
              trimmed(scrolled_rows({
                  "Name of dBASE III DBF file to be repaired ? customer",
                  "Name of DBF file with correct data base structure ? empty",
                  "Length of header record is  130",
                  "Length of data file record is  25",
                  "The records start at byte 131: header length 130, 5 records of 25 bytes",
                  "Your estimate is  7 records, the file holds  5",
                  "Use your estimate or the count found (E/F)?",
                  "",
                  "Do you want to change the length of header record (Y/N)?",
                  "The new header record length should NOT be less than  130",
                  "Enter new header record length (Enter for 130) ?",
              })));

    const ScriptedRun run =
        run_keys(answers_to_header_length("7") + typed({"", "", ""}) + Keys{"x"} + typed({"S"}));
    expect_completed(run);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), customer_file());
}

TEST_F(HeadmendTest, FoundStartBelowTheSoundHeaderLengthIsTakenWithoutTouchingARecord) {
    // The damaged file's header is one byte shorter (no 0 after the 13),
    // as some programs write it; the copy stops at the records' start.
    write_file("EMPTY.DBF", dbase3_fixture(customer_fields));
    std::string original = customer_file();
    original.erase(129, 1);
    original[8] = static_cast<char>(129);
    std::string garbled = original;
    for (std::size_t i = 0; i < 129; ++i) {
        garbled[i] = static_cast<char>(0x5A ^ (i * 11));
    }
    write_file("CUSTOMER.DBF", garbled);
    const ScriptedRun run =
        run_keys(answers_to_header_length("5") + typed({"", ""}) + Keys{"x"} + typed({"S"}));
    expect_completed(run);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), original);
    EXPECT_EQ(file_bytes("CUSTOMER.HBK"), garbled.substr(0, 129));
    EXPECT_EQ(python_reader_output(READ_RECORDS_SCRIPT, {"CUSTOMER.DBF"}), customer_file_as_read());
}

TEST_F(HeadmendTest, EstimateIsKeptWhenChosen) {
    write_file("EMPTY.DBF", dbase3_fixture(customer_fields));
    write_file("CUSTOMER.DBF", garbled_customer_file());
    const ScriptedRun run =
        run_keys(answers_to_header_length("7") + typed({"e", "n"}) + Keys{"x"} + typed({"S"}));
    EXPECT_EQ(run.exit_code, 0);
    std::string expected = customer_file();
    expected[4] = 7;
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), expected);
}

TEST_F(HeadmendTest, RecordsThatLineUpNowhereAreSaidSo) {
    write_file("EMPTY.DBF", dbase3_fixture(customer_fields));
    write_file("CUSTOMER.DBF", std::string(500, 'x'));
    const ScriptedRun run = run_keys(answers_to_header_length("7") + typed({"y"}));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(trimmed_row(run.console, 5), "The start of the records was not found");
    EXPECT_EQ(trimmed_row(run.console, 9), "Enter new header record length ?");
}

TEST_F(HeadmendTest, BytesLeftOverAreToldOnARowOfTheirOwnWithNoWordCut) {
    write_file("EMPTY.DBF", dbase3_fixture(customer_fields));
    const auto left_over = [](std::string bytes) {
        bytes.insert(bytes.size() - 1, " broken"); // a record cut short
        return bytes;
    };
    write_file("CUSTOMER.DBF", left_over(garbled_customer_file()));
    const ScriptedRun asked = run_keys(answers_to_header_length("5"));
    ASSERT_TRUE(asked.keys_ran_out);
    EXPECT_EQ(shown_rows(asked.console),
              trimmed(scrolled_rows({
                  "Name of dBASE III DBF file to be repaired ? customer",
                  "Name of DBF file with correct data base structure ? empty",
                  "Length of header record is  130",
                  "Length of data file record is  25",
                  "The records start at byte 131: header length 130, 5 records of 25 bytes,",
                  " 7 bytes left over",
                  "",
                  "Do you want to change the length of header record (Y/N)?",
              })));

    const ScriptedRun run =
        run_keys(answers_to_header_length("5") + typed({"n"}) + Keys{"x"} + typed({"S"}));
    expect_completed(run);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), left_over(customer_file()));
    // The reader takes the record cut short, up to the end mark, as a sixth.
    EXPECT_EQ(python_reader_output(READ_RECORDS_SCRIPT, {"CUSTOMER.DBF"}),
              "6\nAda|London|A1\nGrace|Arlington|G2\nLinus|Helsinki|L3\nBarbara|Boston|\n"
              "Edsger|Nuenen|E5\nbroken\x1a||\n");
}

TEST_F(HeadmendTest, BackupKeepsTheOverwrittenBytesAndTheClosingScreenSaysHowToUndo) {
    const std::string sound = dbase3_fixture(customer_fields);
    write_file("EMPTY.DBF", sound);
    const std::string garbled = garbled_customer_file();
    write_file("CUSTOMER.DBF", garbled);
    write_file("CUSTOMER.HBK", "an older backup");
    const Keys answers = answers_to_header_length("5") + typed({"n"});
    write_file("CUSTOMER.HB1", "another older backup");
    const ScriptedRun run = run_keys(answers + Keys{"x"} + typed({"S"}));
    EXPECT_EQ(run.exit_code, 0);
    for (int row = 1; row <= 25; ++row) {
        const std::string expected =
            row == 10   ? "              HEADMEND is done. Have a good day ..."
            : row == 12 ? "The bytes that the repair overwrote are saved in CUSTOMER.HB2."
            : row == 13 ? "To undo the repair, copy them back:"
            : row == 14 ? "  dd if=CUSTOMER.HB2 of=CUSTOMER.DBF conv=notrunc"
                        : "";
        EXPECT_EQ(trimmed_row(run.console, row), expected) << row;
    }
    EXPECT_EQ(file_bytes("CUSTOMER.HBK"), "an older backup");
    EXPECT_EQ(file_bytes("CUSTOMER.HB1"), "another older backup");
    EXPECT_EQ(file_bytes("CUSTOMER.HB2"), garbled.substr(0, 130));
    EXPECT_EQ(file_bytes("EMPTY.DBF"), sound);

    // The undo as the closing screen tells it.
    ASSERT_EQ(run_command("dd if=CUSTOMER.HB2 of=CUSTOMER.DBF conv=notrunc 2>/dev/null").status, 0);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), garbled);
}

TEST_F(HeadmendTest, ShortFileIsBackedUpWholeAndUndoneByACopy) {
    write_file("EMPTY.DBF", dbase3_fixture(customer_fields));
    write_file("SHORT.DBF", "0123456789");
    const ScriptedRun run =
        run_keys(typed({"n", "5", "y", "short", "empty", "n"}) + Keys{"x"} + typed({"S"}));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(trimmed_row(run.console, 14), "  cp SHORT.HBK SHORT.DBF");
    EXPECT_EQ(file_bytes("SHORT.HBK"), "0123456789");
    // The file grows to the header written, and no further.
    std::string header = file_bytes("EMPTY.DBF").substr(0, 130);
    header.replace(4, 4, std::string("\x05\0\0\0", 4));
    EXPECT_EQ(file_bytes("SHORT.DBF"), header);
    ASSERT_EQ(run_command("cp SHORT.HBK SHORT.DBF").status, 0);
    EXPECT_EQ(file_bytes("SHORT.DBF"), "0123456789");
}

TEST_F(HeadmendTest, NameWithAccentsIsFoundUnderItsUtf8NameAndShownAsTyped) {
    // The terminal gives a typed é as its code page 437 code 130.
    write_file("EMPTY.DBF", dbase3_fixture(customer_fields));
    write_file("caf\u00e9.dbf", garbled_customer_file());
    const ScriptedRun missing = run_keys(typed({"n", "5", "y", "caf\x82s", "empty"}));
    ASSERT_TRUE(missing.keys_ran_out);
    EXPECT_EQ(trimmed_row(missing.console, 5), "File CAF\x82S.DBF not found");

    const ScriptedRun run =
        run_keys(typed({"n", "5", "y", "caf\x82", "empty", "n"}) + Keys{"x"} + typed({"S"}));
    expect_completed(run);
    EXPECT_EQ(trimmed_row(run.console, 12),
              "The bytes that the repair overwrote are saved in caf\x82.HBK.");
    EXPECT_EQ(trimmed_row(run.console, 14), "  dd if=caf\x82.HBK of=caf\x82.dbf conv=notrunc");
    EXPECT_EQ(file_names(directory),
              (std::vector<std::string>{"EMPTY.DBF", "caf\u00e9.HBK", "caf\u00e9.dbf"}));
    EXPECT_EQ(file_bytes("caf\u00e9.dbf"), customer_file());
    EXPECT_EQ(python_reader_output(READ_RECORDS_SCRIPT, {"caf\u00e9.dbf"}),
              customer_file_as_read());
}

} // namespace

namespace {

// The customer file with a header one byte shorter (no 0 after the 13, as
// some programs write it), and that header turned to garbage.
std::string customer_file_of_129() {
    std::string original = customer_file();
    original.erase(129, 1);
    original[8] = static_cast<char>(129);
    return original;
}

std::string garbled_header(std::string bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(0x5A ^ (i * 11));
    }
    return bytes;
}

} // namespace

// The records start at 129, the sound file's header is 130 bytes long, and
// the usual N at the length question: headmend says how far off the
// records would be read and offers the length found; Enter takes it.
TEST_F(HeadmendTest, KeptLengthThatMissesTheRecordsIsQuestionedAndEnterTakesTheLengthFound) {
    write_file("EMPTY.DBF", dbase3_fixture(customer_fields));
    const std::string original = customer_file_of_129();
    write_file("CUSTOMER.DBF", garbled_header(original, 129));
    const Keys answers = answers_to_header_length("5") + typed({"n"});
    const ScriptedRun asked = run_keys(answers);
    ASSERT_TRUE(asked.keys_ran_out);
    EXPECT_EQ(shown_rows(asked.console),
              trimmed(scrolled_rows({
                  "Name of dBASE III DBF file to be repaired ? customer",
                  "Name of DBF file with correct data base structure ? empty",
                  "Length of header record is  130",
                  "Length of data file record is  25",
                  "The records start at byte 130: header length 129, 5 records of 25 bytes",
                  "",
                  "Do you want to change the length of header record (Y/N)? n",
                  "With the sound file's header length of 130, records would be read 1 byte off",
                  "Use the header length found, 129 (Y/N)?",
              })));

    const ScriptedRun run = run_keys(answers + typed({""}) + Keys{"x"} + typed({"S"}));
    expect_completed(run);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), original);
    EXPECT_EQ(python_reader_output(READ_RECORDS_SCRIPT, {"CUSTOMER.DBF"}), customer_file_as_read());
}

// Refusing the length found as well keeps the length, but the copy still
// stops at the records' start, after a warning and a key: record 1's flag
// is not overwritten.
TEST_F(HeadmendTest, CopyStopsAtTheRecordsFoundWhenTheSoundLengthIsKept) {
    write_file("EMPTY.DBF", dbase3_fixture(customer_fields));
    const std::string original = customer_file_of_129();
    const std::string garbled = garbled_header(original, 129);
    write_file("CUSTOMER.DBF", garbled);
    const Keys answers = answers_to_header_length("5") + typed({"n", "n"});
    const ScriptedRun asked = run_keys(answers);
    ASSERT_TRUE(asked.keys_ran_out);
    EXPECT_EQ(shown_rows(asked.console),
              trimmed(scrolled_rows({
                  "Name of dBASE III DBF file to be repaired ? customer",
                  "Name of DBF file with correct data base structure ? empty",
                  "Length of header record is  130",
                  "Length of data file record is  25",
                  "The records start at byte 130: header length 129, 5 records of 25 bytes",
                  "",
                  "Do you want to change the length of header record (Y/N)? n",
                  "With the sound file's header length of 130, records would be read 1 byte off",
                  "Use the header length found, 129 (Y/N)? n",
                  "***WARNING*** The records start within the sound file's header:",
                  "copying all of its 130 bytes would overwrite 1 byte of the first record.",
                  "The copy stops at byte 129 with the terminator of the descriptors.",
                  "Press any key to continue ...",
              })));

    const ScriptedRun run = run_keys(answers + Keys{"x", "x"} + typed({"S"}));
    expect_completed(run);
    std::string expected = original;
    expected[8] = static_cast<char>(130); // the length kept
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), expected);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF").substr(129), original.substr(129));
    EXPECT_EQ(file_bytes("CUSTOMER.HBK"), garbled.substr(0, 129));
}

// The damaged file's header is 162 bytes, the sound file's 161: N at the
// length question and Enter at the offer write 162, and every reader finds
// every record.
TEST_F(HeadmendTest, LongerHeaderFoundIsOfferedAndWritten) {
    const std::vector<DbfField> fields = {{"name", 12}, {"city", 9}, {"code", 3}, {"note", 4}};
    std::string sound = dbase3_fixture(fields).substr(0, 161);
    sound[8] = static_cast<char>(161); // the 13 at 160 ends the header
    sound += '\x1a';
    write_file("EMPTY.DBF", sound);
    std::string original = sound.substr(0, 161) + std::string(1, '\0');
    original[8] = static_cast<char>(162);
    original.replace(4, 4, little_endian_bytes(5, 4));
    for (const auto& record : customer_records) {
        original +=
            " " + padded(record[0], 12) + padded(record[1], 9) + padded(record[2], 3) + "note";
    }
    original += '\x1a';
    write_file("CUSTOMER.DBF", garbled_header(original, 162));
    const Keys answers = answers_to_header_length("5") + typed({"n"});
    const ScriptedRun asked = run_keys(answers);
    ASSERT_TRUE(asked.keys_ran_out);
    EXPECT_EQ(trimmed_row(asked.console, 5),
              "The records start at byte 163: header length 162, 5 records of 29 bytes");
    EXPECT_EQ(trimmed_row(asked.console, 8),
              "With the sound file's header length of 161, records would be read 1 byte off");
    EXPECT_EQ(trimmed_row(asked.console, 9), "Use the header length found, 162 (Y/N)?");

    const ScriptedRun run = run_keys(answers + typed({""}) + Keys{"x"} + typed({"S"}));
    expect_completed(run);
    std::string expected = garbled_header(original, 162);
    expected.replace(0, 161, original.substr(0, 161));
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), expected);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF").substr(4, 6), std::string("\x05\0\0\0\xa2\0", 6));
    std::string read = "5\n";
    for (const auto& record : customer_records) {
        read += record[0] + "|" + record[1] + "|" + record[2] + "|note\n";
    }
    EXPECT_EQ(python_reader_output(READ_RECORDS_SCRIPT, {"CUSTOMER.DBF"}), read);
}
