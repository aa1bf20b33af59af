// The fixed tables of the statement scanner: the statement keywords with
// their block roles in each dialect, and the dBASE functions with the type
// of their result.
#pragma once

#include <array>
#include <string>
#include <string_view>

// The language a program is written in: dBASE III (the default), Clipper 5
// as Harbour accepts it, FoxPro 2, Harbour or Visual FoxPro. Each knows its
// own block structures. `automatic` is no language: it asks for each
// program's dialect to be chosen from the constructs it uses
// (dialect_choice.h) before it is read.
enum class Dialect { dbase3, clipper, foxpro, harbour, vfp, automatic };

// How a keyword takes part in the block structure.
enum class BlockClass { statement = 0, opener = 1, middle = 2, closer = 3 };

// Keyword indices: 1 to 30 are dBASE III's, in their table order; the
// others belong to the later dialects and come after them.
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
    kw_while = 31,
    kw_for = 32,
    kw_next = 33,
    kw_endfor = 34,
    kw_begin_sequence = 35,
    kw_recover = 36,
    kw_end_sequence = 37,
    kw_end = 38,
    kw_elseif = 39,
    kw_scan = 40,
    kw_endscan = 41,
    kw_printjob = 42,
    kw_endprintjob = 43,
    kw_function = 44,
    kw_local = 45,
    kw_static = 46,
    kw_switch = 47,
    kw_endswitch = 48,
    kw_end_switch = 49,
    kw_end_for = 50,
    kw_endsequence = 51,
    kw_always = 52,
    kw_with_object = 53,
    kw_endwith = 54,
    kw_end_with = 55,
    kw_class = 56,
    kw_endclass = 57,
    kw_end_class = 58,
    kw_method = 59,
    kw_end_harbour = 60, // Harbour's END, which closes its own blocks too
    kw_define_class = 61,
    kw_enddefine = 62,
    kw_try = 63,
    kw_catch = 64,
    kw_finally = 65,
    kw_endtry = 66,
    kw_with = 67,
    kw_endproc = 68,
    kw_endfunc = 69,
    kw_lparameters = 70,
};

// Whether `keyword` opens a class: Harbour's CLASS (CREATE CLASS), Visual
// FoxPro's DEFINE CLASS.
constexpr bool opens_class(Keyword keyword) {
    return keyword == kw_class || keyword == kw_define_class;
}

// The dialects that know a keyword.
struct Dialects {
    bool dbase3 = false;
    bool clipper = false;
    bool foxpro = false;
    bool harbour = false;
    bool vfp = false;
};

struct KeywordEntry {
    std::string_view text;
    BlockClass block_class;
    // Middle keyword: the openers it continues; closer: those it closes;
    // EXIT and LOOP: the loops they leave or repeat. Unused places are kw_none.
    std::array<Keyword, 8> partners;
    Dialects dialects;
};

// The entry of keyword k.
const KeywordEntry& keyword_entry(Keyword k);

// Whether `word` names `name`: in full, or as an abbreviation of 4 or more
// characters (a shorter word must be the whole name).
bool abbreviates(std::string_view word, std::string_view name);

struct KeywordMatch {
    Keyword index = kw_none;  // kw_none when the word is no keyword
    std::string_view keyword; // the keyword in full, "" for none
};

// The first keyword of the dialect, in table order, that `word` names.
KeywordMatch find_keyword(std::string_view word, Dialect dialect = Dialect::dbase3);

// Whether `partner` is one of the partners of keyword k.
bool is_partner(Keyword k, Keyword partner);

// Whether the dialect knows keyword k.
bool dialect_knows(Keyword k, Dialect dialect);

// An opener's whole construct as a message names it: "FOR … NEXT".
std::string_view opener_construct(Keyword k);

// The result type letter of the first function in table order named `word`
// or, for words of 4 or more characters, beginning with it; 0 for none.
char function_type(std::string_view word);
