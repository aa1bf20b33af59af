// headmend on a small file system (a tmpfs of a few pages, mounted where
// the test may mount one): a full disk fails the backup, which leaves
// everything as it was, or the write, whose overwritten bytes are put back;
// a read-only file system is reported with the reason. Both modes.
#include "headmend_test_support.h"

#include "headmend/repair_mode.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A tmpfs of 64 KiB (16 pages) mounted on "small" in the test's folder.
class HeadmendSmallDisk : public HeadmendTest {
  protected:
    std::filesystem::path mount_point = directory / "small";
    bool mounted = false;

    void SetUp() override {
        std::filesystem::create_directory(mount_point);
        const CommandResult mount =
            run_command("mount -t tmpfs -o size=64k tmpfs '" + mount_point.string() + "' 2>&1");
        if (mount.status != 0) {
            GTEST_SKIP() << "cannot mount a small file system here: " << mount.output;
        }
        mounted = true;
    }
    void TearDown() override {
        if (mounted) {
            run_command("umount '" + mount_point.string() + "'");
        }
    }

    // Fills the file system with files of one page each until it is full,
    // then frees `free_pages` of them.
    void fill(int free_pages) {
        const std::string page(4096, 'f');
        std::vector<std::filesystem::path> fillers;
        for (int n = 0;; ++n) {
            const std::filesystem::path filler = mount_point / ("FILL" + std::to_string(n));
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0666);
            ASSERT_GE(fd, 0);
            const ssize_t written = ::write(fd, page.data(), page.size());
            ::close(fd);
            if (written != static_cast<ssize_t>(page.size())) {
                std::filesystem::remove(filler);
                break;
            }
            fillers.push_back(filler);
        }
        for (int n = 0; n < free_pages; ++n) {
            std::filesystem::remove(fillers.at(static_cast<std::size_t>(n)));
        }
    }

    // The file names on the small file system but the fillers.
    std::vector<std::string> names_on_disk() const {
        std::vector<std::string> names;
        for (const std::string& name : file_names(mount_point)) {
            if (name.rfind("FILL", 0) != 0) {
                names.push_back(name);
            }
        }
        return names;
    }
};

// A sound file of 128 fields: a header of 4130 bytes, more than a page.
std::string wide_sound_file() {
    std::vector<DbfField> fields;
    for (int k = 1; k <= 128; ++k) {
        fields.push_back({"F" + std::to_string(k), 1});
    }
    return dbase3_fixture(fields);
}

TEST_F(HeadmendSmallDisk, FullDiskFailsTheBackupAndNothingIsChanged) {
    write_file("SOUND.DBF", dbase3_fixture(customer_fields));
    write_file(mount_point / "CUSTOMER.DBF", garbled_customer_file());
    fill(0);
    const ScriptedRun run = run_keys(typed({"n", "5", "y", "small/customer", "sound", "n"}));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(shown_rows(run.console),
              trimmed(scrolled_rows({
                  "Name of dBASE III DBF file to be repaired ? small/customer",
                  "Name of DBF file with correct data base structure ? sound",
                  "Length of header record is  130",
                  "Length of data file record is  25",
                  "The records start at byte 131: header length 130, 5 records of 25 bytes",
                  "",
                  "Do you want to change the length of header record (Y/N)? n",
                  "No backup of SMALL/CUSTOMER.DBF could be saved:",
                  "No space left on device (Disk full)",
                  "Nothing was changed",
                  "",
                  "Do you want to continue (Y/N)?",
              })));
    EXPECT_EQ(file_bytes(mount_point / "CUSTOMER.DBF"), garbled_customer_file());

    const RepairOutcome outcome =
        repair_data_file({(mount_point / "CUSTOMER.DBF").string(), "SOUND.DBF", {}, {}});
    EXPECT_FALSE(outcome.repaired);
    EXPECT_EQ(outcome.reason,
              "no backup of " + (mount_point / "CUSTOMER.DBF").string() +
                  " could be saved: No space left on device (Disk full); nothing was changed");
    EXPECT_EQ(file_bytes(mount_point / "CUSTOMER.DBF"), garbled_customer_file());
    EXPECT_EQ(names_on_disk(), std::vector<std::string>{"CUSTOMER.DBF"});
}

TEST_F(HeadmendSmallDisk, FailedWritePutsBackWhatItOverwrote) {
    // The backup of the 10-byte file takes the one free page; lengthening
    // the file to hold the 4130-byte header needs a second one.
    write_file("SOUND.DBF", wide_sound_file());
    write_file(mount_point / "SHORT.DBF", "0123456789");
    fill(1);
    const ScriptedRun run = run_keys(typed({"n", "5", "y", "small/short", "sound", "n"}));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(shown_rows(run.console),
              trimmed(scrolled_rows({
                  "Name of dBASE III DBF file to be repaired ? small/short",
                  "Name of DBF file with correct data base structure ? sound",
                  "Length of header record is  4130",
                  "Length of data file record is  129",
                  "The start of the records was not found",
                  "",
                  "Do you want to change the length of header record (Y/N)? n",
                  "Working",
                  "File SMALL/SHORT.DBF not repaired: No space left on device (Disk full)",
                  "Its bytes are as they were",
                  "",
                  "Do you want to continue (Y/N)?",
              })));
    EXPECT_EQ(run.console.script.tones.size(), 1u);
    EXPECT_EQ(file_bytes(mount_point / "SHORT.DBF"), "0123456789");
    EXPECT_EQ(file_bytes(mount_point / "SHORT.HBK"), "0123456789");
    EXPECT_EQ(file_bytes("SOUND.DBF"), wide_sound_file());
}

TEST_F(HeadmendSmallDisk, ReadOnlyDamagedFileIsReportedOnALineOfItsOwn) {
    write_file("SOUND.DBF", dbase3_fixture(customer_fields));
    write_file(mount_point / "RO.DBF", garbled_customer_file());
    ASSERT_EQ(run_command("mount -o remount,ro '" + mount_point.string() + "'").status, 0);
    const ScriptedRun run = run_keys(typed({"n", "5", "y", "small/ro", "sound"}));
    ASSERT_TRUE(run.keys_ran_out);
    EXPECT_EQ(shown_rows(run.console),
              trimmed(scrolled_rows({
                  "Name of dBASE III DBF file to be repaired ? small/ro",
                  "Name of DBF file with correct data base structure ? sound",
                  "Length of header record is  130",
                  "Length of data file record is  25",
                  "File SMALL/RO.DBF cannot be written: Read-only file system (Disk Write Protect)",
                  "",
                  "Do you want to continue (Y/N)?",
              })));
    const RepairOutcome outcome =
        repair_data_file({(mount_point / "RO.DBF").string(), "SOUND.DBF", {}, {}});
    EXPECT_FALSE(outcome.repaired);
    EXPECT_EQ(outcome.reason,
              (mount_point / "RO.DBF").string() + ": Read-only file system (Disk Write Protect)");
    EXPECT_EQ(file_bytes(mount_point / "RO.DBF"), garbled_customer_file());
}

} // namespace
