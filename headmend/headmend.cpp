// The header repair dialogue: asks for the record estimate and the two file
// names, finds where the damaged file's records start, copies the sound
// file's header with the estimate and the chosen header length in it over
// the damaged file (after saving the bytes it overwrites), then dumps the
// bytes after it. The sound file is only read. The dialogue scrolls like a
// teletype.
#include "headmend/headmend.h"

#include "code_page/code_page.h"
#include "console/console.h"
#include "dbf/dbf_layout.h"
#include "headmend/data_file.h"
#include "headmend/dbf_check.h"
#include "headmend/record_search.h"
#include "headmend/repair_write.h"
#include "screens/dialogs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// What the run was doing when a file operation failed: it decides how the
// failure is reported.
enum class FileStep { reading, opening_to_write, saving_backup, writing };

// The state of one run of the dialogue.
struct HeadmendRun {
    std::string good_name;
    std::string damaged_name;
    std::string current_name; // the file that a failure report names
    FileStep step = FileStep::reading;
    float record_estimate = 0;
    int old_header_length = 0;
    int data_record_length = 0;
    int new_header_length = 0;
    std::optional<FoundRecords> found; // where the damaged file's records lie
    int lowest_start = 0;              // where the sound file's descriptors end
    long long record_count = 0;
    std::string backup;        // the backup of the last repair made, if any, as shown
    std::string backup_target; // the file it belongs to, as shown
    bool backup_whole_file = false;
    std::string* undo_line = nullptr; // where the undo command goes once a repair is written
};

const char* const opening_lines[] = {
    "                 HEADMEND  Ver 1.0  -11/14/84-",
    "",
    "",
    "          Header repair for dBASE III data files",
    "          ======================================",
    "",
    "          A damaged header is rebuilt from a sound file's header",
    "",
    "",
    "PLEASE READ THIS FIRST",
    "",
    "This program writes the header of a sound data file over the beginning of",
    "the damaged data file. Before you go on, make a copy of the damaged file,",
    "so that you can start again from it if the header length turns out to be",
    "wrong. The bytes it overwrites are saved in a backup file beside it too;",
    "the sound file is only read, the program never changes it.",
    "",
    "You may use and pass on this program freely. It comes with no warranty:",
    "check the repaired file with dBASE before you trust it with new data,",
    "and keep the copy of the damaged file until you have done so.",
    "",
    "Good luck with your data.",
};

const char* const instruction_lines[] = {
    "This program will repair a dBASE III data base header record that may",
    "have been damaged by Ashton-Tate's software bug or by your own carelesness",
    "I stayed up the whole night last night repairing a data base occupying",
    "1 meg worth of data and decided that no one should have to go thru",
    "something like that again - it was a dBASE III bug that did me in.",
    "",
    "",
    "To use this program, you need:",
    "",
    "  1. The name of the damaged DBF file",
    "  2. The name of a previously existing DBF file that at a minimum",
    "         contains the correct structure of the damaged DBF file",
    "  3. To know how many records (approximately) were in the damaged file",
    "     If you don't know this number, take a guess at a number LARGER",
    "     than what you think is correct",
    "",
    "headmend finds the record count and the header length itself, from the",
    "sound file's structure and the damaged file's bytes; your estimate is",
    "needed only when it cannot find them.",
};

// Each record starts with its deletion-flag byte, so the first character of
// the first field is byte HL + 2: the advice subtracts 2.
const char* const explanation_lines[] = {
    "",
    "If your data base is extensively damaged, the length of the header",
    "that you just gave me may not be the right one to correctly line",
    "up your data. Note the byte that shows the first CHARACTER of the",
    "first FIELD in your data base. Then subtract 2 from it and use the",
    "result as the header record length when you re-run this program.",
    "",
    "EXAMPLE:",
    "",
    "  BYTE     CHAR",
    "   410",
    "   411",
    "   412       J        <--- First char in first field",
    "   413       o",
    "   414       h",
    "   415       n",
    "",
    "Run the program again and give 412-2 = 410 as header recd length",
    "Press any key to continue ...",
};

// The one text item of a typed answer.
std::string ask(Console& console, const std::string& prompt) {
    return input_line(console, prompt, {ItemKind::text}).at(0).text;
}

// Whether an answer is exactly "n" or "N".
bool is_no(const std::string& answer) {
    return answer == "n" || answer == "N";
}

// Prints a list of lines from column 1.
template <std::size_t count> void print_lines(Console& console, const char* const (&lines)[count]) {
    for (const char* line : lines) {
        print_line(console, line);
    }
}

// A beep and a report line of its own. The cause is printed as an item of
// its own, so that one that does not fit on the row starts the next.
void report_line(Console& console, const std::string& line, const std::string& cause = "") {
    if (cursor_col(console) != 1) {
        print_line(console, "");
    }
    print_text(console, "\a");
    print_text(console, line);
    print_line(console, cause);
}

// A failure of a file operation: a file that cannot be opened or read is
// "not found"; a file that cannot be written, and a backup or a write that
// failed, are told with the reason.
void report_failure(Console& console, const HeadmendRun& run, const DataFileError& error) {
    const std::string reason = failure_cause(error);
    const std::string& name = run.current_name;
    if (run.step == FileStep::opening_to_write && error.is(RunErrorNumber::disk_write_protect)) {
        report_line(console, "File " + name + " cannot be written: ", reason);
    } else if (run.step == FileStep::saving_backup) {
        report_line(console, "No backup of " + name + " could be saved: ", reason);
        print_line(console, "Nothing was changed");
    } else if (run.step == FileStep::writing) {
        report_line(console, "File " + name + " not repaired: ", reason);
        print_line(console, "Its bytes are as they were");
    } else if (error.system_error != 0 && error.system_error != ENOENT) {
        report_line(console, "File " + name + " not found ",
                    "(" + std::string(std::strerror(error.system_error)) + ")");
    } else {
        report_line(console, "File " + name + " not found");
    }
}

// The opening screen and the instructions question. Returns whether
// the user wants the instructions.
bool show_opening_screen(Console& console) {
    clear_screen(console);
    print_lines(console, opening_lines);
    locate(console, 23, 1);
    return !is_no(ask(console, "Do you need instructions (Y/N) "));
}

// The exact value of a number that input_line accepted (its exponent may be
// written with D as well as E). The single-precision value can lie beyond
// it: 4294967295 is held as 4294967296.
double typed_value(const std::string& text) {
    std::string cleaned = text;
    for (char& ch : cleaned) {
        if (ch == 'd' || ch == 'D') {
            ch = 'e';
        }
    }
    return std::strtod(cleaned.c_str(), nullptr);
}

// The record estimate, asked until the user confirms a value that
// fits the four-byte record count.
void ask_record_estimate(Console& console, HeadmendRun& run) {
    for (;;) {
        print_line(console, "");
        const InputItem answer =
            input_line(console, "Approx how many records in damaged DBF file ", {ItemKind::single})
                .at(0);
        const double typed_estimate = typed_value(answer.text);
        if (!(typed_estimate >= 0 && typed_estimate <= static_cast<double>(largest_record_count))) {
            print_line(console, "The number of records must be from 0 to 4294967295");
            continue;
        }
        const float estimate = answer.number;
        run.record_estimate = estimate;
        print_text(console, "The damaged DBF file has at least ");
        print_text(console, number_field(console, estimate));
        print_line(console, " records ...");
        if (!is_no(ask(console, "Is that correct (Y/N)"))) {
            return;
        }
    }
}

// The two file names.
void ask_file_names(Console& console, HeadmendRun& run) {
    clear_screen(console);
    run.damaged_name = complete_name(ask(console, "Name of dBASE III DBF file to be repaired "));
    run.good_name =
        complete_name(ask(console, "Name of DBF file with correct data base structure "));
}

// Takes the sound file's header record and shows its lengths.
void read_sound_header(Console& console, HeadmendRun& run, const DbfHeader& structure) {
    run.old_header_length = structure.header_length;
    run.data_record_length = structure.record_length;
    run.new_header_length = run.old_header_length;
    run.lowest_start = static_cast<int>(descriptor_end(structure));
    print_text(console, "Length of header record is ");
    print_line(console, number_field(console, run.old_header_length));
    print_text(console, "Length of data file record is ");
    print_line(console, number_field(console, run.data_record_length));
}

// The record count that the estimate gives: rounded, and a typed
// 4294967295 (held as 4294967296) stops at the top.
long long estimated_count(const HeadmendRun& run) {
    return std::min(round_to_integer(run.record_estimate), largest_record_count);
}

// Where the damaged file's records start, shown; when the count found
// differs from the estimate, the user chooses (the count found by default).
void show_found_records(Console& console, HeadmendRun& run, const DataFile& damaged,
                        const DbfHeader& structure) {
    run.record_count = estimated_count(run);
    run.found = find_records(damaged, record_shape(structure), search_range_of(structure));
    if (!run.found) {
        print_line(console, "The start of the records was not found");
        return;
    }
    const FoundRecords& found = *run.found;
    const auto start = static_cast<double>(found.start);
    // Printed as three items, so that one that does not fit on the row
    // starts the next one, instead of a word being cut at column 80.
    print_text(console, "The records start at byte" + number_text(console, start + 1) +
                            ": header length" + number_text(console, start) + ",");
    print_text(console, number_text(console, static_cast<double>(found.count)) + " records of" +
                            number_text(console, run.data_record_length) + " bytes" +
                            (found.left_over != 0 ? "," : ""));
    print_line(console,
               found.left_over != 0
                   ? number_text(console, static_cast<double>(found.left_over)) + " bytes left over"
                   : "");
    if (found.count == run.record_count) {
        return;
    }
    print_text(console, "Your estimate is ");
    print_text(console, number_field(console, run.record_estimate));
    print_text(console, "records, the file holds ");
    print_line(console, number_field(console, static_cast<double>(found.count)));
    const std::string choice = ask(console, "Use your estimate or the count found (E/F)");
    if (choice != "e" && choice != "E") {
        run.record_count = found.count;
    }
}

// The new header length: a number from 0 on, or Enter for the start found.
int ask_new_header_length(Console& console, const HeadmendRun& run) {
    const std::string prompt =
        run.found ? "Enter new header record length (Enter for" +
                        number_text(console, static_cast<double>(run.found->start)) + ") "
                  : "Enter new header record length ";
    for (;;) {
        const InputItem answer = input_line(console, prompt, {ItemKind::integer}).at(0);
        if (run.found && answer.text.empty()) {
            return static_cast<int>(run.found->start);
        }
        const auto length = static_cast<int>(round_to_integer(answer.number));
        if (length >= 0) {
            return length;
        }
        print_line(console, "The header record length cannot be negative");
    }
}

// How many bytes of the sound file's header the copy writes: all of them,
// but never past the start of the records found, nor past a shorter length
// the user typed that still holds the descriptors, so that no record byte
// is overwritten. A typed length that cuts the descriptors leaves the user
// on their own.
int copy_length(const HeadmendRun& run) {
    int length = run.old_header_length;
    if (run.found && run.found->start < length) {
        length = static_cast<int>(run.found->start);
    }
    if (run.new_header_length >= run.lowest_start && run.new_header_length < length) {
        length = run.new_header_length;
    }
    return length;
}

// Waits for a key after a warning.
void wait_after_warning(Console& console) {
    print_line(console, "Press any key to continue ...");
    wait_for_key(console);
}

// When the records were found elsewhere than the sound file's header length
// puts them, says how far off they would be read and offers the length
// found; Enter takes it.
void offer_found_length(Console& console, HeadmendRun& run) {
    if (!run.found || run.found->start == run.old_header_length) {
        return;
    }
    const auto start = static_cast<double>(run.found->start);
    const double off = std::abs(start - run.old_header_length);
    print_text(console, "With the sound file's header length of" +
                            number_text(console, run.old_header_length) + ", ");
    print_line(console, "records would be read" + number_text(console, off) +
                            (off == 1 ? " byte off" : " bytes off"));
    const std::string answer =
        ask(console, "Use the header length found," + number_text(console, start) + " (Y/N)");
    if (!is_no(answer)) {
        run.new_header_length = static_cast<int>(run.found->start);
    }
}

// The header length question. A copy cut short at the records found is
// warned about with the bytes of the first record it spares; a typed length
// that cuts the descriptors with the bytes the copy overwrites beyond it.
// Both wait for a key.
void ask_header_length(Console& console, HeadmendRun& run, const DataFile& damaged) {
    print_line(console, "");
    if (is_no(ask(console, "Do you want to change the length of header record (Y/N)"))) {
        offer_found_length(console, run);
    } else {
        print_text(console, "The new header record length should NOT be less than ");
        print_line(console, number_field(console, run.new_header_length));
        run.new_header_length = ask_new_header_length(console, run);
        if (run.old_header_length > run.new_header_length) {
            print_line(console, "***WARNING*** You are really on your own now!");
        }
    }
    const int copied = copy_length(run);
    if (copied > run.new_header_length) {
        const off_t overwritten =
            std::max<off_t>(0, std::min<off_t>(damaged.size, copied) - run.new_header_length);
        print_text(console, "The copy overwrites ");
        print_text(console, number_field(console, static_cast<double>(overwritten)));
        print_line(console, "bytes of the damaged file beyond that length");
        wait_after_warning(console);
    } else if (run.found && copied == run.found->start && copied < run.old_header_length &&
               run.new_header_length != copied) {
        const off_t spared =
            std::max<off_t>(0, std::min<off_t>(damaged.size, run.old_header_length) - copied);
        print_line(console, "***WARNING*** The records start within the sound file's header:");
        print_text(console, "copying all of its" + number_text(console, run.old_header_length) +
                                " bytes would overwrite");
        print_line(console, number_text(console, static_cast<double>(spared)) +
                                (spared == 1 ? " byte" : " bytes") + " of the first record.");
        print_line(console, "The copy stops at byte" + number_text(console, copied) +
                                " with the terminator of the descriptors.");
        wait_after_warning(console);
    }
}

// How to read the dump; waits for any key.
void show_explanation(Console& console, const HeadmendRun& run) {
    clear_screen(console);
    print_line(console, "To help you find the beginning of the first record, I'll dump the");
    print_text(console, "contents of bytes ");
    print_text(console, number_field(console, run.old_header_length));
    print_text(console, " thru ");
    print_line(console, number_field(console, run.old_header_length + run.new_header_length));
    print_lines(console, explanation_lines);
    wait_for_key(console);
}

// Byte number n of a file (byte 1 is at offset 0); there is no byte 0.
std::string byte_number(const DataFile& file, long number) {
    if (number < 1) {
        throw DataFileError(RunErrorNumber::bad_record_number, 0);
    }
    return read_bytes(file, number - 1, 1);
}

// Lists the damaged file's bytes from the old header length on,
// pausing after every 21 lines; "S" ends the listing.
void dump_bytes(Console& console, const HeadmendRun& run, const DataFile& damaged) {
    const long dump_first = run.old_header_length;
    const long dump_last = run.old_header_length + run.new_header_length;
    int page_count = 1;
    for (long i = dump_first; i <= dump_last; ++i) {
        const std::string byte = byte_number(damaged, i);
        print_text(console, number_field(console, static_cast<double>(i)));
        next_print_zone(console);
        print_line(console, byte);
        ++page_count;
        if (page_count >= 22) {
            const std::string answer =
                ask(console, "Type 'S' to stop; or just <CR> to continue ...");
            if (answer == "s" || answer == "S") {
                return;
            }
            page_count = 1;
        }
    }
}

// The command that copies a backup back over the file it was taken from:
// the whole file when the backup holds all of it, else over its start.
std::string undo_command(const std::string& backup, const std::string& target, bool whole_file) {
    if (whole_file) {
        return "cp " + backup + " " + target;
    }
    return "dd if=" + backup + " of=" + target + " conv=notrunc";
}

// The file of a name typed in code page 437 characters, found under its
// UTF-8 name.
DataFile open_typed_name(const std::string& name, bool writable) {
    return open_data_file(utf8_from_cp437(name), writable);
}

// One repair attempt, which throws DataFileError on any failure
// of a file operation. Returns false when the two names are one file.
bool repair(Console& console, HeadmendRun& run) {
    run.step = FileStep::reading;
    run.current_name = run.good_name;
    const DataFile sound = open_typed_name(run.good_name, false);
    const std::optional<DbfHeader> structure = sound_header_of(sound);
    if (!structure) {
        // Nothing of a file that is no dBASE III data file is copied.
        report_line(console, "File " + run.good_name + " is not a dBASE III data file");
        return false;
    }
    read_sound_header(console, run, *structure);
    run.current_name = run.damaged_name;
    run.step = FileStep::opening_to_write;
    DataFile damaged = open_typed_name(run.damaged_name, true);
    run.step = FileStep::reading;
    if (same_file(sound, damaged)) {
        report_line(console, run.damaged_name + " and " + run.good_name + " are one file");
        return false;
    }
    show_found_records(console, run, damaged, *structure);
    ask_header_length(console, run, damaged);
    // The header to copy, built in memory.
    const std::string header =
        patched_header(sound, copy_length(run), run.old_header_length,
                       static_cast<std::uint32_t>(run.record_count), run.new_header_length);
    const RepairWrite write{header, std::nullopt};
    RepairBackup saved;
    if (!header.empty()) {
        run.step = FileStep::saving_backup;
        saved = save_repair_backup(damaged, write);
    }
    const std::string& backup = saved.name;
    const bool backup_whole_file = damaged.size <= static_cast<off_t>(header.size());
    run.step = FileStep::writing;
    if (!copy_header(console, damaged, write, saved)) {
        report_line(console, run.damaged_name + " did not read back as written; it is as it was");
        return false;
    }
    run.step = FileStep::reading;
    if (!backup.empty()) {
        // The closing screen tells how to undo this repair, and so does
        // the line left for a run that a signal ends.
        run.backup = cp437_from_utf8(backup);
        run.backup_target = cp437_from_utf8(damaged.path);
        run.backup_whole_file = backup_whole_file;
        *run.undo_line =
            "the bytes overwritten in " + damaged.path + " are saved in " + backup +
            "; to undo the repair: " + undo_command(backup, damaged.path, backup_whole_file);
    }
    show_explanation(console, run);
    dump_bytes(console, run, damaged);
    return true;
}

// One attempt with its failure handling. Returns whether the repair ran
// through.
bool attempt_repair(Console& console, HeadmendRun& run) {
    try {
        return repair(console, run);
    } catch (const DataFileError& error) {
        report_failure(console, run, error);
        return false;
    }
}

// The closing screen; after a repair, how to undo it.
void show_closing(Console& console, const HeadmendRun& run) {
    clear_screen(console);
    locate(console, 10, 15);
    print_line(console, "HEADMEND is done. Have a good day ...");
    if (run.backup.empty()) {
        return;
    }
    locate(console, 12, 1);
    print_line(console, "The bytes that the repair overwrote are saved in " + run.backup + ".");
    print_line(console, "To undo the repair, copy them back:");
    print_line(console, "  " + undo_command(run.backup, run.backup_target, run.backup_whole_file));
}

} // namespace

// a-z in capitals; ".DBF" when there is no ".".
std::string complete_name(const std::string& typed) {
    std::string name = typed;
    for (char& ch : name) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    if (name.find('.') == std::string::npos) {
        name += ".DBF";
    }
    return name;
}

// Copies the header over the damaged file's start and reads it back, one
// asterisk per byte once the bytes are written; false when they did not read
// back and the old bytes are back.
bool copy_header(Console& console, DataFile& damaged, const RepairWrite& write,
                 const RepairBackup& saved) {
    print_text(console, "Working ");
    if (write.start.empty())
        overwrite_start(damaged, write.start);
    else if (!write_and_read_back(damaged, write, saved))
        return false;
    for (std::size_t i = 0; i < write.start.size(); ++i) {
        print_text(console, "*");
    }
    print_line(console, "");
    return true;
}

// The whole dialogue: the opening screen, the instructions, then repair attempts
// until one runs through or the user stops at the continue question.
int run_headmend(Console& console) {
    std::string undo_line;
    return run_headmend(console, undo_line);
}

int run_headmend(Console& console, std::string& undo_line) {
    HeadmendRun run;
    run.undo_line = &undo_line;
    bool ask_to_continue = true;
    if (show_opening_screen(console)) {
        clear_screen(console);
        print_lines(console, instruction_lines);
    } else {
        clear_screen(console);
        ask_to_continue = false;
    }
    for (;;) {
        if (ask_to_continue) {
            print_line(console, "");
            if (is_no(ask(console, "Do you want to continue (Y/N)"))) {
                break;
            }
        }
        ask_to_continue = true;
        ask_record_estimate(console, run);
        ask_file_names(console, run);
        if (attempt_repair(console, run)) {
            break;
        }
    }
    show_closing(console, run);
    return 0;
}
