// The fixed tables of the statement scanner: the 30 statement keywords with
// their block roles, and the dBASE functions with the type of their result.
#pragma once

#include <array>
#include <string>
#include <string_view>

// How a keyword takes part in the block structure.
enum class BlockClass { statement = 0, opener = 1, middle = 2, closer = 3 };

struct KeywordEntry {
    std::string_view text;
    int partner; // closer of an opener, opener of a middle keyword, 0 for none
    BlockClass block_class;
};

// Keyword indices, 1 to 30, as the dispatch names them.
enum Keyword : int {
    kw_none = 0,
    kw_do_while = 1,
    kw_exit = 2,
    kw_loop = 3,
    kw_enddo = 4,
    kw_do_case = 5,
    kw_case = 6,
    kw_otherwise = 7,
    kw_endcase = 8,
    kw_if = 9,
    kw_else = 10,
    kw_endif = 11,
    kw_text = 12,
    kw_endtext = 13,
    kw_wait = 14,
    kw_accept = 15,
    kw_input = 16,
    kw_store = 17,
    kw_average = 18,
    kw_count = 19,
    kw_sum = 20,
    kw_parameters = 21,
    kw_restore = 22,
    kw_private = 23,
    kw_public = 24,
    kw_clear = 25,
    kw_release = 26,
    kw_procedure = 27,
    kw_quit = 28,
    kw_cancel = 29,
    kw_return = 30,
};

// The entry of keyword k (1 to 30).
const KeywordEntry& keyword_entry(int k);

// Whether `word` names `name`: in full, or as an abbreviation of 4 or more
// characters (a shorter word must be the whole name).
bool abbreviates(std::string_view word, std::string_view name);

struct KeywordMatch {
    int index = kw_none;      // 1 to 30, kw_none when the word is no keyword
    std::string_view keyword; // the keyword in full, "" for none
};

// The first keyword in table order that `word` names.
KeywordMatch find_keyword(std::string_view word);

// The result type letter of the first function in table order named `word`
// or, for words of 4 or more characters, beginning with it; 0 for none.
char function_type(std::string_view word);
