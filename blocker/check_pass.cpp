// The statement loop's step, and the choice of a program's dialect before
// its first statement.
#include "blocker/check_pass.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The most of an input that is not a regular file read to choose its
// dialect, and kept to be read again.
constexpr std::size_t choice_prefix = std::size_t{4} << 20;

// The largest regular file read once, into memory, to choose its dialect
// and then to be read from there; a larger one is read twice.
constexpr off_t kept_file_size = off_t{1} << 20;

// Reads the rest of a regular file of `size` bytes, from where it stands,
// into `text`; false when it fails or the file holds more than it did.
bool read_rest(int fd, off_t size, std::string& text) {
    text.resize(static_cast<std::size_t>(size) + 1); // a byte more shows growth
    std::size_t filled = 0;
    for (;;) {
        ssize_t n = read(fd, text.data() + filled, text.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
        if (filled == text.size())
            return false;
    }
    text.resize(filled);
    return true;
}

// Chooses from the lines of a whole regular file, read into `buffer` (the
// reader's, lent), then goes back to where it stood; false when it cannot
// go back.
bool choose_from_file(int fd, DialectChoice& choice, std::vector<char>& buffer) {
    off_t start = lseek(fd, 0, SEEK_CUR);
    if (start < 0)
        return false;
    SourceReader lines;
    lines.buffer = std::move(buffer);
    attach_source(lines, fd);
    DialectClues clues;
    while (!choice_is_final(clues) && read_line(lines))
        note_line(clues, lines.line, lines.line_number);
    choice = chosen_dialect(clues);
    buffer = std::move(lines.buffer);
    return lseek(fd, start, SEEK_SET) == start;
}

// Whether more of the input is there to be read at once.
bool readable_at_once(int fd) {
    pollfd wanted{fd, POLLIN, 0};
    int ready;
    do
        ready = poll(&wanted, 1, 0);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

// Reads the first bytes of an input that cannot be read again: what its
// first read gives and what is there at once after it, so that findings
// still come out while a slow writer writes the rest.
std::string read_prefix(int fd) {
    std::string prefix(choice_prefix, '\0');
    std::size_t filled = 0;
    while (filled < prefix.size() && (filled == 0 || readable_at_once(fd))) {
        ssize_t n = read(fd, prefix.data() + filled, prefix.size() - filled);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    prefix.resize(filled);
    return prefix;
}

// Starts the checker in the chosen dialect.
void start_checker(CheckPass& pass, bool trace_variables) {
    start_checking(pass.checker, pass.choice.dialect, trace_variables);
    pass.at_end = false;
}

} // namespace

// Chooses the dialect where asked to, then prepares reader and checker.
void start_pass(CheckPass& pass, int fd, Dialect dialect, bool trace_variables) {
    pass.choice = {dialect, {}};
    struct stat status {};
    bool regular =
        dialect == Dialect::automatic && fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    off_t start = regular ? lseek(fd, 0, SEEK_CUR) : -1;
    std::string text;
    if (start >= 0 && status.st_size - start <= kept_file_size &&
        read_rest(fd, std::max(status.st_size - start, off_t{0}), text)) {
        pass.choice = choose_dialect(text);
        start_reading_after(pass.reader, fd, std::move(text), pass.choice.dialect);
    } else if (start >= 0 && lseek(fd, start, SEEK_SET) == start &&
               choose_from_file(fd, pass.choice, pass.reader.source.buffer)) {
        start_reading(pass.reader, fd, pass.choice.dialect);
    } else if (dialect == Dialect::automatic) {
        std::string prefix = read_prefix(fd);
        pass.choice = choose_dialect(prefix);
        start_reading_after(pass.reader, fd, std::move(prefix), pass.choice.dialect);
    } else {
        start_reading(pass.reader, fd, dialect);
    }
    start_checker(pass, trace_variables);
}

// Chooses the dialect where asked to, then prepares reader and checker.
void start_pass_text(CheckPass& pass, std::string_view text, Dialect dialect,
                     bool trace_variables) {
    pass.choice = dialect == Dialect::automatic ? choose_dialect(text) : DialectChoice{dialect, {}};
    start_reading_text(pass.reader, text, pass.choice.dialect);
    start_checker(pass, trace_variables);
}

// One statement, or the end of the input.
bool check_next(CheckPass& pass) {
    if (pass.at_end)
        return false;
    if (read_statement(pass.reader)) {
        check_statement(pass.checker, pass.reader.statement, pass.outcome);
        return true;
    }
    finish_checking(pass.checker, pass.outcome);
    pass.at_end = true;
    return true;
}
