// The check mode's cost and memory: a million lines of Harbour code checked
// as Harbour beside the same lines checked as dBASE III; four million lines
// with a finding every few lines; and the reader on input that is no
// program: endless zero bytes from a device and through a pipe, one endless
// line, and line ends of bare carriage returns beside CR LF. Prints the
// best of five runs (times, peak memory) and, for endless input, what a run
// of a few seconds read and the most memory it held.
#include "timed_run.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs bw with /dev/null as its standard input.
Timing run(const std::vector<std::string>& words) {
    return timed_run(words, {0, 2}, {}, "/dev/null");
}

// The best of five runs, and the highest peak.
Timing best_of_five(const std::vector<std::string>& words) {
    Timing best{1e9, 0};
    for (int i = 0; i < 5; ++i) {
        Timing timing = run(words);
        best.seconds = std::min(best.seconds, timing.seconds);
        best.peak_kilobytes = std::max(best.peak_kilobytes, timing.peak_kilobytes);
    }
    return best;
}

// One routine of a Harbour program as code bases hold them: classes and
// methods, SWITCH, FOR EACH, sequences, WITH OBJECT, comments of every
// form, strings holding comment and separator characters, ";" separators
// and continued statements. "#" stands for a number of the routine.
const char* const routine_lines[] = {
    "/*",
    " * Order entry #: the lines of an order, their totals and the stock.",
    " */",
    "FUNCTION OrderLines#( oOrder, aLines )",
    "",
    "   LOCAL nTotal := 0, aLine, i, cText := \"\", oErr",
    "   LOCAL bSort := {| a, b | a[ 2 ] < b[ 2 ] }",
    "",
    "   // totals of the lines that are not cancelled",
    "   FOR EACH aLine IN aLines",
    "      IF aLine[ 5 ] == \"C\" ; LOOP ; ENDIF",
    "      nTotal += aLine[ 3 ] * aLine[ 4 ]   // price times quantity",
    "   NEXT",
    "",
    "   SWITCH oOrder:nStatus",
    "   CASE 1",
    "      cText := \"open; not yet confirmed // by the customer\"",
    "      EXIT",
    "   CASE 2",
    "      cText := 'confirmed /* and paid */'",
    "      EXIT",
    "   OTHERWISE",
    "      cText := hb_ntos( oOrder:nStatus )",
    "   ENDSWITCH",
    "",
    "   BEGIN SEQUENCE WITH {| e | Break( e ) }",
    "      FOR i := 1 TO Len( aLines )",
    "         IF aLines[ i, 4 ] > Stock( aLines[ i, 1 ] )",
    "            Reorder( aLines[ i, 1 ], aLines[ i, 4 ] - ;",
    "                     Stock( aLines[ i, 1 ] ) )",
    "         ELSEIF aLines[ i, 4 ] == 0",
    "            hb_ADel( aLines, i, .T. )",
    "         ENDIF",
    "      NEXT",
    "   RECOVER USING oErr",
    "      Alert( \"Order #: \" + oErr:description )",
    "   END SEQUENCE",
    "",
    "   WITH OBJECT oOrder",
    "      :nTotal := nTotal",
    "      :cStatus := cText",
    "      :Save()",
    "   END WITH",
    "",
    "   DO WHILE ! oOrder:Locked() ; hb_idleSleep( 0.1 ) ; ENDDO",
    "   ASort( aLines,,, bSort )",
    "",
    "   RETURN nTotal",
    "",
    "CREATE CLASS Order#",
    "   VAR nTotal INIT 0",
    "   VAR cStatus INIT \"\"",
    "   METHOD Save()",
    "   METHOD Locked() INLINE ::lLocked",
    "ENDCLASS",
    "",
    "METHOD Save() CLASS Order#",
    "   IF ::lChanged",
    "      ::Write()",
    "   ENDIF",
    "   RETURN Self",
    "",
};

// The same routine as dBASE III writes it, line for line as long, for the
// dBASE III check of comparable lines.
constexpr std::size_t routine_length = sizeof routine_lines / sizeof routine_lines[0];

// Writes routines until the program has `lines` lines; `planted` puts a
// stray ENDIF into every routine, a finding every sixty lines.
void write_program(const std::filesystem::path& path, long lines, bool planted) {
    std::ofstream out(path, std::ios::binary);
    long written = 0;
    for (long routine = 1; written < lines; ++routine) {
        std::string number = std::to_string(routine);
        for (const char* line : routine_lines) {
            std::string text = line;
            for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#'))
                text.replace(at, 1, number);
            out << text << "\r\n";
            ++written;
        }
        if (planted) {
            out << "   ENDIF\r\n";
            ++written;
        }
    }
}

// Writes `lines` short statements separated by `line_end`.
void write_line_ends(const std::filesystem::path& path, long lines, const std::string& line_end) {
    std::ofstream out(path, std::ios::binary);
    for (long line = 0; line < lines; ++line)
        out << "   x := x + " << line % 1000 << line_end;
}

// Feeds bw's standard input from a child that writes `piece` again and
// again (or names `device` as its input) for `seconds`, then stops bw;
// prints how much it read and the most memory it held.
void endless(const char* title, const std::string& piece, const std::string& device,
             double seconds) {
    int pipe_ends[2] = {-1, -1};
    if (device.empty() && pipe(pipe_ends) != 0)
        return;
    pid_t writer = -1;
    if (device.empty()) {
        writer = fork();
        if (writer == 0) {
            close(pipe_ends[0]);
            std::string block;
            while (block.size() < (1 << 16))
                block += piece;
            while (write(pipe_ends[1], block.data(), block.size()) > 0) {
            }
            _exit(0);
        }
        close(pipe_ends[1]);
    }
    std::string input = device.empty() ? "/dev/stdin" : device;
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        if (freopen("/dev/null", "w", stdout) == nullptr)
            _exit(127);
        if (device.empty())
            dup2(pipe_ends[0], 0);
        execl(BW_PATH, "bw", "--check", input.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (device.empty())
        close(pipe_ends[0]);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    long long read_bytes = 0;
    std::ifstream io("/proc/" + std::to_string(child) + "/io");
    for (std::string key; io >> key;) {
        long long value = 0;
        io >> value;
        if (key == "rchar:")
            read_bytes = value;
    }
    kill(child, SIGKILL);
    rusage usage{};
    int status = 0;
    wait4(child, &status, 0, &usage);
    if (writer > 0) {
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    }
    std::printf("%-44s %7.0f MB read in %.0f s (%6.0f MB/s)  peak %6ld KB\n", title,
                static_cast<double>(read_bytes) / 1e6, seconds,
                static_cast<double>(read_bytes) / 1e6 / seconds, usage.ru_maxrss);
}

} // namespace

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-check-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    std::filesystem::path folder = pattern;
    std::string bw = BW_PATH;

    std::filesystem::path harbour = folder / "orders.prg";
    write_program(harbour, 1000000, false);
    Timing as_harbour = best_of_five({bw, "--check", "--dialect=harbour", harbour.string()});
    Timing as_dbase3 = best_of_five({bw, "--check", "--dialect=dbase3", harbour.string()});
    Timing as_clipper = best_of_five({bw, "--check", "--dialect=clipper", harbour.string()});
    std::printf("1,000,000 lines of Harbour, %zu-line routines:\n", routine_length);
    std::printf("  --dialect=harbour  %.3f s  peak %ld KB  (%.2f x the dbase3 check)\n",
                as_harbour.seconds, as_harbour.peak_kilobytes,
                as_harbour.seconds / as_dbase3.seconds);
    std::printf("  --dialect=clipper  %.3f s  peak %ld KB\n", as_clipper.seconds,
                as_clipper.peak_kilobytes);
    std::printf("  --dialect=dbase3   %.3f s  peak %ld KB\n", as_dbase3.seconds,
                as_dbase3.peak_kilobytes);
    std::filesystem::remove(harbour);

    std::filesystem::path planted = folder / "planted.prg";
    write_program(planted, 4000000, true);
    Timing findings = best_of_five({bw, "--check", "--dialect=harbour", planted.string()});
    std::printf("4,000,000 lines, a finding every %zu lines: %.3f s  peak %ld KB\n",
                routine_length + 1, findings.seconds, findings.peak_kilobytes);
    std::filesystem::remove(planted);

    std::filesystem::path cr_lf = folder / "crlf.prg";
    std::filesystem::path cr = folder / "cr.prg";
    write_line_ends(cr_lf, 400000, "\r\n");
    write_line_ends(cr, 400000, "\r");
    Timing with_cr_lf = best_of_five({bw, "--check", cr_lf.string()});
    Timing with_cr = best_of_five({bw, "--check", cr.string()});
    std::printf("400,000 lines: CR LF %.3f s, bare CR %.3f s (%.2f x)\n", with_cr_lf.seconds,
                with_cr.seconds, with_cr.seconds / with_cr_lf.seconds);
    std::filesystem::path returns = folder / "returns.prg";
    std::ofstream(returns, std::ios::binary) << std::string(8 << 20, '\r');
    Timing bare = best_of_five({bw, "--check", returns.string()});
    std::printf("8 MB of bare carriage returns: %.3f s  peak %ld KB\n", bare.seconds,
                bare.peak_kilobytes);

    endless("bw --check /dev/zero", "", "/dev/zero", 3);
    endless("bw --check /dev/stdin < endless zero bytes", std::string(1, '\0'), "", 3);
    endless("bw --check /dev/stdin < one endless line", "IF x ", "", 3);
    endless("bw --check /dev/stdin < endless ENDIF lines", "ENDIF\r\n", "", 3);
    std::filesystem::remove_all(folder);
    return 0;
}
