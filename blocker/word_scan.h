// Words of a statement or of the command tail: the character sets, blank
// trimming and next_word, which takes one word at a time off the front of a
// text without copying the text. A tab counts as a blank, as it does for
// the dBASE interpreter.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A blank or a tab.
constexpr bool is_blank(char character) {
    return character == ' ' || character == '\t';
}

// A set of byte values, as a lookup table.
using CharSet = std::array<bool, 256>;

// Builds a character set from the characters of `members`.
constexpr CharSet make_char_set(std::string_view members) {
    CharSet set{};
    for (char c : members)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_": the characters of a word.
inline constexpr CharSet name_char_set = make_char_set("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_");
// name_chars plus ".", for file names and for numbers such as .5 or .T.
inline constexpr CharSet name_char_set_with_dot =
    make_char_set("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_.");

inline const CharSet& name_chars() {
    return name_char_set;
}
inline const CharSet& name_chars_with_dot() {
    return name_char_set_with_dot;
}

// A text consumed word by word. The text (kept by the caller) is never
// shortened: `front` marks where its unconsumed part begins. The word found
// last stays at the front (its length is `previous_word_length`) until the
// next call drops it.
struct WordScan {
    std::string_view text;
    std::size_t front = 0;
    std::size_t previous_word_length = 0;
    std::string_view current_word;
    bool end_flag = false;
};

// Starts a scan of `text` with no word taken yet.
void start_scan(WordScan& scan, std::string_view text);

// The unconsumed part of the text, beginning with the word found last.
std::string_view rest_of_text(const WordScan& scan);

// Drops the previous word, then finds the next one: a run of characters of
// `chars`, or one character outside it. Returns false (and sets
// end_flag) when only blanks are left; current_word then keeps its value.
bool next_word(WordScan& scan, const CharSet& chars);

// The text without its leading and trailing blanks.
std::string_view trimmed(std::string_view text);

// a to z as A to Z; every other byte as it is.
constexpr char upper_case(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - ('a' - 'A'))
                                                : character;
}

// Changes a to z into A to Z; every other byte stays.
void to_upper_case(std::string& text);

// Makes `upper` a copy of `text` with a to z changed into A to Z.
void assign_upper_case(std::string& upper, std::string_view text);
