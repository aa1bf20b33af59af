// Throughput of bw on generated dBASE programs that hold what real ones hold:
// long STOREs and @ SAY lines, continued statements, tab and blank indents,
// many variables per procedure, nesting errors, TEXT blocks and code page
// 437 bytes. Each program is blocked with a listing file and a formatted
// copy, beside wc -l on the same file in the same run; then one procedure
// assigning fifty thousand variables in name order. Prints the best of five
// runs: times (and how much of bw's went to the kernel), MB/s, the ratio to
// wc -l and bw's peak memory, for two sizes of program so that memory can be
// seen not to grow with the file, and bw's time against the I/O floor of
// reading the source and writing two files as large.
#include "timed_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs a program in `folder`; bw ends with 2 when the program has nesting
// errors, as these do.
Timing run(const std::filesystem::path& folder, const std::vector<std::string>& words) {
    return timed_run(words, {0, 2}, folder);
}

// The lines of one procedure; "#" stands for a number that differs from
// procedure to procedure and "%" for one of the procedure's variable numbers,
// so that every procedure assigns some two hundred variables of its own.
const char* const procedure_body[] = {
    "* \xC9\xCD\xCD\xCD Kunden\x81"
    "bersicht und Zahlungseing\x84nge \xCD\xCD\xCD\xBB",
    "* Stra\xE1"
    "e, Gr\xE1\x94\xE1"
    "e und W\x84hrung werden gepr\x81"
    "ft",
    "PARAMETERS mkunde#, mmodus#",
    "PRIVATE mname%, mstrasse%, mort%, mplz%, mtelefon%, mtelefax%, mbetrag%, mdatum%",
    "STORE SPACE(40) TO mname%, mstrasse%, mort%, mplz%, mtelefon%, mtelefax%, memail%",
    "STORE 0 TO mbetrag%, msumme%, mrabatt%, mskonto%, mmwst%, mbrutto%, mnetto%, mzeilen%",
    "STORE .F. TO mfertig%, mgefunden%, mgeaendert%",
    "STORE DATE() TO mdatum%",
    "SET COLOR TO W+/B,N/W",
    "CLEAR",
    "@ 1, 0 SAY \"\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\"",
    "@ 3, 5 SAY \"Kundennummer ........:\" GET mkunde# PICTURE \"@! XXXXXXXX\" "
    "VALID .NOT. EMPTY(mkunde#)",
    "@ 4, 5 SAY \"Name ................:\" GET mname% PICTURE \"@X\" "
    "WHEN mmodus# <> \"A\"",
    "@ 5, 5 SAY \"Stra\xE1"
    "e ..............:\" GET mstrasse% PICTURE \"@X\"",
    "@ 6, 5 SAY \"Postleitzahl, Ort ...:\" GET mplz% PICTURE \"99999\" ;",
    "       COLOR \"W+/B\"",
    "@ 6, 35 GET mort% PICTURE \"@X\"",
    "READ",
    "USE KUNDEN INDEX KUNDNR, KUNDNAME",
    "SEEK mkunde#",
    "DO WHILE .NOT. EOF() .AND. kundnr = mkunde#",
    "   * N\x84"
    "chste Rechnung des Kunden",
    "   mbetrag% = mbetrag% + betrag * (1 + mmwst% / 100)",
    "   msumme% = msumme% + ROUND(betrag - rabatt, 2)",
    "\tIF betrag > 1000 .AND. .NOT. bezahlt",
    "\t\tmrabatt% = mrabatt% + betrag * 0.03",
    "\t\t@ mzeilen% + 8, 5 SAY \"Gro\xE1"
    "auftrag vom \" + DTOC(rdatum) + \" \xFC"
    "ber \" + ;",
    "\t\t\tLTRIM(STR(betrag, 12, 2)) + \" DM, Rabatt \" + ;",
    "\t\t\tLTRIM(STR(betrag * 0.03, 12, 2)) + \" DM\"",
    "\tELSE",
    "\t\tmskonto% = mskonto% + betrag * 0.02",
    "\tENDIF",
    "   DO CASE",
    "      CASE zahlart = \"B\"",
    "         mbar% = mbar% + betrag",
    "      CASE zahlart = \"U\"",
    "         REPLACE gebucht WITH .T., buchdatum WITH DATE(), ;",
    "                 buchbetrag WITH betrag, buchart WITH \"U\", ;",
    "                 bearbeiter WITH mbenutzer",
    "      OTHERWISE",
    "         ACCEPT \"Unbekannte Zahlart, bitte neu eingeben: \" TO mzahlart%",
    "   ENDCASE",
    "   mzeilen% = mzeilen% + 1",
    "   IF mzeilen% > 15",
    "      WAIT \"Weiter mit einer Taste ...\" TO mtaste%",
    "      mzeilen% = 0",
    "      LOOP",
    "   ENDIF",
    "   SKIP",
    "ENDDO",
    "TEXT",
    "   Hinweise zur Eingabe:",
    "If you want to leave the entry screen, press Esc.",
    "Otherwise every field is checked when Enter is pressed.",
    "Name = the name as it appears on the invoice    ",
    "\tEnde der Hinweise",
    "ENDTEXT",
    "DO WHILE mfertig%",
    "   INPUT \"Anzahl der Kopien: \" TO mkopien%",
    "   ENDIF",
    "   COUNT FOR kundnr = mkunde# TO manzahl%",
    "   SUM betrag, rabatt TO msumme%, mrabatt%",
    "   AVERAGE betrag TO mschnitt%",
    "ENDDO",
    "mergebnis% = IIF(msumme% > 0, \"Offen\", \"Ausgeglichen\")",
    "mtext% = \"Summe: \" + LTRIM(STR(msumme%, 12, 2)) + \" \" + mwaehrung + \" per \" + "
    "DTOC(DATE())",
    "",
    "RETURN",
};

// Writes `lines` lines of procedures of about a thousand lines each.
void write_typical_source(const std::filesystem::path& path, std::size_t lines) {
    std::ofstream out(path, std::ios::binary);
    const std::size_t body_lines = sizeof procedure_body / sizeof procedure_body[0];
    std::size_t written = 0;
    for (int procedure = 0; written < lines; ++procedure) {
        out << "PROCEDURE P" << procedure << "\r\n";
        ++written;
        for (std::size_t line = 0; line < 999 && written < lines; ++line, ++written) {
            std::string variable = std::to_string(line / body_lines);
            std::string number = std::to_string(procedure);
            for (const char* at = procedure_body[line % body_lines]; *at != 0; ++at) {
                if (*at == '%')
                    out << variable;
                else if (*at == '#')
                    out << number;
                else
                    out << *at;
            }
            out << "\r\n";
        }
    }
}

// Writes one procedure that assigns 50,000 variables in name order.
void write_many_variables(const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 50000; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "V%08d = %d\r\n", i, i);
        out << line;
    }
}

// Removes what an earlier run wrote, so that no run pays for freeing the
// blocks of the files it replaces.
void remove_outputs(const std::filesystem::path& folder) {
    for (const char* name : {"TYPICAL.LST", "TYPICAL.TAB", "MANYVARS.LST"})
        std::filesystem::remove(folder / name);
}

// The best of five runs, each into a folder without the earlier outputs.
Timing best_of_five(const std::filesystem::path& folder, const std::vector<std::string>& words) {
    remove_outputs(folder);
    Timing best = run(folder, words);
    for (int i = 1; i < 5; ++i) {
        remove_outputs(folder);
        Timing next = run(folder, words);
        if (next.seconds < best.seconds)
            best = next;
    }
    return best;
}

// Measures wc -l and bw on a typical program of `lines` lines.
void measure_typical(const std::filesystem::path& folder, std::size_t lines) {
    write_typical_source(folder / "TYPICAL.PRG", lines);
    double megabytes =
        static_cast<double>(std::filesystem::file_size(folder / "TYPICAL.PRG")) / 1e6;
    Timing wc = best_of_five(folder, {"wc", "-l", "TYPICAL.PRG"});
    // The I/O floor: reading the source and writing as many bytes to each
    // of the two files the run writes.
    Timing floor = best_of_five(
        folder, {"sh", "-c", "cat TYPICAL.PRG >floor.lst && cat TYPICAL.PRG >floor.cpy"});
    Timing bw = best_of_five(folder, {BW_PATH, "typical", "typical.lst", "/f"});
    std::printf("source: %zu lines, %.1f MB\n", lines, megabytes);
    std::printf("  wc -l:            %8.3f s  %9.1f MB/s\n", wc.seconds, megabytes / wc.seconds);
    std::printf("  bw /f to a file:  %8.3f s  %9.1f MB/s  1/%.1f of wc -l  peak %ld KB\n",
                bw.seconds, megabytes / bw.seconds, bw.seconds / wc.seconds, bw.peak_kilobytes);
    std::printf("                    %8.3f s in bw, %.3f s in the kernel\n", bw.user_seconds,
                bw.system_seconds);
    std::printf("  I/O floor (cat):  %8.3f s  bw /f is %.1f times it\n", floor.seconds,
                bw.seconds / floor.seconds);
}

} // namespace

// Runs the measurements and prints them.
int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    std::filesystem::path folder = pattern;
    measure_typical(folder, 1000000);
    measure_typical(folder, 250000);
    write_many_variables(folder / "MANYVARS.PRG");
    Timing many = best_of_five(folder, {BW_PATH, "manyvars", "manyvars.lst"});
    std::printf("bw, 50000 variables in one procedure: %.3f s  peak %ld KB\n", many.seconds,
                many.peak_kilobytes);
    std::filesystem::remove_all(folder);
    return 0;
}
