// The variable trace: the memory variables each procedure assigns, with the
// statement number and guessed type of every assignment, printed in name
// order when the procedure ends.
#pragma once

#include "blocker/keywords.h"
#include "blocker/output_stream.h"
#include "blocker/word_scan.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

// One assignment of a variable, with the place of its next assignment in
// the procedure's list of occurrences (no_occurrence after the last).
struct Occurrence {
    long long statement_number;
    char type;
    std::size_t next;
};

inline constexpr std::size_t no_occurrence = static_cast<std::size_t>(-1);

struct VariableNode {
    char last_type = '?';
    std::size_t first = no_occurrence; // its first and last occurrence
    std::size_t last = no_occurrence;
};

// A name as the index keeps it: names are significant to their first 10
// characters, held in two numbers, the first eight bytes and the next two,
// each filled with zero bytes and with its first byte highest. Comparing
// the numbers and then the length orders names byte by byte, a shorter name
// before a longer one that begins with it, at the cost of two integer
// comparisons where a string would need a call to compare bytes.
struct VariableName {
    std::uint64_t head = 0;
    std::uint16_t tail = 0;
    std::uint8_t length = 0;
    auto operator<=>(const VariableName&) const = default;
};

// The index takes its memory from an arena that is given back whole when
// the procedure's trace has been printed, and the occurrences of all the
// procedure's variables share one list, so that recording a variable
// allocates next to nothing.
struct VariableIndex {
    std::pmr::monotonic_buffer_resource arena;
    std::pmr::map<VariableName, VariableNode> variable_index{&arena};
    std::vector<Occurrence> occurrences;
    char current_type = '?';
};

// The type letter of an expression whose first word is `word` (none when
// `found` is false); `text` is the expression, beginning with that word.
// Harbour's forms (`harbour_forms`): a signed number is numeric, {} and
// { 1, 2 } an array "A", {|| ... } a code block "B".
char expression_type(const VariableIndex& index, std::string_view word, bool found,
                     std::string_view text, bool harbour_forms = false);

// Adds an assignment of `name` in the current statement, typed current_type.
void record_variable(VariableIndex& index, std::string_view name, long long statement_number);

// A statement whose first word is no keyword: records name = expression;
// in Clipper also name := expression and the compound assignments (+=, -=,
// *=, /=, %=, ^=, **=); in Harbour also a := b := expression, ++a, --a, a++
// and a--. In FoxPro a name written with the memory-variable prefix,
// m.name, is recorded as name, and in Visual FoxPro This.name too.
// `scan` stands at the statement's first word; statement_number is the
// statement's.
void record_assignment(VariableIndex& index, WordScan& scan, long long statement_number,
                       Dialect dialect);

// Clipper's LOCAL, STATIC, PRIVATE and PUBLIC: records each name declared
// with ":=" and a value.
void record_declarations(VariableIndex& index, WordScan& scan, long long statement_number,
                         bool harbour);

// Harbour's FOR name := start and FOR EACH name IN ...: records the loop's
// variable; `scan` stands at FOR.
void record_loop_variable(VariableIndex& index, WordScan& scan, long long statement_number);

// STORE, ACCEPT, INPUT, WAIT, COUNT, SUM and AVERAGE (keyword index
// `keyword`): records the names after TO (FoxPro: m.name as name).
void record_keyword_variables(VariableIndex& index, WordScan& scan, long long statement_number,
                              Keyword keyword, Dialect dialect);

// Prints every variable with its assignments, in name order; `lines` is
// the caller's room for the printed lines.
void print_variable_trace(const VariableIndex& index, OutputStream& listing, std::string& lines);

// Empties the index for the next routine.
void clear_variables(VariableIndex& index);
