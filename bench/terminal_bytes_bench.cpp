// Bytes the terminal end writes for panelix's editor: the editor runs on a
// console whose terminal is a socket that keeps each write apart, with a
// painted form on the screen and keys as a terminal sends them. Prints the
// bytes of the first full drawing against the bytes its cells need, and the
// bytes each key's drawing took.
#include "code_page/code_page.h"
#include "console/console.h"
#include "generators/panelix_state.h"
#include "painter/editor.h"

#include <cstdio>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// A customer form as painters draw them: a double frame with a title,
// labels with field markers, a single-line box of notes.
std::array<std::string, work_rows> customer_form() {
    std::array<std::string, work_rows> rows;
    rows.fill(std::string(work_cols, ' '));
    const auto put = [&](int row, int col, const std::string& text) {
        rows[row - 1].replace(col - 1, text.size(), text);
    };
    put(2, 10, "\xC9" + std::string(58, '\xCD') + "\xBB");
    put(3, 10, "\xBA" + std::string(20, ' ') + "CUSTOMER  RECORD" + std::string(22, ' ') + "\xBA");
    put(4, 10, "\xC8" + std::string(58, '\xCD') + "\xBC");
    const char* labels[] = {"Name    :", "Street  :", "City    :", "State   :",
                            "Zip     :", "Phone   :", "Since   :", "Balance :"};
    for (int n = 0; n < 8; ++n) {
        put(6 + n * 2, 12, labels[n]);
        put(6 + n * 2, 22, "\x02" + std::string(n < 5 ? 25 : 10, 'X'));
    }
    put(6, 55, "\xDA" + std::string(20, '\xC4') + "\xBF");
    for (int row = 7; row <= 11; ++row) {
        put(row, 55, "\xB3" + std::string(20, ' ') + "\xB3");
    }
    put(8, 57, "Notes");
    put(12, 55, "\xC0" + std::string(20, '\xC4') + "\xD9");
    return rows;
}

// The bytes the screen's cells need: each cell's glyph once.
std::size_t cell_bytes(const Console& console) {
    std::size_t bytes = 0;
    for (int row = 1; row <= screen_rows; ++row) {
        for (int col = 1; col <= screen_cols; ++col) {
            bytes += glyph_utf8(read_cell(console, row, col).ch).size();
        }
    }
    return bytes;
}

} // namespace

int main() {
    int keys[2];
    int screen[2];
    if (::pipe(keys) != 0 || ::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, screen) != 0) {
        std::perror("terminal_bytes_bench");
        return 1;
    }
    Console console = scripted_console({});
    console.scripted = false;
    console.terminal.input_fd = keys[0];
    console.terminal.output_fd = screen[0];
    console.terminal.width = screen_cols;
    console.terminal.height = screen_rows;
    PanelixState state;
    state.display_choice = 'C';
    state.text_fg = 1;
    state.text_bg = 7;
    set_color(console, state.text_fg, state.text_bg);
    clear_screen(console);
    state.screen_lines = customer_form();

    // What each key is, and the bytes xterm sends for it; F10 ends.
    const std::vector<std::pair<std::string, std::string>> typed = {
        {"S", "S"},         {"m", "m"},          {"i", "i"},        {"t", "t"},          {"h", "h"},
        {"Down", "\x1b[B"}, {"Right", "\x1b[C"}, {"J", "J"},        {"o", "o"},          {"n", "n"},
        {"e", "e"},         {"Home", "\x1b[H"},  {"End", "\x1b[F"}, {"F10", "\x1b[21~"},
    };
    std::string key_bytes;
    for (const auto& key : typed) {
        key_bytes += key.second;
    }
    if (::write(keys[1], key_bytes.data(), key_bytes.size()) !=
        static_cast<ssize_t>(key_bytes.size())) {
        std::perror("terminal_bytes_bench");
        return 1;
    }
    // Every key but the first waits for its drawing in the next key wait;
    // the cursor moves from the start of row 6's name field.
    state.target_row = 6;
    state.target_col = 23;
    run_editor(console, state, EditorEntry::resume);

    std::vector<std::size_t> frames;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::recv(screen[1], buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (got <= 0) {
            break;
        }
        frames.push_back(static_cast<std::size_t>(got));
    }
    if (frames.empty()) {
        std::fprintf(stderr, "terminal_bytes_bench: nothing was drawn\n");
        return 1;
    }
    const std::size_t needed = cell_bytes(console);
    std::printf("full drawing: %zu bytes for cells needing %zu (%+.1f %%)\n", frames[0], needed,
                100.0 * (static_cast<double>(frames[0]) - static_cast<double>(needed)) /
                    static_cast<double>(needed));
    for (std::size_t n = 1; n < frames.size() && n <= typed.size(); ++n) {
        std::printf("after %-6s %4zu bytes\n", typed[n - 1].first.c_str(), frames[n]);
    }
    return 0;
}
