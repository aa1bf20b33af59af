// Word scanning shared by the statement scanner, the variable trace and the
// command line.
#include "blocker/word_scan.h"

// Resets the scan to the start of a new text.
void start_scan(WordScan& scan, std::string_view text) {
    scan.text = text;
    scan.front = 0;
    scan.previous_word_length = 0;
    scan.current_word = {};
    scan.end_flag = false;
}

// The text from the front on.
std::string_view rest_of_text(const WordScan& scan) {
    return scan.text.substr(scan.front);
}

// Takes the next word off the text.
bool next_word(WordScan& scan, const CharSet& chars) {
    std::string_view text = scan.text;
    std::size_t at = scan.front + scan.previous_word_length;
    while (at < text.size() && is_blank(text[at]))
        ++at;
    if (at >= text.size()) {
        scan.front = text.size();
        scan.previous_word_length = 0;
        scan.end_flag = true;
        return false;
    }
    std::size_t end = at;
    while (end < text.size() && chars[static_cast<unsigned char>(text[end])])
        ++end;
    if (end == at)
        end = at + 1;
    scan.front = at;
    scan.previous_word_length = end - at;
    scan.current_word = text.substr(at, end - at);
    return true;
}

// Trims blanks at both ends.
std::string_view trimmed(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && is_blank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && is_blank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

namespace {

// Upper-cases the ASCII letters of `length` bytes from `from` into `to`
// (which may be `from`); every other byte stays.
void upper_case_bytes(const char* from, char* to, std::size_t length) {
    for (std::size_t at = 0; at < length; ++at)
        to[at] = upper_case(from[at]);
}

} // namespace

// Upper-cases the text where it is.
void to_upper_case(std::string& text) {
    upper_case_bytes(text.data(), text.data(), text.size());
}

// Sizes the copy, then upper-cases into it: one pass over the bytes, where
// an assignment and an upper-casing in place would make two.
void assign_upper_case(std::string& upper, std::string_view text) {
    upper.resize(text.size());
    upper_case_bytes(text.data(), upper.data(), text.size());
}
