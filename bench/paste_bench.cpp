// Bursts and pastes into the real panelix in tmux: how long the key typed
// after 300 refused keys at the store question waits for its answer, and
// how much memory panelix takes while a 10 MB paste comes in. Prints the
// figures; needs tmux.
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The output of a shell command.
std::string output_of(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, got);
        ::pclose(pipe);
    }
    return output;
}

// A tmux server of its own with panelix in an 80 x 25 window.
struct Session {
    std::string socket = "panelix-paste-bench-" + std::to_string(::getpid());
    std::string folder;

    Session() {
        char name[] = "/tmp/panelix-paste-bench-XXXXXX";
        folder = ::mkdtemp(name);
        tmux("new-session -d -x 80 -y 25 -c " + folder + " 'exec env PANELIX_START_PAUSE=0 " +
             PANELIX_PATH + "' \\; set -sg escape-time 10 \\; pipe-pane -O 'cat >>" + folder +
             "/output'");
    }
    ~Session() {
        tmux("kill-server");
        output_of("rm -rf " + folder);
    }
    std::string tmux(const std::string& arguments) const {
        return output_of("tmux -L " + socket + " -f /dev/null " + arguments + " 2>&1");
    }
    bool shows(const std::string& text) const {
        return tmux("capture-pane -p").find(text) != std::string::npos;
    }
    // Waits until the pane shows the text; false after 60 s.
    bool wait_for(const std::string& text) const {
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!shows(text)) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Pastes a text, bracketed as panelix asked.
    void paste(const std::string& text) const {
        std::ofstream(folder + "/buffer", std::ios::binary) << text;
        tmux("load-buffer " + folder + "/buffer \\; paste-buffer -p -r");
    }
    // A line of panelix's /proc status, in kB.
    long status_kb(const std::string& key) const {
        std::ifstream status("/proc/" + pid() + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(key, 0) == 0)
                return std::atol(line.c_str() + key.size());
        return -1;
    }
    // A line of panelix's /proc io, in bytes.
    long io_bytes(const std::string& key) const {
        std::ifstream io("/proc/" + pid() + "/io");
        std::string line;
        while (std::getline(io, line))
            if (line.rfind(key, 0) == 0)
                return std::atol(line.c_str() + key.size());
        return -1;
    }
    // The bells panelix has rung, as tmux passes its output to a pipe.
    long bells() const {
        std::ifstream output(folder + "/output", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(output)), {});
        long count = 0;
        for (char byte : bytes)
            count += byte == '\a';
        return count;
    }
    // panelix's user and system time, in clock ticks.
    long cpu_ticks() const {
        std::ifstream stat("/proc/" + pid() + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int n = 3; fields >> field && n <= 15; ++n)
            if (n >= 14)
                ticks += std::atol(field.c_str());
        return ticks;
    }
    std::string pid() const {
        std::string pid = tmux("display -p '#{pane_pid}'");
        return pid.substr(0, pid.find('\n'));
    }
};

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// At the store question: 300 refused keys, sent as typed keys or pasted,
// then N; the time from sending them to the next question on the pane.
void refused_keys_then_answer(bool pasted) {
    Session session;
    session.wait_for("WHICH DISPLAY DO YOU WISH TO USE?");
    session.tmux("send-keys C");
    session.wait_for("previously stored menu?");
    session.tmux("send-keys N");
    session.wait_for("F1-INSTRUCTIONS");
    session.tmux("send-keys F10");
    session.wait_for("your newly created menu?");
    // As long as a user takes: the tones of the start are over.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long bells_before = session.bells();
    const std::string refused(300, 'q');
    const auto start = Clock::now();
    if (pasted)
        session.paste(refused);
    else
        session.tmux("send-keys -l " + refused);
    const double last_refused_ms = milliseconds_since(start);
    session.tmux("send-keys N");
    session.wait_for("another new menu?");
    const double answered_ms = milliseconds_since(start);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::printf("300 refused keys %s, then N: the N answered %.0f ms after the last refused key "
                "was sent (%.0f ms after the first), %ld bells\n",
                pasted ? "pasted" : "typed at once", answered_ms - last_refused_ms, answered_ms,
                session.bells() - bells_before);
}

// A 10 MB paste into the painter: panelix's peak memory before and after,
// and how long it took to read it.
void ten_megabyte_paste() {
    Session session;
    session.wait_for("WHICH DISPLAY DO YOU WISH TO USE?");
    session.tmux("send-keys C");
    session.wait_for("previously stored menu?");
    session.tmux("send-keys N");
    session.wait_for("F1-INSTRUCTIONS");
    const long before_kb = session.status_kb("VmHWM:");
    const long read_before = session.io_bytes("rchar: ");
    std::string text;
    while (text.size() < 10'000'000)
        text += "Customer number, name and address of each account; 70 characters long.\n";
    const auto start = Clock::now();
    session.paste(text);
    // Read to its end once panelix's processor time stays put for a while.
    long ticks = session.cpu_ticks();
    for (int quiet = 0; quiet < 5;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long now = session.cpu_ticks();
        quiet = now == ticks ? quiet + 1 : 0;
        ticks = now;
    }
    const double read_ms = milliseconds_since(start) - 500;
    session.tmux("send-keys F10");
    const bool answered = session.wait_for("your newly created menu?");
    std::printf("10 MB paste into the painter: peak RSS %ld kB before, %ld kB after; %ld bytes "
                "read in about %.0f ms; F10 after it %s\n",
                before_kb, session.status_kb("VmHWM:"), session.io_bytes("rchar: ") - read_before,
                read_ms, answered ? "answered" : "NOT ANSWERED");
}

} // namespace

int main() {
    if (std::system("tmux -V >/dev/null 2>&1") != 0) {
        std::puts("paste_bench: tmux is not installed");
        return 0;
    }
    for (int run = 0; run < 3; ++run) {
        refused_keys_then_answer(false);
        refused_keys_then_answer(true);
    }
    ten_megabyte_paste();
}
