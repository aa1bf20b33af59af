// The real headmend program in a real terminal under tmux: one repair typed
// in full, and the ending signals while the sound file carries the patched
// header.
#include "headmend_test_support.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

// A tmux server of this test's own, with one 80 x 25 pane.
struct TmuxSession {
    std::string socket;

    // Starts the launcher script in a new detached session.
    TmuxSession(const std::string& name, const std::filesystem::path& launcher)
        : socket("headmend-" + name + "-" + std::to_string(getpid())) {
        tmux("-f /dev/null new-session -d -x 80 -y 25 'sh " + launcher.string() + "'");
    }
    ~TmuxSession() { tmux("kill-server"); }

    // Runs a tmux command on this server and returns its output.
    std::string tmux(const std::string& arguments) const {
        std::string output;
        FILE* pipe = popen(("tmux -L " + socket + " " + arguments + " 2>&1").c_str(), "r");
        if (pipe == nullptr) {
            return output;
        }
        std::array<char, 4096> buffer{};
        std::size_t got = 0;
        while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            output.append(buffer.data(), got);
        }
        pclose(pipe);
        return output;
    }

    // The pane's text.
    std::string screen() const { return tmux("capture-pane -p"); }

    // Waits until the pane shows `text`; false when it never does.
    bool wait_for(const std::string& text) const {
        for (int attempt = 0; attempt < 400; ++attempt) {
            if (screen().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "never saw \"" << text << "\" on:\n" << screen();
        return false;
    }

    // Whether the terminal is given back: main screen and cursor shown.
    bool terminal_restored() const {
        return tmux("display -p '#{alternate_on} #{cursor_flag}'") == "0 1\n";
    }

    // Types an answer and Enter.
    void answer(const std::string& text) const {
        if (!text.empty()) {
            tmux("send-keys -l '" + text + "'");
        }
        tmux("send-keys Enter");
    }
};

class HeadmendTerminal : public HeadmendTest {
  protected:
    std::filesystem::path launcher;

    // Writes the files and a launcher that runs headmend in the data
    // directory, records its process id and shows its exit status.
    void SetUp() override {
        HeadmendTest::SetUp();
        std::filesystem::create_directory("data");
        write_file("data/EMPTY.DBF", dbase3_file_bytes(customer_fields));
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
        session.answer("n");
        ASSERT_TRUE(session.wait_for("Approx how many records in damaged DBF file ?"));
        session.answer("5");
        ASSERT_TRUE(session.wait_for("Is that correct (Y/N)?"));
        session.answer("y");
        ASSERT_TRUE(session.wait_for("Name of dBASE III DBF file to be repaired ?"));
        session.answer("customer");
        ASSERT_TRUE(session.wait_for("Name of DBF file with correct data base structure ?"));
        session.answer("empty");
        ASSERT_TRUE(session.wait_for("Length of data file record is  25"));
        ASSERT_TRUE(session.wait_for("change the length of header record (Y/N)?"));
        session.answer("n");
        ASSERT_TRUE(session.wait_for("Press any key to continue ..."));
    }
};

TEST_F(HeadmendTerminal, OneRepairTypedInFull) {
    const TmuxSession session("repair", launcher);
    answer_to_explanation(session);
    EXPECT_NE(session.screen().find("contents of bytes  130  thru  260"), std::string::npos);
    session.tmux("send-keys x");
    ASSERT_TRUE(session.wait_for("Type 'S' to stop; or just <CR> to continue ...?"));
    EXPECT_NE(session.screen().find(" 132          A"), std::string::npos) << session.screen();
    session.answer("S");
    ASSERT_TRUE(session.wait_for("exit status 0"));
    EXPECT_TRUE(session.terminal_restored());
    EXPECT_EQ(file_bytes("data/CUSTOMER.DBF"), customer_file());
    EXPECT_EQ(file_bytes("data/EMPTY.DBF"), dbase3_file_bytes(customer_fields));
}

struct SignalCase {
    std::string name;
    int exit_status; // as the shell reports a process ended by the signal
};

TEST_F(HeadmendTerminal, EndingSignalsPutTheSoundHeaderBack) {
    for (const SignalCase& c : std::vector<SignalCase>{{"TERM", 143}, {"INT", 130}, {"HUP", 129}}) {
        write_file("data/EMPTY.DBF", dbase3_file_bytes(customer_fields));
        write_file("data/CUSTOMER.DBF", garbled_customer_file());
        const TmuxSession session(c.name, launcher);
        answer_to_explanation(session);
        // The sound file now carries the patched header record.
        EXPECT_NE(file_bytes("data/EMPTY.DBF"), dbase3_file_bytes(customer_fields));
        const std::string pid = file_bytes("headmend.pid");
        ASSERT_EQ(std::system(("kill -" + c.name + " " + pid).c_str()), 0);
        ASSERT_TRUE(session.wait_for("exit status " + std::to_string(c.exit_status)));
        EXPECT_TRUE(session.terminal_restored()) << c.name;
        EXPECT_EQ(file_bytes("data/EMPTY.DBF"), dbase3_file_bytes(customer_fields)) << c.name;
        EXPECT_EQ(file_bytes("data/CUSTOMER.DBF"), customer_file()) << c.name;
    }
}

} // namespace
