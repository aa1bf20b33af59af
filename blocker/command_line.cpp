// Command tail parsing.
#include "blocker/command_line.h"

#include "blocker/word_scan.h"

#include <algorithm>

namespace {

constexpr std::size_t max_name_length = 13;
constexpr std::size_t max_base_length = 8;

// The source name formed from the first word: ".PRG" added when no
// extension is given, a base name longer than 8 characters cut to 8.
std::string source_name(const std::string& word) {
    std::size_t dot = word.find('.');
    std::string name;
    if (dot == std::string::npos)
        name = word.substr(0, max_base_length) + ".PRG";
    else if (dot > max_base_length)
        name = word.substr(0, max_base_length) + word.substr(dot, 4);
    else
        name = word;
    return name.substr(0, max_name_length);
}

} // namespace

// Reads the names and options off the tail.
CommandLine parse_command_tail(std::string tail) {
    CommandLine result;
    RunSettings& settings = result.settings;
    to_upper_case(tail);
    WordScan scan;
    start_scan(scan, tail);
    if (!next_word(scan, name_chars_with_dot()) || scan.current_word == "/") {
        result.show_usage = true;
        return result;
    }
    std::string word(scan.current_word);
    settings.input_name = source_name(word);
    settings.copy_name = word.substr(0, std::min(word.find('.'), max_base_length)) + ".TAB";

    if (next_word(scan, name_chars_with_dot()) && scan.current_word != "/") {
        settings.output_name = scan.current_word.substr(0, max_name_length);
        next_word(scan, name_chars());
    }
    while (!scan.end_flag) {
        if (scan.current_word == "/") {
            if (next_word(scan, name_chars())) {
                if (scan.current_word == "P") {
                    settings.printer_option = true;
                    settings.output_name = "$LST";
                } else if (scan.current_word == "F") {
                    settings.format_option = true;
                } else if (scan.current_word == "G") {
                    settings.graphic_option = true;
                } else if (scan.current_word == "C") {
                    settings.dialect = Dialect::clipper;
                } else if (scan.current_word == "X") {
                    settings.dialect = Dialect::foxpro;
                } else {
                    result.messages.push_back("INVALID OPTION SPECIFIED");
                }
            }
        } else {
            result.messages.push_back("INVALID OPTION:  " + std::string(scan.current_word));
        }
        next_word(scan, name_chars());
    }
    return result;
}
