// The check mode on a whole project tree: generated programs of three
// dialects (dBASE III, Clipper 5 and FoxPro 2) that hold what real ones
// hold (procedures with nested loops, cases and conditions, continued
// statements, comments, TEXT blocks, code page 437 bytes, now and then a
// nesting error or a suppressing comment), 2,000 files of 200,000 lines in
// nested folders, one subtree per dialect. The tree is checked as a user
// checks a project, `bw --check --jobs=N tree`, each file in the dialect bw
// chooses for it, with one job and with 2, 8 and all processors; prints the
// best of seven runs as lines per second and the speed-up over one job, and
// bw's peak memory on this tree and on one four times as large, which
// should be the same.
#include "timed_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs of each measure; the best is shown, as the machine's other load
// only ever slows a run down.
constexpr int rounds = 7;

// Runs bw; the trees hold nesting errors, so it ends with 2.
Timing run(const std::vector<std::string>& words) {
    return timed_run(words, {2});
}

// Procedure bodies of each dialect; "#" stands for the procedure's number.
const std::vector<std::string> dbase_body = {
    "* \xC9\xCD\xCD Kunden\x81"
    "bersicht \xCD\xCD\xBB",
    "PARAMETERS mkunde#, mmodus",
    "STORE SPACE(40) TO mname, mstrasse, mort, mplz, mtelefon",
    "STORE 0 TO mbetrag, msumme, mrabatt, mzeilen",
    "@ 3, 5 SAY \"Kundennummer ........:\" GET mkunde# PICTURE \"@! XXXXXXXX\"",
    "@ 6, 5 SAY \"Postleitzahl, Ort ...:\" GET mplz PICTURE \"99999\" ;",
    "       COLOR \"W+/B\"",
    "READ",
    "USE KUNDEN INDEX KUNDNR",
    "SEEK mkunde#",
    "DO WHILE .NOT. EOF() .AND. kundnr = mkunde#",
    "   mbetrag = mbetrag + betrag * (1 + mmwst / 100)",
    "\tIF betrag > 1000 .AND. .NOT. bezahlt",
    "\t\tmrabatt = mrabatt + betrag * 0.03",
    "\tELSE",
    "\t\tmskonto = mskonto + betrag * 0.02",
    "\tENDIF",
    "   DO CASE",
    "      CASE zahlart = \"B\"",
    "         mbar = mbar + betrag",
    "      CASE zahlart = \"U\"",
    "         REPLACE gebucht WITH .T., buchdatum WITH DATE()",
    "      OTHERWISE",
    "         ACCEPT \"Unbekannte Zahlart: \" TO mzahlart",
    "   ENDCASE",
    "   IF mzeilen > 15",
    "      WAIT \"Weiter mit einer Taste ...\" TO mtaste",
    "      LOOP",
    "   ENDIF",
    "   SKIP",
    "ENDDO",
    "TEXT",
    "   Hinweise zur Eingabe: Esc verl\x84sst die Maske.",
    "ENDTEXT",
    "RETURN",
};

const std::vector<std::string> clipper_body = {
    "// Posten des Kunden # zusammenrechnen",
    "LOCAL nSumme := 0, nRabatt := 0, aPosten := {}, i",
    "LOCAL cName := Space(40)  // Name wie auf der Rechnung",
    "BEGIN SEQUENCE",
    "   USE kunden INDEX kundnr NEW",
    "   SEEK cKunde",
    "   WHILE !Eof() .AND. kunden->kundnr == cKunde",
    "      FOR i := 1 TO Len(aPosten)",
    "         IF aPosten[i, 2] > 1000",
    "            nRabatt += aPosten[i, 2] * 0.03",
    "         ELSEIF aPosten[i, 2] > 500",
    "            nRabatt += aPosten[i, 2] * 0.01",
    "         ELSE",
    "            LOOP",
    "         ENDIF",
    "      NEXT",
    "      DO CASE",
    "      CASE kunden->zahlart == \"B\"",
    "         nSumme += kunden->betrag",
    "      OTHERWISE",
    "         nSumme += Round(kunden->betrag - nRabatt, 2)",
    "      ENDCASE",
    "      /* die n\x84"
    "chste Rechnung */",
    "      SKIP",
    "   END",
    "RECOVER USING oFehler",
    "   Alert(\"Kunde # nicht lesbar: \" + ;",
    "         oFehler:description)",
    "END SEQUENCE",
    "RETURN nSumme",
};

const std::vector<std::string> foxpro_body = {
    "*-- Auftr\x84ge des Kunden # drucken",
    "PARAMETERS tcKunde",
    "PRIVATE lnZeilen, lnSumme",
    "STORE 0 TO lnZeilen, lnSumme",
    "SELECT auftrag",
    "SCAN FOR kundnr = tcKunde  && nur offene Auftr\x84ge",
    "   FOR lnPos = 1 TO ALEN(laPosten, 1)",
    "      IF laPosten[lnPos, 3] > 0",
    "         lnSumme = lnSumme + laPosten[lnPos, 3]",
    "      ENDIF",
    "   ENDFOR",
    "   DO CASE",
    "   CASE status = \"O\"",
    "      lnZeilen = lnZeilen + 1",
    "   OTHERWISE",
    "      LOOP",
    "   ENDCASE",
    "ENDSCAN",
    "PRINTJOB",
    "   ? \"Summe:\", lnSumme PICTURE \"999,999.99\"",
    "ENDPRINTJOB",
    "RETURN lnSumme",
};

struct Family {
    const char* folder;
    const char* dialect;
    const char* routine; // the word that starts a routine
    const std::vector<std::string>* body;
};

const Family families[] = {
    {"dbase3", "dbase3", "PROCEDURE", &dbase_body},
    {"clipper", "clipper", "FUNCTION", &clipper_body},
    {"foxpro", "foxpro", "PROCEDURE", &foxpro_body},
};

// Writes one program of about `lines` lines, whole routines made of the
// family's body; every seventeenth program leaves a block open, and every
// fifth routine's RETURN carries a suppressing comment.
long long write_program(const std::filesystem::path& path, const Family& family, int number,
                        long long lines) {
    std::ofstream out(path, std::ios::binary);
    long long written = 0;
    const std::vector<std::string>& body = *family.body;
    long long routine_lines = static_cast<long long>(body.size()) + 1;
    long long routines = std::max(1LL, (lines + routine_lines / 2) / routine_lines);
    for (int routine = 0; routine < routines; ++routine) {
        out << family.routine << " R" << number << "_" << routine << "\r\n";
        ++written;
        for (const std::string& line : body) {
            std::string text = line;
            for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#'))
                text.replace(at, 1, std::to_string(routine));
            if (routine % 5 == 4 && text.starts_with("RETURN"))
                text += "  && bw: ignore BW012";
            out << text << "\r\n";
            ++written;
        }
    }
    if (number % 17 == 0) {
        out << "IF .T.\r\n";
        ++written;
    }
    return written;
}

// Writes `files` programs, a third of them per dialect, twenty to a folder
// in folders two deep: about a hundred lines a program. Returns the lines.
long long write_tree(const std::filesystem::path& root, int files) {
    long long lines = 0;
    for (int number = 0; number < files; ++number) {
        const Family& family = families[number % 3];
        int index = number / 3;
        std::filesystem::path folder = root / family.folder /
                                       ("mod" + std::to_string(index / 200)) /
                                       ("part" + std::to_string(index / 20 % 10));
        std::filesystem::create_directories(folder);
        // Sizes from about 40 to 160 lines, 100 on average.
        long long size = 40 + (number * 37) % 121;
        lines += write_program(folder / ("PROG" + std::to_string(number) + ".PRG"), family, number,
                               size);
    }
    return lines;
}

// Checks the whole tree on `jobs` jobs, each file in the dialect bw
// chooses for it: the best of seven runs.
Timing check_tree(const std::filesystem::path& root, unsigned jobs) {
    Timing best{1e30, 0};
    for (int round = 0; round < rounds; ++round) {
        Timing one = run({BW_PATH, "--check", "--jobs=" + std::to_string(jobs), root.string()});
        best.seconds = std::min(best.seconds, one.seconds);
        best.peak_kilobytes = std::max(best.peak_kilobytes, one.peak_kilobytes);
    }
    return best;
}

// Checks each subtree with its dialect named, on one job: the best of
// seven rounds of the three runs.
Timing check_subtrees(const std::filesystem::path& root) {
    Timing best{1e30, 0};
    for (int round = 0; round < rounds; ++round) {
        Timing total;
        for (const Family& family : families) {
            Timing one = run({BW_PATH, "--check", std::string("--dialect=") + family.dialect,
                              "--jobs=1", (root / family.folder).string()});
            total.seconds += one.seconds;
            total.peak_kilobytes = std::max(total.peak_kilobytes, one.peak_kilobytes);
        }
        best.seconds = std::min(best.seconds, total.seconds);
        best.peak_kilobytes = std::max(best.peak_kilobytes, total.peak_kilobytes);
    }
    return best;
}

// The findings of one run over the tree, counted: each is a line.
long long count_findings(const std::filesystem::path& root) {
    std::string command = std::string(BW_PATH) + " --check '" + root.string() + "'";
    FILE* output = popen(command.c_str(), "r");
    long long lines = 0;
    for (int c; output != nullptr && (c = std::fgetc(output)) != EOF;)
        lines += c == '\n' ? 1 : 0;
    if (output != nullptr)
        pclose(output);
    return lines;
}

// The processors this benchmark may run on.
unsigned processor_count() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 1;
}

} // namespace

int main() {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bw_tree_bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    long long lines = write_tree(folder / "tree", 2000);
    long long large_lines = write_tree(folder / "large", 8000);
    unsigned all = processor_count();
    std::printf("bw --check on a tree of 2,000 programs, %lld lines, three dialects;\n"
                "best of seven runs, %u processors available\n\n",
                lines, all);
    // Every seventeenth program leaves a block open, and nothing else is
    // wrong: each dialect is recognised and checked as itself.
    std::printf("findings: %lld (%d planted)\n\n", count_findings(folder / "tree"),
                (2000 + 16) / 17);
    std::printf("%-8s %10s %14s %9s %12s\n", "jobs", "seconds", "lines/s", "speed-up",
                "peak memory");
    Timing one = check_tree(folder / "tree", 1);
    std::vector<unsigned> job_counts{1, 2, 8};
    if (all != 1 && all != 2 && all != 8)
        job_counts.push_back(all);
    for (unsigned jobs : job_counts) {
        Timing timing = jobs == 1 ? one : check_tree(folder / "tree", jobs);
        std::printf("%-8u %10.3f %14.0f %8.2fx %9ld kB\n", jobs, timing.seconds,
                    static_cast<double>(lines) / timing.seconds, one.seconds / timing.seconds,
                    timing.peak_kilobytes);
    }
    Timing named = check_subtrees(folder / "tree");
    std::printf("1, each subtree with its --dialect (three runs): %.3f s, %.0f lines/s, %ld kB\n",
                named.seconds, static_cast<double>(lines) / named.seconds, named.peak_kilobytes);
    Timing large_one = check_tree(folder / "large", 1);
    Timing large_all = check_tree(folder / "large", all);
    std::printf("\nfour times the tree (8,000 programs, %lld lines):\n", large_lines);
    std::printf("%-8u %10.3f %14.0f %9s %9ld kB\n", 1u, large_one.seconds,
                static_cast<double>(large_lines) / large_one.seconds, "", large_one.peak_kilobytes);
    std::printf("%-8u %10.3f %14.0f %8.2fx %9ld kB\n", all, large_all.seconds,
                static_cast<double>(large_lines) / large_all.seconds,
                large_one.seconds / large_all.seconds, large_all.peak_kilobytes);
    std::filesystem::remove_all(folder);
    return 0;
}
