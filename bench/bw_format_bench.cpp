// bw --format on a million lines of typical dBASE code: procedures with
// nested loops, cases and conditions, continued REPLACEs and @ SAY ... GET
// lines, comments, TEXT blocks and code page 437 bytes, indented carelessly
// (blanks and tabs, too deep, too shallow), with CR LF line ends. Beside it,
// on the same lines, the classic run with its formatted copy (/f), --format
// --check, --diff and formatting a file that is already formatted, read as
// dBASE III as the classic run reads them, then in place and checked with
// the dialect chosen from the file's constructs (the default). Prints the
// best of five runs: time and peak memory, and each run's ratio to /f.
#include "timed_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs a program in `folder`; --check ends with 1 when the file would change.
Timing run(const std::filesystem::path& folder, const std::vector<std::string>& words) {
    return timed_run(words, {0, 1}, folder);
}

// One procedure's lines, each after its indentation; "#" stands for the
// procedure's number.
struct BodyLine {
    const char* indent;
    const char* text;
};
const BodyLine procedure_body[] = {
    {"", "* \xC9\xCD\xCD Kunden\x81"
         "bersicht \xCD\xCD\xBB"},
    {"  ", "PARAMETERS mkunde, mmodus"},
    {"  ", "PRIVATE mname, mstrasse, mort, mbetrag, msumme, mzeilen"},
    {"", "STORE SPACE(40) TO mname, mstrasse, mort"},
    {"\t", "STORE 0 TO mbetrag, msumme, mzeilen"},
    {"", "@ 3, 5 SAY \"Kundennummer ........:\" GET mkunde PICTURE \"@! XXXXXXXX\""},
    {"", "@ 6, 5 SAY \"Postleitzahl, Ort ...:\" GET mplz PICTURE \"99999\" ;"},
    {"        ", "COLOR \"W+/B\""},
    {"", "READ"},
    {"", "USE KUNDEN INDEX KUNDNR"},
    {"", "SEEK mkunde"},
    {"", "DO WHILE .NOT. EOF() .AND. kundnr = mkunde"},
    {"", "* N\x84"
         "chste Rechnung des Kunden"},
    {"      ", "mbetrag = mbetrag + betrag * (1 + mmwst / 100)"},
    {"\t", "IF betrag > 1000 .AND. .NOT. bezahlt"},
    {"\t\t", "mrabatt = mrabatt + betrag * 0.03"},
    {"\t\t", "@ mzeilen + 8, 5 SAY \"Gro\xE1"
             "auftrag vom \" + DTOC(rdatum) + ;"},
    {"\t\t\t", "LTRIM(STR(betrag, 12, 2)) + \" DM\""},
    {"\t", "ELSE"},
    {"\t\t", "mskonto = mskonto + betrag * 0.02"},
    {"\t", "ENDIF"},
    {"", "DO CASE"},
    {"", "CASE zahlart = \"B\""},
    {"", "mbar = mbar + betrag"},
    {"", "CASE zahlart = \"U\""},
    {"   ", "REPLACE gebucht WITH .T., buchdatum WITH DATE(), ;"},
    {"           ", "buchbetrag WITH betrag, buchart WITH \"U\", ;"},
    {"           ", "bearbeiter WITH mbenutzer"},
    {"", "OTHERWISE"},
    {"", "ACCEPT \"Unbekannte Zahlart: \" TO mzahlart"},
    {"", "ENDCASE"},
    {"    ", "mzeilen = mzeilen + 1"},
    {"    ", "IF mzeilen > 15"},
    {"          ", "WAIT \"Weiter mit einer Taste ...\" TO mtaste"},
    {"          ", "mzeilen = 0"},
    {"          ", "LOOP"},
    {"    ", "ENDIF"},
    {"   ", "SKIP"},
    {"", "ENDDO"},
    {"", "TEXT"},
    {"", "   Hinweise zur Eingabe:"},
    {"", "Otherwise every field is checked when Enter is pressed.  "},
    {"", "ENDTEXT"},
    {"", ""},
    {"", "mergebnis = IIF(msumme > 0, \"Offen\", \"Ausgeglichen\")"},
    {"", "RETURN"},
};

// Writes `lines` lines of procedures of about a thousand lines each.
void write_typical_source(const std::filesystem::path& path, std::size_t lines) {
    std::ofstream out(path, std::ios::binary);
    const std::size_t body_lines = sizeof procedure_body / sizeof procedure_body[0];
    std::size_t written = 0;
    for (int procedure = 0; written < lines; ++procedure) {
        out << "PROCEDURE P" << procedure << "\r\n";
        ++written;
        for (std::size_t line = 0; written < lines; ++line, ++written) {
            const BodyLine& body = procedure_body[line % body_lines];
            out << body.indent << body.text << "\r\n";
            if (line + 1 >= 999 && line % body_lines == body_lines - 1)
                break;
        }
    }
}

// The best of five runs, each on a fresh copy of the source when `fresh`.
Timing best_of_five(const std::filesystem::path& folder, const std::vector<std::string>& words,
                    bool fresh) {
    Timing best{1e9, 0};
    for (int i = 0; i < 5; ++i) {
        if (fresh)
            std::filesystem::copy_file(folder / "SOURCE.PRG", folder / "TYPICAL.PRG",
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(folder / "TYPICAL.TAB");
        std::filesystem::remove(folder / "TYPICAL.LST");
        Timing next = run(folder, words);
        if (next.seconds < best.seconds)
            best = next;
    }
    return best;
}

// One line of figures.
void report(const char* what, const Timing& timing, const Timing& classic) {
    std::printf("  %-34s %7.3f s  peak %7ld KB  %.2f x the time of /f, %.2f x its memory\n", what,
                timing.seconds, timing.peak_kilobytes, timing.seconds / classic.seconds,
                static_cast<double>(timing.peak_kilobytes) /
                    static_cast<double>(classic.peak_kilobytes));
}

} // namespace

// Runs the measurements and prints them.
int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-format-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    std::filesystem::path folder = pattern;
    const std::size_t lines = 1000000;
    write_typical_source(folder / "SOURCE.PRG", lines);
    double megabytes = static_cast<double>(std::filesystem::file_size(folder / "SOURCE.PRG")) / 1e6;
    std::printf("source: %zu lines, %.1f MB, CR LF\n", lines, megabytes);
    Timing classic = best_of_five(folder, {BW_PATH, "typical", "typical.lst", "/f"}, true);
    std::printf("  %-34s %7.3f s  peak %7ld KB\n", "bw typical typical.lst /f", classic.seconds,
                classic.peak_kilobytes);
    // Read as dBASE III, as the classic run reads them.
    const std::string dbase3 = "--dialect=dbase3";
    report("bw --format (in place)",
           best_of_five(folder, {BW_PATH, "--format", dbase3, "--jobs=1", "TYPICAL.PRG"}, true),
           classic);
    report("bw --format --check",
           best_of_five(folder, {BW_PATH, "--format", "--check", dbase3, "--jobs=1", "TYPICAL.PRG"},
                        true),
           classic);
    report("bw --format --diff",
           best_of_five(folder, {BW_PATH, "--format", "--diff", dbase3, "--jobs=1", "TYPICAL.PRG"},
                        true),
           classic);
    // The dialect chosen from the file's constructs, as by default: the
    // whole file is read once for the choice, once formatted; beside it
    // the check mode, which chooses alike.
    report("bw --format, dialect chosen",
           best_of_five(folder, {BW_PATH, "--format", "--jobs=1", "TYPICAL.PRG"}, true), classic);
    report("bw --check, dialect chosen",
           best_of_five(folder, {BW_PATH, "--check", "--jobs=1", "TYPICAL.PRG"}, true), classic);
    // Formatted once more: nothing changes, nothing is written.
    run(folder, {BW_PATH, "--format", dbase3, "TYPICAL.PRG"});
    report("bw --format, already formatted",
           best_of_five(folder, {BW_PATH, "--format", dbase3, "--jobs=1", "TYPICAL.PRG"}, false),
           classic);
    std::filesystem::remove_all(folder);
    return 0;
}
