// headmend's check and repair modes on the data files of the whole family,
// as an independent writer (python3-dbf) makes them: dBASE III, dBASE III
// with memo, FoxPro and Visual FoxPro tables with every field type it
// supports, damaged in a table of cases. Each case is checked, repaired
// from the file alone or, where that is refused, from an empty table of the
// same structure, read back by python3-dbf and dbfread, and undone from the
// backup byte for byte. Sound files are reported sound, for every version.
#include "headmend_test_support.h"

#include <cstdlib>

namespace {

// A table as python3-dbf writes it: its name, header and record lengths,
// its memo file's extension, and whether it ends with the mark 26 (the
// FoxPro tables end without one).
struct Table {
    std::string stem;
    int header_length;
    int record_length;
    std::string memo; // "" without a memo file
    bool has_mark;
    std::size_t terminator;
};

const std::vector<Table> tables = {
    {"DB3", 225, 45, "", true, 224},
    {"DB3M", 161, 36, "DBT", true, 160},
    {"FP", 552, 67, "FPT", false, 288},
    {"VFP", 808, 97, "FPT", false, 544},
};

enum class Damage {
    count_small,
    count_large,
    mark_missing,
    header_wiped,
    descriptors_wiped,
    cut,
    backlink_wiped
};

// Garbage over a range of bytes.
void wipe(std::string& bytes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    }
}

std::string damaged_bytes(std::string bytes, const Table& table, Damage damage) {
    switch (damage) {
    case Damage::count_small:
        bytes.replace(4, 4, little_endian_bytes(9, 4));
        break;
    case Damage::count_large:
        bytes.replace(4, 4, little_endian_bytes(15, 4));
        break;
    case Damage::mark_missing:
        if (table.has_mark) {
            bytes.pop_back();
        }
        break;
    case Damage::header_wiped:
        wipe(bytes, 0, 32);
        break;
    case Damage::descriptors_wiped:
        wipe(bytes, 32, table.terminator);
        break;
    case Damage::cut:
        bytes.resize(static_cast<std::size_t>(table.header_length + 10 * table.record_length +
                                              table.record_length / 2));
        break;
    case Damage::backlink_wiped:
        wipe(bytes, table.terminator + 1, table.terminator + 264);
        break;
    }
    return bytes;
}

// What a case expects: the check's lines and status, the repair from the
// file alone (its line, or the refusal), and the repair from the sound file
// where that is refused.
struct Expected {
    std::string check;
    int check_status;
    std::string own_repair; // the line on success, the reason on refusal
    bool own_repaired;
    std::string sound_repair; // "" when the file alone was enough
    std::string check_after;  // the check of the repaired file (exit 0)
};

std::string n(long long value) {
    return std::to_string(value);
}

Expected expected_for(const Table& t, Damage damage) {
    const std::string file = "DAMAGED.DBF: ";
    const std::string records_end = n(t.header_length + 12 * t.record_length);
    const std::string no_mark = file + "warning: no end-of-file mark 26 after the last record\n";
    const std::string mark_written =
        t.has_mark ? "" : ", end-of-file mark written at offset " + records_end;
    const std::string from_sound = "DAMAGED.DBF repaired: header length " + n(t.header_length) +
                                   ", 12 records of " + n(t.record_length) + " bytes" +
                                   mark_written + ", backup DAMAGED.HBK\n";
    const std::string needed = ": a sound file of the same structure is needed\n";
    switch (damage) {
    case Damage::count_small:
    case Damage::count_large: {
        const std::string was = damage == Damage::count_small ? "9" : "15";
        return {file + "error: record count " + was +
                    " in the header, the file holds 12 whole records\n" +
                    (t.has_mark ? "" : no_mark),
                2,
                "DAMAGED.DBF repaired: record count 12 (was " + was + ")" + mark_written +
                    ", backup DAMAGED.HBK\n",
                true,
                "",
                ""};
    }
    case Damage::mark_missing:
        return {no_mark,
                0,
                "DAMAGED.DBF repaired: end-of-file mark written at offset " + records_end +
                    ", backup DAMAGED.HBK\n",
                true,
                "",
                ""};
    case Damage::header_wiped:
        return {file + "error: version byte 0xA5 is not one of the dBASE family\n",
                2,
                "headmend: the version byte is damaged" + needed,
                false,
                from_sound,
                ""};
    case Damage::descriptors_wiped:
        return {file + "error: field 1 (offset 32): the name is not ASCII letters, digits and _ "
                       "padded with NUL\n",
                2,
                "headmend: the descriptors are damaged" + needed,
                false,
                from_sound,
                ""};
    case Damage::cut: {
        const int left = t.record_length / 2;
        return {
            file + "error: record count 12 in the header, the file holds 10 whole records\n" +
                file + "warning: " + n(left) + " bytes left over after the last whole record\n" +
                no_mark,
            2,
            "DAMAGED.DBF repaired: record count 10 (was 12), end-of-file mark written at offset " +
                n(t.header_length + 10 * t.record_length) + " over the first of " + n(left) +
                " bytes left over, backup DAMAGED.HBK\n",
            true,
            "",
            file + "warning: " + n(left - 1) + " bytes after the end-of-file mark\n"};
    }
    case Damage::backlink_wiped:
        return {file +
                    "error: the backlink after the terminator (offsets 545 to 807) is not a file "
                    "name padded with NUL\n" +
                    no_mark,
                2,
                "headmend: the backlink is damaged" + needed,
                false,
                from_sound,
                ""};
    }
    return {};
}

// headmend with these words; standard output and standard error together.
CommandResult headmend(const std::string& words) {
    return run_command("'" HEADMEND_PATH "' " + words + " 2>&1 </dev/null");
}

// Whether python3-dbf and dbfread are there to write and read the tables.
bool readers_present() {
    return run_command("/usr/bin/python3 -c 'import dbf, dbfread' 2>/dev/null").status == 0;
}

class HeadmendFamily : public HeadmendTest {
  protected:
    void SetUp() override {
        if (!readers_present()) {
            GTEST_SKIP() << "python3-dbf or python3-dbfread is missing: install Debian's "
                            "python3-dbf and python3-dbfread";
        }
        ASSERT_EQ(run_command("/usr/bin/python3 '" WRITE_TABLES_SCRIPT "' .").status, 0);
    }
};

// The bytes the undo gives back: the backup's first part over the start of
// the file, the rest from the end-of-file mark's offset on, and the file
// cut to its old length.
std::string undone(std::string repaired, const std::string& backup, std::size_t start_length,
                   std::size_t mark_at, std::size_t old_size) {
    repaired.replace(0, start_length, backup.substr(0, start_length));
    if (backup.size() > start_length || repaired.size() > old_size) {
        repaired.replace(mark_at, repaired.size() - mark_at, backup.substr(start_length));
    }
    repaired.resize(old_size);
    return repaired;
}

TEST_F(HeadmendFamily, DamagedTablesAreDiagnosedRepairedAndUndone) {
    for (const Table& t : tables) {
        const std::string pristine = file_bytes(t.stem + ".DBF");
        ASSERT_EQ(pristine.size(), static_cast<std::size_t>(t.header_length + 12 * t.record_length +
                                                            (t.has_mark ? 1 : 0)))
            << t.stem;
        const std::string as_written = python_reader_output(READ_FAMILY_SCRIPT, {t.stem + ".DBF"});
        const std::string first_ten = python_reader_output(READ_FAMILY_SCRIPT, {t.stem + "10.DBF"});
        for (const Damage damage :
             {Damage::count_small, Damage::count_large, Damage::mark_missing, Damage::header_wiped,
              Damage::descriptors_wiped, Damage::cut, Damage::backlink_wiped}) {
            if (damage == Damage::backlink_wiped && t.stem != "VFP") {
                continue;
            }
            const std::string what = t.stem + " case " + n(static_cast<int>(damage));
            const Expected expected = expected_for(t, damage);
            const std::string broken = damaged_bytes(pristine, t, damage);
            write_file("DAMAGED.DBF", broken);
            if (!t.memo.empty()) {
                write_file("DAMAGED." + t.memo, file_bytes(t.stem + "." + t.memo));
            }

            const CommandResult check = headmend("--check DAMAGED.DBF");
            if (damage == Damage::header_wiped || damage == Damage::descriptors_wiped) {
                EXPECT_EQ(check.output.substr(0, expected.check.size()), expected.check) << what;
            } else {
                EXPECT_EQ(check.output, expected.check) << what;
            }
            EXPECT_EQ(check.status, expected.check_status) << what;

            const CommandResult own = headmend("--repair DAMAGED.DBF");
            EXPECT_EQ(own.output, expected.own_repair) << what;
            EXPECT_EQ(own.status, expected.own_repaired ? 0 : 1) << what;
            std::size_t start_length = 12;
            if (!expected.own_repaired) {
                EXPECT_EQ(file_bytes("DAMAGED.DBF"), broken) << what;
                EXPECT_FALSE(std::filesystem::exists("DAMAGED.HBK")) << what;
                const CommandResult sound = headmend("--repair DAMAGED.DBF " + t.stem + "S.DBF");
                EXPECT_EQ(sound.output, expected.sound_repair) << what;
                EXPECT_EQ(sound.status, 0) << what;
                start_length = static_cast<std::size_t>(t.header_length);
            }

            const CommandResult after = headmend("--check DAMAGED.DBF");
            EXPECT_EQ(after.output, expected.check_after) << what;
            EXPECT_EQ(after.status, 0) << what;
            EXPECT_EQ(python_reader_output(READ_FAMILY_SCRIPT, {"DAMAGED.DBF"}),
                      damage == Damage::cut ? first_ten : as_written)
                << what;

            const std::size_t records = damage == Damage::cut ? 10 : 12;
            const std::size_t mark_at =
                static_cast<std::size_t>(t.header_length) + records * t.record_length;
            EXPECT_EQ(undone(file_bytes("DAMAGED.DBF"), file_bytes("DAMAGED.HBK"), start_length,
                             mark_at, broken.size()),
                      broken)
                << what;
            std::filesystem::remove("DAMAGED.HBK");
        }
    }
}

// The tables as written and their empty copies: no error, and no warning
// but the missing end-of-file mark of the FoxPro tables.
TEST_F(HeadmendFamily, SoundTablesAreReportedSound) {
    for (const Table& t : tables) {
        for (const std::string& name : {t.stem + ".DBF", t.stem + "S.DBF", t.stem + "10.DBF"}) {
            const CommandResult check = headmend("--check " + name);
            EXPECT_EQ(check.output,
                      t.has_mark
                          ? ""
                          : name + ": warning: no end-of-file mark 26 after the last record\n")
                << name;
            EXPECT_EQ(check.status, 0) << name;
        }
        // Nothing is written to a table that needs no repair.
        if (t.has_mark) {
            const std::string bytes = file_bytes(t.stem + ".DBF");
            EXPECT_EQ(headmend("--repair " + t.stem + ".DBF").output,
                      t.stem + ".DBF: nothing to repair\n");
            EXPECT_EQ(file_bytes(t.stem + ".DBF"), bytes);
            EXPECT_FALSE(std::filesystem::exists(t.stem + ".HBK")) << t.stem;
        }
    }
}

// A sound file of another version or other fields than the damaged file's
// intact ones is refused with the reason, and nothing is written.
TEST_F(HeadmendFamily, SoundFileOfAnotherVersionOrStructureIsRefused) {
    const std::string broken = damaged_bytes(file_bytes("DB3.DBF"), tables[0], Damage::count_small);
    write_file("DAMAGED.DBF", broken);
    std::string wider = file_bytes("DB3S.DBF");
    wider[64 + 16] = 6; // QTY N(6,0)
    wider[10] = 46;     // and records a byte longer
    write_file("WIDER.DBF", wider);
    for (const auto& [sound, reason] : std::vector<std::pair<std::string, std::string>>{
             {"VFPS.DBF", "headmend: DAMAGED.DBF is a file of dBASE III, FoxPro or dBASE IV "
                          "without memo, VFPS.DBF of Visual FoxPro: a sound file of the same "
                          "version is needed\n"},
             {"WIDER.DBF", "headmend: the fields of DAMAGED.DBF differ from those of WIDER.DBF "
                           "(field 2 is QTY N(5,0) against QTY N(6,0)): a sound file of the same "
                           "structure is needed\n"},
         }) {
        const CommandResult result = headmend("--repair DAMAGED.DBF " + sound);
        EXPECT_EQ(result.output, reason) << sound;
        EXPECT_EQ(result.status, 1) << sound;
        EXPECT_EQ(file_bytes("DAMAGED.DBF"), broken) << sound;
        EXPECT_FALSE(std::filesystem::exists("DAMAGED.HBK")) << sound;
    }
}

// A header of the family by hand: version, fields (name, type, length,
// decimals, flags), records, and the memo file the version names.
struct Version {
    std::uint8_t byte;
    bool visual_foxpro;
    std::string memo; // the memo file's extension, "" for none
};

std::string descriptor(const std::string& name, char type, int length, int decimals,
                       std::uint8_t flags, int displacement) {
    std::string bytes(32, '\0');
    bytes.replace(0, name.size(), name);
    bytes[11] = type;
    bytes.replace(12, 4, little_endian_bytes(static_cast<std::uint32_t>(displacement), 4));
    bytes[16] = static_cast<char>(length);
    bytes[17] = static_cast<char>(decimals);
    bytes[18] = static_cast<char>(flags);
    return bytes;
}

// Two records of a name, a number and, as the version has them, a memo,
// an autoincrement integer or a varchar with its null flags.
std::string family_file(const Version& v) {
    std::string fields = descriptor("NAME", 'C', 8, 0, 0, 1) + descriptor("QTY", 'N', 5, 1, 0, 9);
    int record_length = 14;
    if (!v.memo.empty() && !v.visual_foxpro) {
        fields += descriptor("NOTES", 'M', 10, 0, 0, 14);
        record_length += 10;
    }
    if (v.byte == 0x31) {
        fields += descriptor("ID", 'I', 4, 0, 0x0C, 14);
        record_length += 4;
    }
    if (v.byte == 0x32) {
        fields +=
            descriptor("NICK", 'V', 6, 0, 0, 14) + descriptor("_NullFlags", '0', 1, 0, 0x05, 20);
        record_length += 7;
    }
    const std::size_t header_length = 32 + fields.size() + 1 + (v.visual_foxpro ? 263 : 0);
    std::string bytes(32, '\0');
    bytes[0] = static_cast<char>(v.byte);
    bytes[1] = 124;
    bytes[2] = 2;
    bytes[3] = 29;
    bytes.replace(4, 4, little_endian_bytes(2, 4));
    bytes.replace(8, 2, little_endian_bytes(static_cast<std::uint32_t>(header_length), 2));
    bytes.replace(10, 2, little_endian_bytes(static_cast<std::uint32_t>(record_length), 2));
    bytes += fields + "\r";
    bytes.resize(header_length, '\0');
    for (const std::string& name : {std::string("Ada     "), std::string("Grace   ")}) {
        std::string record = " " + name + " 12.5";
        if (!v.memo.empty() && !v.visual_foxpro) {
            record += "         1";
        }
        if (v.byte == 0x31) {
            record += std::string("\x07\0\0\0", 4);
        }
        if (v.byte == 0x32) {
            record += std::string("AL\0\0\0\x02", 6) + std::string(1, '\0');
        }
        bytes += record;
    }
    return bytes + "\x1a";
}

// A memo file's header: the next free block and the block size.
std::string memo_file(const std::string& extension, std::uint8_t version) {
    std::string bytes(512, '\0');
    if (extension == "FPT") {
        bytes[3] = 8;  // next free block 8 of 64 bytes, big-endian
        bytes[7] = 64; // block size 64, big-endian
    } else {
        bytes[0] = 1; // next free block 1
        if (version != 0x83) {
            bytes.replace(20, 2, little_endian_bytes(512, 2));
        }
    }
    return bytes;
}

TEST_F(HeadmendFamily, EveryVersionOfTheFamilyIsReportedSound) {
    for (const Version& v : std::vector<Version>{{0x02, false, ""},
                                                 {0xFB, false, ""},
                                                 {0x03, false, ""},
                                                 {0x83, false, "DBT"},
                                                 {0x04, false, ""},
                                                 {0x8B, false, "DBT"},
                                                 {0xCB, false, "DBT"},
                                                 {0xF5, false, "FPT"},
                                                 {0x30, true, ""},
                                                 {0x31, true, ""},
                                                 {0x32, true, ""}}) {
        const std::string what = "version " + n(v.byte);
        write_file("TABLE.DBF", family_file(v));
        if (!v.memo.empty()) {
            write_file("TABLE." + v.memo, memo_file(v.memo, v.byte));
        }
        const CommandResult check = headmend("--check TABLE.DBF");
        EXPECT_EQ(check.output, "") << what;
        EXPECT_EQ(check.status, 0) << what;
        // The memo file it names is required.
        if (!v.memo.empty()) {
            std::filesystem::remove("TABLE." + v.memo);
            const CommandResult missing = headmend("--check TABLE.DBF");
            EXPECT_EQ(missing.status, 2) << what;
            EXPECT_NE(missing.output.find("TABLE.DBF: error: the memo file TABLE." + v.memo),
                      std::string::npos)
                << what << missing.output;
        }
    }
}

// dBASE 7's layout of version 4: a 68-byte table header (with the name of
// its language driver) and 48-byte descriptors with 32-byte names.
TEST_F(HeadmendTest, DbaseSevenTableIsReportedSound) {
    std::string bytes(68, '\0');
    bytes[0] = 4;
    bytes[1] = 124;
    bytes[2] = 3;
    bytes[3] = 4;
    bytes[4] = 2;
    bytes[8] = static_cast<char>(68 + 3 * 48 + 1);
    bytes[10] = 1 + 20 + 8 + 4;
    bytes.replace(32, 8, "DBWINUS0");
    const auto descriptor = [](const std::string& name, char type, int length) {
        std::string field(48, '\0');
        field.replace(0, name.size(), name);
        field[32] = type;
        field[33] = static_cast<char>(length);
        return field;
    };
    bytes += descriptor("CUSTOMER_NAME_LONG", 'C', 20) + descriptor("SEEN", '@', 8) +
             descriptor("ID", '+', 4) + "\r";
    for (const char id : {'\x01', '\x02'}) {
        bytes += " Ada Lovelace        " + std::string(8, '\x42') + std::string("\x80\0\0", 3) + id;
    }
    bytes += "\x1a";
    write_file("SEVEN.DBF", bytes);
    const CommandResult check =
        run_command("'" HEADMEND_PATH "' --check SEVEN.DBF 2>&1 </dev/null");
    EXPECT_EQ(check.output, "");
    EXPECT_EQ(check.status, 0);
    // The count cut to 1 is found and mended from the file alone.
    bytes[4] = 1;
    write_file("SEVEN.DBF", bytes);
    EXPECT_EQ(run_command("'" HEADMEND_PATH "' --repair SEVEN.DBF 2>&1 </dev/null").output,
              "SEVEN.DBF repaired: record count 2 (was 1), backup SEVEN.HBK\n");
}

// A dBASE II data file (format byte 2, 16-byte descriptors from offset 8,
// the records from offset 521) is named as what it is: it is not checked
// as a FoxBASE file with damaged descriptors, nor repaired.
TEST_F(HeadmendTest, DbaseTwoFileIsNamedAndLeftAlone) {
    std::string bytes = std::string("\x02\x01\x00\x0b\x0b\x54\x0c\x00", 8);
    bytes += std::string("NAME\0\0\0\0\0\0\0C\x0a\0\0\0", 16);
    bytes += std::string("PAID\0\0\0\0\0\0\0L\x01\0\0\0", 16);
    bytes += "\r";
    bytes.resize(521, '\0');
    bytes += " Ada       T\x1a";
    write_file("OLD.DBF", bytes);
    const CommandResult check = run_command("'" HEADMEND_PATH "' --check OLD.DBF 2>&1 </dev/null");
    EXPECT_EQ(check.output, "OLD.DBF: error: version byte 0x02 with 16-byte descriptors: a dBASE "
                            "II data file, which headmend does not check\n");
    EXPECT_EQ(check.status, 2);
    const CommandResult repair =
        run_command("'" HEADMEND_PATH "' --repair OLD.DBF 2>&1 </dev/null");
    EXPECT_EQ(repair.output,
              "headmend: the file is a dBASE II data file, which headmend does not repair\n");
    EXPECT_EQ(repair.status, 1);
    EXPECT_EQ(file_bytes("OLD.DBF"), bytes);
}

// The JSON form, read by Python's json module; the exit status of a run
// with an error and an unreadable file.
TEST_F(HeadmendFamily, JsonFindingsAndExitStatus) {
    write_file("DAMAGED.DBF", damaged_bytes(file_bytes("DB3.DBF"), tables[0], Damage::count_small));
    const CommandResult json = run_command(
        "'" HEADMEND_PATH "' --check --format=json DB3.DBF DAMAGED.DBF MISSING.DBF </dev/null "
        "| /usr/bin/python3 -c 'import json, sys; d = json.load(sys.stdin); "
        "print(d[\"version\"], d[\"files\"]); "
        "[print(f[\"file\"], f[\"severity\"], f[\"code\"], f[\"message\"], sep=\"|\") "
        "for f in d[\"findings\"]]'");
    EXPECT_EQ(json.output,
              "1 3\n"
              "DAMAGED.DBF|error|record-count|record count 9 in the header, the file holds 12 "
              "whole records\n"
              "MISSING.DBF|error|unreadable|cannot be read: No such file or directory (File not "
              "found)\n");
    EXPECT_EQ(headmend("--check DB3.DBF").status, 0);
    EXPECT_EQ(headmend("--check DB3.DBF DAMAGED.DBF").status, 2);
    EXPECT_EQ(headmend("--check DAMAGED.DBF MISSING.DBF").status, 1);
}

} // namespace

namespace {

// What readers accept but disagree on is a warning, and the file is sound:
// filling past the mark, which readers that count records from the size
// take for records, and bytes after the mark.
TEST_F(HeadmendTest, WarningsTellWhatReadersDisagreeOn) {
    // One character field of 10: a header of 66, records of 11 bytes.
    std::string header(32, '\0');
    header[0] = 3;
    header[1] = 84;
    header[2] = 11;
    header[3] = 11;
    header[8] = 66;
    header[10] = 11;
    header += std::string("NAME\0\0\0\0\0\0\0C\0\0\0\0\x0a", 17) + std::string(15, '\0');
    header += std::string("\r\0", 2);
    write_file("FILLED.DBF", header + "\x1a" + std::string(61, '\0'));
    write_file("TAIL.DBF", header + "\x1a" + "left");
    const CommandResult filled =
        run_command("'" HEADMEND_PATH "' --check FILLED.DBF TAIL.DBF 2>&1 </dev/null");
    EXPECT_EQ(filled.output, "FILLED.DBF: warning: 61 bytes of padding after the end-of-file mark: "
                             "readers that count records from the size see 5 more\n"
                             "TAIL.DBF: warning: 4 bytes after the end-of-file mark\n");
    EXPECT_EQ(filled.status, 0);
}

} // namespace
