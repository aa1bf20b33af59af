// Running a real program in tmux with its terminal's mode noted.
#include "program_run.h"

namespace {

// Writes the launcher into the folder and returns the command that runs it.
std::string launcher(const TempFolder& folder, const std::string& program,
                     const std::string& setting) {
    write_file(folder.path / "launch.sh", "stty -g >mode.before\n" + setting + " " +
                                              no_start_pause +
                                              "sh -c 'echo $$ >pid; exec \"$0\"' '" + program +
                                              "'\n"
                                              "status=$?\n"
                                              "stty -g >mode.after\n"
                                              "echo status $status\n"
                                              "sleep 120\n");
    return "sh launch.sh";
}

} // namespace

ProgramRun::ProgramRun(const std::string& name, const std::string& program, bool alternate_screen,
                       const std::string& setting)
    : folder(name),
      session(name, launcher(folder, program, setting), folder.path, 25, alternate_screen) {}

void ProgramRun::answer(const std::string& text, const std::string& keys) const {
    ASSERT_TRUE(session.wait_for(text));
    session.send_keys(keys);
}

void ProgramRun::send_signal(const std::string& signal) const {
    ASSERT_TRUE(session.wait_for("")); // the launcher has started
    command_output("kill -" + signal + " $(cat " + (folder.path / "pid").string() + ")");
}

testing::AssertionResult ProgramRun::ended_with(int status) const {
    const testing::AssertionResult shown = session.wait_for("status " + std::to_string(status));
    if (!shown) {
        return shown;
    }
    const std::string before = file_bytes(folder.path / "mode.before");
    const std::string after = file_bytes(folder.path / "mode.after");
    if (before.empty() || before != after) {
        return testing::AssertionFailure() << "line settings " << before << " became " << after;
    }
    if (!session.terminal_restored()) {
        return testing::AssertionFailure() << "alternate screen or hidden cursor left";
    }
    return testing::AssertionSuccess();
}

std::string ProgramRun::final_screen() const {
    return with_times_of_day_hidden(session.coloured_screen());
}

std::string pane(const std::vector<std::string>& lines) {
    std::string picture;
    for (std::size_t row = 0; row < 25; ++row) {
        picture += (row < lines.size() ? lines[row] : "") + "\n";
    }
    return picture;
}

void paint_keep_me(const std::vector<const ProgramRun*>& runs) {
    for (const ProgramRun* run : runs) {
        run->answer("WHICH DISPLAY DO YOU WISH TO USE?", "C");
    }
    for (const ProgramRun* run : runs) {
        run->answer("previously stored menu?", "N");
    }
    for (const ProgramRun* run : runs) {
        run->answer("F1-INSTRUCTIONS", "Down Down Down Down Down");
        run->session.send_keys("-l 'Keep me'");
    }
    for (const ProgramRun* run : runs) {
        ASSERT_TRUE(run->session.wait_for("Keep me"));
    }
}

// The owned runs painted through the list of them.
void paint_keep_me(const ProgramRuns& runs) {
    std::vector<const ProgramRun*> painting;
    for (const auto& run : runs) {
        painting.push_back(run.get());
    }
    paint_keep_me(painting);
}
