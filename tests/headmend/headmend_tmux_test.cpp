// The real headmend program in a real terminal under tmux: one repair typed
// in full, and ending signals at the explanation screen, which never reach
// the sound file because it is only read, and which leave the undo command.
#include "headmend_test_support.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A tmux server of this test's own, with one 80 x 25 pane running the
// launcher script.
TmuxSession start_launcher(const std::string& name, const std::filesystem::path& launcher) {
    return TmuxSession("headmend-" + name, "sh " + launcher.string());
}

// Types an answer and Enter.
void type_answer(const TmuxSession& session, const std::string& text) {
    if (!text.empty()) {
        session.send_keys("-l '" + text + "'");
    }
    session.send_keys("Enter");
}

class HeadmendTerminal : public HeadmendTest {
  protected:
    std::filesystem::path launcher;

    // Writes the files and a launcher that runs headmend in the data
    // directory, records its process id and shows its exit status.
    void SetUp() override {
        std::filesystem::create_directory("data");
        write_file("data/EMPTY.DBF", dbase3_fixture(customer_fields));
        write_file("data/CUSTOMER.DBF", garbled_customer_file());
        launcher = directory / "launch.sh";
        write_file(launcher, "cd '" + (directory / "data").string() +
                                 "'\n"
                                 "sh -c 'echo $$ > ../headmend.pid; exec \"$0\"' '" HEADMEND_PATH
                                 "'\n"
                                 "echo \"exit status $?\"\n"
                                 "sleep 60\n");
    }

    // Answers the dialogue up to the explanation screen.
    static void answer_to_explanation(const TmuxSession& session) {
        ASSERT_TRUE(session.wait_for("Do you need instructions (Y/N) ?"));
        type_answer(session, "n");
        ASSERT_TRUE(session.wait_for("Approx how many records in damaged DBF file ?"));
        type_answer(session, "5");
        ASSERT_TRUE(session.wait_for("Is that correct (Y/N)?"));
        type_answer(session, "y");
        ASSERT_TRUE(session.wait_for("Name of dBASE III DBF file to be repaired ?"));
        type_answer(session, "customer");
        ASSERT_TRUE(session.wait_for("Name of DBF file with correct data base structure ?"));
        type_answer(session, "empty");
        ASSERT_TRUE(session.wait_for("Length of data file record is  25"));
        ASSERT_TRUE(session.wait_for("change the length of header record (Y/N)?"));
        type_answer(session, "n");
        ASSERT_TRUE(session.wait_for("Press any key to continue ..."));
    }
};

TEST_F(HeadmendTerminal, OneRepairTypedInFull) {
    const TmuxSession session = start_launcher("repair", launcher);
    answer_to_explanation(session);
    EXPECT_NE(session.screen().find("contents of bytes  130  thru  260"), std::string::npos);
    session.send_keys("x");
    ASSERT_TRUE(session.wait_for("Type 'S' to stop; or just <CR> to continue ...?"));
    EXPECT_NE(session.screen().find(" 132          A"), std::string::npos) << session.screen();
    type_answer(session, "S");
    ASSERT_TRUE(session.wait_for("exit status 0"));
    EXPECT_TRUE(session.terminal_restored());
    EXPECT_EQ(file_bytes("data/CUSTOMER.DBF"), customer_file());
    EXPECT_EQ(file_bytes("data/EMPTY.DBF"), dbase3_fixture(customer_fields));
}

struct SignalCase {
    std::string name;
    int exit_status;          // as the shell reports a process ended by the signal
    bool gives_terminal_back; // a signal that the program can catch and acts on
};

TEST_F(HeadmendTerminal, EndingSignalsLeaveTheSoundFileUntouched) {
    const auto long_ago =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    for (const SignalCase& c : std::vector<SignalCase>{{"TERM", 143, true},
                                                       {"INT", 130, true},
                                                       {"HUP", 129, true},
                                                       {"QUIT", 131, false},
                                                       {"USR1", 138, false},
                                                       {"KILL", 137, false}}) {
        write_file("data/EMPTY.DBF", dbase3_fixture(customer_fields));
        std::filesystem::last_write_time("data/EMPTY.DBF", long_ago);
        write_file("data/CUSTOMER.DBF", garbled_customer_file());
        const TmuxSession session = start_launcher(c.name, launcher);
        answer_to_explanation(session);
        const std::string pid = file_bytes("headmend.pid");
        ASSERT_EQ(std::system(("kill -" + c.name + " " + pid).c_str()), 0);
        ASSERT_TRUE(session.wait_for("exit status " + std::to_string(c.exit_status)));
        if (c.gives_terminal_back) {
            EXPECT_TRUE(session.terminal_restored()) << c.name;
            // One line on standard error names the backup and the undo command.
            const std::string screen = session.screen();
            EXPECT_NE(screen.find("headmend: the bytes overwritten in CUSTOMER.DBF are saved in"),
                      std::string::npos)
                << screen;
            EXPECT_NE(screen.find("the repair: dd if=CUSTOMER.HB"), std::string::npos) << screen;
        }
        EXPECT_EQ(file_bytes("data/EMPTY.DBF"), dbase3_fixture(customer_fields)) << c.name;
        EXPECT_EQ(std::filesystem::last_write_time("data/EMPTY.DBF"), long_ago) << c.name;
        EXPECT_EQ(file_bytes("data/CUSTOMER.DBF"), customer_file()) << c.name;
    }
}

} // namespace
