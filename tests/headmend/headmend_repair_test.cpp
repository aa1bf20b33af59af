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
    const std::string sound = dbase3_file_bytes(customer_fields);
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
    write_file("EMPTY.DBF", dbase3_file_bytes(customer_fields));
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
    write_file("EMPTY.DBF", dbase3_file_bytes(customer_fields));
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
    write_file("EMPTY.DBF", dbase3_file_bytes(customer_fields));
    write_file("CUSTOMER.DBF", garbled_customer_file());
    const ScriptedRun run =
        run_keys(answers_to_header_length("7") + typed({"e", "n"}) + Keys{"x"} + typed({"S"}));
    EXPECT_EQ(run.exit_code, 0);
    std::string expected = customer_file();
    expected[4] = 7;
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), expected);
}

TEST_F(HeadmendTest, RecordsThatLineUpNowhereAreSaidSo) {
    write_file("EMPTY.DBF", dbase3_file_bytes(customer_fields));
    write_file("CUSTOMER.DBF", std::string(500, 'x'));
    const ScriptedRun run = run_keys(answers_to_header_length("7") + typed({"y"}));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(screen_row(run.console, 5), "The start of the records was not found");
    EXPECT_EQ(screen_row(run.console, 9), "Enter new header record length ?");
}

TEST_F(HeadmendTest, BytesLeftOverAreToldOnARowOfTheirOwnWithNoWordCut) {
    write_file("EMPTY.DBF", dbase3_file_bytes(customer_fields));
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
    const std::string sound = dbase3_file_bytes(customer_fields);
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
        EXPECT_EQ(screen_row(run.console, row), expected) << row;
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
    write_file("EMPTY.DBF", dbase3_file_bytes(customer_fields));
    write_file("SHORT.DBF", "0123456789");
    const ScriptedRun run =
        run_keys(typed({"n", "5", "y", "short", "empty", "n"}) + Keys{"x"} + typed({"S"}));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(screen_row(run.console, 14), "  cp SHORT.HBK SHORT.DBF");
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
    write_file("EMPTY.DBF", dbase3_file_bytes(customer_fields));
    write_file("caf\u00e9.dbf", garbled_customer_file());
    const ScriptedRun missing = run_keys(typed({"n", "5", "y", "caf\x82s", "empty"}));
    ASSERT_TRUE(missing.keys_ran_out);
    EXPECT_EQ(screen_row(missing.console, 5), "File CAF\x82S.DBF not found");

    const ScriptedRun run =
        run_keys(typed({"n", "5", "y", "caf\x82", "empty", "n"}) + Keys{"x"} + typed({"S"}));
    expect_completed(run);
    EXPECT_EQ(screen_row(run.console, 12),
              "The bytes that the repair overwrote are saved in caf\x82.HBK.");
    EXPECT_EQ(screen_row(run.console, 14), "  dd if=caf\x82.HBK of=caf\x82.dbf conv=notrunc");
    EXPECT_EQ(file_names(directory),
              (std::vector<std::string>{"EMPTY.DBF", "caf\u00e9.HBK", "caf\u00e9.dbf"}));
    EXPECT_EQ(file_bytes("caf\u00e9.dbf"), customer_file());
    EXPECT_EQ(python_reader_output(READ_RECORDS_SCRIPT, {"caf\u00e9.dbf"}),
              customer_file_as_read());
}

} // namespace
