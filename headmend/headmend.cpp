// The header repair dialogue: asks for the record estimate and the two file
// names, patches the sound file's header record, copies the sound file's
// header over the damaged file, dumps the bytes after it and puts the sound
// file's header record back. The dialogue scrolls like a teletype.
#include "headmend/headmend.h"

#include "console/console.h"
#include "dbf/dbf_layout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

// The largest record count that four bytes hold.
constexpr long long largest_record_count = 4294967295LL;

// A sound file that carries a patched header record and must be put back.
struct PatchedSound {
    bool active = false;
    std::string name;
    std::string saved_header_record;    // the first 12 bytes as found
    std::optional<std::uintmax_t> size; // the file's length as found, if known
};

// The state of one run of the dialogue.
struct HeadmendRun {
    std::string good_name;
    std::string damaged_name;
    std::string current_name; // the file that a failure report names
    float record_estimate = 0;
    std::string header_record;
    int old_header_length = 0;
    int data_record_length = 0;
    int new_header_length = 0;
    PatchedSound patched;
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
    "wrong. The sound file is changed only while the repair runs; its header",
    "is put back exactly as it was found before the program ends.",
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

// A beep and the line naming the file that failed.
void report_failure(Console& console, const std::string& name) {
    print_text(console, "\a");
    print_text(console, "File ");
    print_text(console, name);
    print_line(console, " not found");
}

// The length of a file found regardless of letter case, if it can be read.
std::optional<std::uintmax_t> file_length(const std::string& name) {
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(find_file(name), error);
    if (error) {
        return std::nullopt;
    }
    return length;
}

// Writes the saved header record back into the sound file, unless the file
// still holds it (a patch that could not be written: a write-protected file
// then does not fail every later attempt). A file shorter than the header
// record was lengthened by the patch; it is cut back to its length as found.
void put_sound_header_back(Console& console, PatchedSound& patched) {
    const int sound = open_record_file(console, patched.name, header_record_length, true);
    if (read_record(console, sound, 1) != patched.saved_header_record) {
        write_record(console, sound, 1, patched.saved_header_record);
    }
    close_file(console, sound);
    const std::optional<std::uintmax_t> length = file_length(patched.name);
    if (patched.size && *patched.size < static_cast<std::uintmax_t>(header_record_length) &&
        length && *length > *patched.size) {
        std::error_code error;
        std::filesystem::resize_file(find_file(patched.name), *patched.size, error);
    }
    patched.active = false;
}

// After a failure: closes what is open and puts the sound file's header back
// if it is patched. Returns false when the header could not be put back.
bool recover(Console& console, HeadmendRun& run) {
    try {
        close_all_files(console);
    } catch (const RunError&) {
        // Every file is out of the table even so; the failure being handled
        // is the one to report.
    }
    if (!run.patched.active) {
        return true;
    }
    try {
        put_sound_header_back(console, run.patched);
        return true;
    } catch (const RunError&) {
        return false;
    }
}

// Step 1: the opening screen and the instructions question. Returns whether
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

// Step 4: the record estimate, asked until the user confirms a value that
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
        print_text(console, number_field(estimate));
        print_line(console, " records ...");
        if (!is_no(ask(console, "Is that correct (Y/N)"))) {
            return;
        }
    }
}

// Step 5: the two file names.
void ask_file_names(Console& console, HeadmendRun& run) {
    clear_screen(console);
    run.damaged_name = complete_name(ask(console, "Name of dBASE III DBF file to be repaired "));
    run.good_name =
        complete_name(ask(console, "Name of DBF file with correct data base structure "));
}

// Step 6: reads the sound file's header record and asks for a new header
// length. Returns the sound file, still open.
int read_sound_header(Console& console, HeadmendRun& run) {
    run.current_name = run.good_name;
    const int sound = open_record_file(console, run.good_name, header_record_length, true);
    run.header_record = read_record(console, sound, 1);
    run.patched.name = run.good_name;
    run.patched.saved_header_record = run.header_record;
    run.patched.size = file_length(run.good_name);
    run.old_header_length = get_le16(run.header_record, header_record_header_length.offset);
    run.data_record_length = get_le16(run.header_record, header_record_data_length.offset);
    run.new_header_length = run.old_header_length;
    print_text(console, "Length of header record is ");
    print_line(console, number_field(run.old_header_length));
    print_text(console, "Length of data file record is ");
    print_line(console, number_field(run.data_record_length));
    print_line(console, "");
    if (!is_no(ask(console, "Do you want to change the length of header record (Y/N)"))) {
        print_text(console, "The new header record length should NOT be less than ");
        print_line(console, number_field(run.new_header_length));
        run.new_header_length = static_cast<int>(round_to_integer(
            input_line(console, "Enter new header record length ", {ItemKind::integer})
                .at(0)
                .number));
        if (run.old_header_length > run.new_header_length) {
            print_line(console, "***WARNING*** You are really on your own now!");
        }
    }
    return sound;
}

// Step 7: the estimate and the new header length go into the sound file's
// header record.
void patch_sound_header(Console& console, HeadmendRun& run, int sound) {
    // A typed 4294967295 is held as 4294967296: the count stops at the top.
    const long long record_count =
        std::min(round_to_integer(run.record_estimate), largest_record_count);
    put_le32(run.header_record, header_record_count.offset,
             static_cast<std::uint32_t>(record_count));
    put_le16(run.header_record, header_record_header_length.offset,
             static_cast<std::uint16_t>(run.new_header_length));
    run.patched.active = true;
    write_record(console, sound, 1, run.header_record);
    close_file(console, sound);
}

// Step 9: how to read the dump; waits for any key.
void show_explanation(Console& console, const HeadmendRun& run) {
    clear_screen(console);
    print_line(console, "To help you find the beginning of the first record, I'll dump the");
    print_text(console, "contents of bytes ");
    print_text(console, number_field(run.old_header_length));
    print_text(console, " thru ");
    print_line(console, number_field(run.old_header_length + run.new_header_length));
    print_lines(console, explanation_lines);
    while (read_key(console).empty()) {
    }
}

// Step 10: lists the damaged file's bytes from the old header length on,
// pausing after every 21 lines; "S" ends the listing.
void dump_bytes(Console& console, const HeadmendRun& run, int damaged) {
    const long dump_first = run.old_header_length;
    const long dump_last = run.old_header_length + run.new_header_length;
    int page_count = 1;
    for (long i = dump_first; i <= dump_last; ++i) {
        const std::string byte = read_record(console, damaged, i);
        print_text(console, number_field(static_cast<double>(i)));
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

// Steps 6 to 11: one repair attempt, which throws RunError on any failure
// of a file operation.
void repair(Console& console, HeadmendRun& run) {
    int sound = read_sound_header(console, run);
    patch_sound_header(console, run, sound);
    sound = open_record_file(console, run.good_name, 1, true);
    run.current_name = run.damaged_name;
    const int damaged = open_record_file(console, run.damaged_name, 1, true);
    copy_header(console, sound, damaged, run.old_header_length);
    show_explanation(console, run);
    dump_bytes(console, run, damaged);
    close_file(console, sound);
    close_file(console, damaged);
    run.current_name = run.good_name;
    put_sound_header_back(console, run.patched);
}

// One attempt with its failure handling: files closed and the sound file put
// back before the failure is reported. Returns whether the repair ran through.
bool attempt_repair(Console& console, HeadmendRun& run) {
    try {
        if (run.patched.active) {
            // An earlier attempt could not put its sound file back: retry first.
            run.current_name = run.patched.name;
            put_sound_header_back(console, run.patched);
        }
        repair(console, run);
        return true;
    } catch (const RunError&) {
        const bool put_back = recover(console, run);
        report_failure(console, run.current_name);
        if (!put_back && run.patched.name != run.current_name) {
            report_failure(console, run.patched.name);
        }
        return false;
    } catch (...) {
        recover(console, run);
        throw;
    }
}

// Step 12: the closing screen.
void show_closing(Console& console) {
    clear_screen(console);
    locate(console, 10, 15);
    print_line(console, "HEADMEND is done. Have a good day ...");
}

} // namespace

// Capitals by moving codes above 96 down by 32; ".DBF" when there is no ".".
std::string complete_name(const std::string& typed) {
    std::string name = typed;
    for (char& ch : name) {
        const unsigned char code = static_cast<unsigned char>(ch);
        if (code > 96) {
            ch = static_cast<char>(code - 32);
        }
    }
    if (name.find('.') == std::string::npos) {
        name += ".DBF";
    }
    return name;
}

// Step 8's copy, one asterisk per byte.
void copy_header(Console& console, int sound, int damaged, int header_length) {
    print_text(console, "Working ");
    for (long i = 1; i <= header_length; ++i) {
        write_record(console, damaged, i, read_record(console, sound, i));
        print_text(console, "*");
    }
    print_line(console, "");
}

// Steps 1 to 12: the opening screen, the instructions, then repair attempts
// until one runs through or the user stops at the continue question.
int run_headmend(Console& console) {
    HeadmendRun run;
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
    if (run.patched.active) {
        recover(console, run);
    }
    show_closing(console);
    return 0;
}
