// headmend --repair: data files of several structures, made here, damaged in
// the first 12 bytes, in the descriptors or entirely, are repaired without a
// screen and read back by two independent readers against the records they
// were made with; the backup undoes a repair; failures change nothing.
#include "headmend_test_support.h"

namespace {

// A data file's structure and contents as a test makes it.
struct MadeFile {
    int field_count = 1;
    int record_count = 0;
    bool header_of_33 = false; // header length 32n+33 instead of 32n+34
};

int field_width(const MadeFile& made) {
    return made.field_count == 1 ? 8 : 3;
}

std::vector<DbfField> made_fields(const MadeFile& made) {
    std::vector<DbfField> fields;
    for (int k = 1; k <= made.field_count; ++k) {
        fields.push_back({"F" + std::to_string(k), field_width(made)});
    }
    return fields;
}

int made_header_length(const MadeFile& made) {
    return 32 * made.field_count + (made.header_of_33 ? 33 : 34);
}

// Field k of record r: never starting with a blank.
std::string field_value(const MadeFile& made, int record, int field) {
    if (made.field_count == 1) {
        std::string digits = std::to_string(record + 1);
        return "R" + std::string(7 - digits.size(), '0') + digits;
    }
    std::string value;
    for (int n = 0; n < 3; ++n) {
        value += static_cast<char>('A' + (record * 7 + field * 3 + n) % 26);
    }
    return value;
}

// Every seventh record is deleted.
bool is_deleted(int record) {
    return record % 7 == 6;
}

// The file as a dBASE program writes it: header, records, byte 26.
std::string made_file(const MadeFile& made) {
    const std::vector<DbfField> fields = made_fields(made);
    std::string bytes = dbase3_fixture(fields).substr(0, 32 * fields.size() + 34);
    const int header_length = made_header_length(made);
    bytes.resize(static_cast<std::size_t>(header_length));
    bytes.replace(4, 4, little_endian_bytes(static_cast<std::uint32_t>(made.record_count), 4));
    bytes.replace(8, 2, little_endian_bytes(static_cast<std::uint32_t>(header_length), 2));
    for (int r = 0; r < made.record_count; ++r) {
        bytes += is_deleted(r) ? '*' : ' ';
        for (int k = 0; k < made.field_count; ++k) {
            bytes += field_value(made, r, k);
        }
    }
    bytes += '\x1a';
    return bytes;
}

// What each reader prints for the made file's records.
std::string expected_reading(const MadeFile& made) {
    std::string kept;
    std::string deleted;
    for (int r = 0; r < made.record_count; ++r) {
        std::string line = is_deleted(r) ? "*" : "";
        for (int k = 0; k < made.field_count; ++k) {
            line += (k > 0 ? "|" : "") + field_value(made, r, k);
        }
        (is_deleted(r) ? deleted : kept) += line + "\n";
    }
    const std::string count = std::to_string(made.record_count);
    return "dbfread " + count + "\n" + kept + deleted + "dbf " + count + "\n" + kept + deleted;
}

enum class Damage { first_12_bytes, descriptors, whole_header };

// Garbage over a part of the header.
std::string damaged(std::string bytes, Damage damage, int header_length) {
    const std::size_t from = damage == Damage::descriptors ? 32 : 0;
    const std::size_t to =
        damage == Damage::first_12_bytes ? 12 : static_cast<std::size_t>(header_length);
    for (std::size_t i = from; i < to; ++i) {
        bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    }
    return bytes;
}

// headmend --repair with these words, in the test's folder; standard
// output and standard error together.
CommandResult repair(const std::string& words) {
    return run_command("'" HEADMEND_PATH "' --repair " + words + " 2>&1 </dev/null");
}

struct RepairCase {
    std::string what;
    MadeFile original;
    bool sound_header_of_33;
    Damage damage;
};

class HeadmendRepairMode : public HeadmendTest {};

TEST_F(HeadmendRepairMode, RepairedFilesReadBackWithEveryRecord) {
    for (const RepairCase& c : std::vector<RepairCase>{
             {"1 field, no records", {1, 0, false}, false, Damage::first_12_bytes},
             {"1 field, 1 record, 33 against 34", {1, 1, true}, false, Damage::whole_header},
             {"128 fields, 1 record", {128, 1, false}, false, Damage::descriptors},
             {"128 fields, no records, 34 against 33", {128, 0, false}, true, Damage::whole_header},
             {"128 fields, 100 records, 33", {128, 100, true}, true, Damage::descriptors},
             {"1 field, 100000 records", {1, 100000, false}, false, Damage::first_12_bytes},
         }) {
        MadeFile sound_made = c.original;
        sound_made.record_count = 3;
        sound_made.header_of_33 = c.sound_header_of_33;
        const std::string sound = made_file(sound_made);
        write_file("SOUND.DBF", sound);
        const int header_length = made_header_length(c.original);
        const std::string broken = damaged(made_file(c.original), c.damage, header_length);
        write_file("DAMAGED.DBF", broken);

        const CommandResult result = repair("DAMAGED.DBF SOUND.DBF");
        EXPECT_EQ(result.output,
                  "DAMAGED.DBF repaired: header length " + std::to_string(header_length) + ", " +
                      std::to_string(c.original.record_count) + " records of " +
                      std::to_string(1 + c.original.field_count * field_width(c.original)) +
                      " bytes, backup DAMAGED.HBK\n")
            << c.what;
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_EQ(python_reader_output(READ_WITH_BOTH_SCRIPT, {"DAMAGED.DBF"}),
                  expected_reading(c.original))
            << c.what;
        EXPECT_EQ(file_bytes("SOUND.DBF"), sound) << c.what;

        // Undone from the backup: its bytes copied back over the start.
        const std::string backup = file_bytes("DAMAGED.HBK");
        std::string undone = file_bytes("DAMAGED.DBF");
        undone.replace(0, backup.size(), backup);
        EXPECT_EQ(undone, broken) << c.what;
        std::filesystem::remove("DAMAGED.HBK");
    }
}

TEST_F(HeadmendRepairMode, GivenValuesAreTakenAndBackupsAreNeverReplaced) {
    const MadeFile original{1, 20, false};
    write_file("SOUND.DBF", made_file({1, 0, false}));
    const std::string broken = damaged(made_file(original), Damage::first_12_bytes, 66);
    write_file("DAMAGED.DBF", broken);
    write_file("DAMAGED.HBK", "older backup");

    const CommandResult first = repair("DAMAGED.DBF SOUND.DBF --records 12 --header-length 66");
    EXPECT_EQ(first.output,
              "headmend: warning: --records 12 is below the 20 records found: records past it "
              "are hidden from readers that trust the count\n"
              "DAMAGED.DBF repaired: header length 66, 12 records of 9 bytes, backup "
              "DAMAGED.HB1\n");
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(file_bytes("DAMAGED.DBF").substr(4, 4), std::string("\x0c\0\0\0", 4));

    const CommandResult second = repair("damaged.dbf sound.dbf");
    EXPECT_EQ(
        second.output,
        "damaged.dbf repaired: header length 66, 20 records of 9 bytes, backup DAMAGED.HB2\n");
    EXPECT_EQ(file_bytes("DAMAGED.HBK"), "older backup");
    EXPECT_EQ(file_bytes("DAMAGED.HB1"), broken.substr(0, 66));
    EXPECT_EQ(file_bytes("DAMAGED.DBF"), made_file(original));
}

TEST_F(HeadmendRepairMode, NameWithoutExtensionGetsDbfWhenNoSuchFileExists) {
    const std::string sound = made_file({1, 0, false});
    write_file("SOUND.DBF", sound);
    write_file("DAMAGED.DBF", damaged(made_file({1, 20, false}), Damage::first_12_bytes, 66));
    const CommandResult completed = repair("damaged sound");
    EXPECT_EQ(
        completed.output,
        "damaged.DBF repaired: header length 66, 20 records of 9 bytes, backup DAMAGED.HBK\n");
    EXPECT_EQ(completed.status, 0);
    EXPECT_EQ(file_bytes("DAMAGED.DBF"), made_file({1, 20, false}));

    // A file of the very name is taken as it is.
    write_file("STRUCT", sound);
    write_file("STRUCT.DBF", "Not a data file at all.\r\n");
    const CommandResult as_given = repair("DAMAGED.DBF STRUCT");
    EXPECT_EQ(
        as_given.output,
        "DAMAGED.DBF repaired: header length 66, 20 records of 9 bytes, backup DAMAGED.HB1\n");
}

// Values the user gives are used even where the records do not fit them,
// since the backup is kept, with a warning that says how many do not.
TEST_F(HeadmendRepairMode, GivenValuesThatDoNotFitAreUsedWithAWarning) {
    write_file("SOUND.DBF", made_file({1, 0, false}));
    const std::string broken = damaged(made_file({1, 20, false}), Damage::whole_header, 66);
    write_file("DAMAGED.DBF", broken);
    const CommandResult late = repair("DAMAGED.DBF SOUND.DBF --header-length 70");
    EXPECT_EQ(late.output, "headmend: warning: at header length 70, 19 of the 19 records do not "
                           "fit the structure of SOUND.DBF\n"
                           "DAMAGED.DBF repaired: header length 70, 19 records of 9 bytes, 5 "
                           "bytes left over, backup DAMAGED.HBK\n");
    EXPECT_EQ(late.status, 0);

    write_file("DAMAGED.DBF", broken);
    const CommandResult many = repair("DAMAGED.DBF SOUND.DBF --records 21");
    EXPECT_EQ(many.output, "headmend: warning: 1 of the 21 records lies past the end of the file "
                           "at header length 66\n"
                           "DAMAGED.DBF repaired: header length 66, 21 records of 9 bytes, "
                           "backup DAMAGED.HB1\n");
    EXPECT_EQ(file_bytes("DAMAGED.DBF").substr(4, 4), std::string("\x15\0\0\0", 4));
    // The backups undo both.
    EXPECT_EQ(file_bytes("DAMAGED.HB1"), broken.substr(0, 66));
}

struct RefusalCase {
    std::string words;
    std::string output;
    int status;
};

TEST_F(HeadmendRepairMode, NothingIsChangedWhenNoRepairCanBeMade) {
    const std::string broken = damaged(made_file({1, 20, false}), Damage::whole_header, 66);
    write_file("SOUND.DBF", made_file({1, 0, false}));
    write_file("TEXT.DBF", "Not a data file at all, only some words.\r\n");
    write_file("NOISE.DBF", std::string(400, 'x'));
    std::filesystem::create_symlink("DAMAGED.DBF", directory / "LINK.DBF");
    for (const RefusalCase& c : std::vector<RefusalCase>{
             {"MISSING.DBF SOUND.DBF",
              "headmend: MISSING.DBF: No such file or directory (File not found)\n", 1},
             {"DAMAGED.DBF NOSUCH.DBF",
              "headmend: NOSUCH.DBF: No such file or directory (File not found)\n", 1},
             {"missing sound", "headmend: missing.DBF: No such file or directory", 1},
             {"DAMAGED.DBF LINK.DBF", "headmend: DAMAGED.DBF and LINK.DBF are one file\n", 1},
             {"DAMAGED.DBF TEXT.DBF", "headmend: TEXT.DBF is not a dBASE III data file\n", 1},
             {"NOISE.DBF SOUND.DBF",
              "headmend: no header length lines up the records of NOISE.DBF\n", 1},
             {"DAMAGED.DBF SOUND.DBF --header-length 60",
              "headmend: a header length of 60 cuts off the field descriptors\n", 1},
             {"DAMAGED.DBF SOUND.DBF --records -1",
              "headmend: --records needs a number from 0 to 4294967295\n", 2},
             {"DAMAGED.DBF",
              "headmend: the version byte is damaged: a sound file of the same structure is "
              "needed\n",
              1},
             {"", "headmend: --repair needs the damaged file", 2},
             {"DAMAGED.DBF --records 3",
              "headmend: --records and --header-length need a sound file\n", 2},
             {"DAMAGED.DBF SOUND.DBF --records 3 --records 4",
              "headmend: --records is given twice\n", 2},
             {"DAMAGED.DBF SOUND.DBF --header-length 66 --records 3 --header-length 66",
              "headmend: --header-length is given twice\n", 2},
         }) {
        write_file("DAMAGED.DBF", broken);
        const CommandResult result = repair(c.words);
        EXPECT_EQ(result.output.substr(0, c.output.size()), c.output) << c.words;
        EXPECT_EQ(result.status, c.status) << c.words;
        EXPECT_EQ(file_bytes("DAMAGED.DBF"), broken) << c.words;
        EXPECT_EQ(file_names(directory),
                  (std::vector<std::string>{"DAMAGED.DBF", "LINK.DBF", "NOISE.DBF", "SOUND.DBF",
                                            "TEXT.DBF"}))
            << c.words;
    }
}

// A file size limit below the backup's size fails the backup's write as a
// full disk would: the reason is told, no backup is left, nothing changed.
TEST_F(HeadmendRepairMode, FileSizeLimitStopsTheRepairBeforeAnyChange) {
    const MadeFile original{128, 1, false};
    write_file("SOUND.DBF", made_file({128, 0, false}));
    const std::string broken = damaged(made_file(original), Damage::descriptors, 4130);
    write_file("DAMAGED.DBF", broken);
    const CommandResult result = run_command("ulimit -f 1 && '" HEADMEND_PATH
                                             "' --repair DAMAGED.DBF SOUND.DBF 2>&1 </dev/null");
    EXPECT_EQ(result.output, "headmend: no backup of DAMAGED.DBF could be saved: File too large "
                             "(Disk full); nothing was changed\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(file_bytes("DAMAGED.DBF"), broken);
    EXPECT_EQ(file_names(directory), (std::vector<std::string>{"DAMAGED.DBF", "SOUND.DBF"}));
}

} // namespace
