// The checker, bw's second stage: statements in (from the reader), block
// events and findings out. It is a plain function of its state and prints
// nothing; every renderer (the classic listing, the check mode, the editor
// server, the formatter) draws what it returns.
//
//     Checker checker;
//     start_checking(checker, Dialect::harbour, false);
//     StatementOutcome outcome;
//     while (read_statement(reader)) {
//         check_statement(checker, reader.statement, outcome);
//         draw(reader.statement, outcome);   // depth, mark, event, findings
//     }
//     finish_checking(checker, outcome);     // the last routine's end
//
// The variable trace of a routine that has ended stays in checker.variables
// until the next statement is checked, so that a renderer can print it.
#pragma once

#include "blocker/finding.h"
#include "blocker/statement.h"
#include "blocker/variable_trace.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The mark in front of a statement's text: three blanks, one of the block
// marks, "===" for an accepted EXIT or LOOP, "<==" for QUIT, CANCEL, RETURN.
enum class LineMark { blank, open, middle, close, loop, exit };

// An open block: its opener, the line and column it stands on and what has
// been seen in it (BlockSeen bits).
struct OpenBlock {
    Keyword keyword;
    long long line;
    long long column;
    unsigned seen = 0;
    long long case_line = 0; // the last CASE's line and column, while its body is empty
    long long case_column = 0;
};

// What a block has met so far, for the rules of its branches.
enum BlockSeen : unsigned {
    seen_case = 1,      // a CASE (DO CASE, SWITCH)
    seen_otherwise = 2, // its OTHERWISE
    seen_else = 4,      // an IF's ELSE
    seen_return = 8,    // a RETURN in the current branch
    seen_recover = 16,  // a BEGIN SEQUENCE's RECOVER
    seen_always = 32,   // its ALWAYS
};

struct BlockState {
    std::vector<OpenBlock> block_stack; // the open blocks, innermost last
    std::size_t exit_targets = 0;       // blocks on the stack that EXIT leaves
    std::size_t loop_targets = 0;       // blocks on the stack that LOOP repeats
};

enum class BlockEventKind { none, open, middle, close };

// A block event of one statement: the block it opens, continues or closes
// and, for a middle keyword or closer, the opener's keyword and line.
struct BlockEvent {
    BlockEventKind kind = BlockEventKind::none;
    Keyword keyword = kw_none;
    Keyword opener = kw_none;
    long long opener_line = 0;
};

// What checking one statement gives.
struct StatementOutcome {
    std::size_t depth = 0; // levels of margin before the statement's line
    LineMark mark = LineMark::blank;
    bool statement_error = false; // the statement breaks the block rules
    BlockEvent event;
    // The findings, in the order found: those of a routine that the
    // statement ends come first.
    std::vector<Finding> findings;
    // A routine ended before the statement (PROCEDURE, FUNCTION and the
    // dialects' routine starts) or at the end of the input: the blocks it
    // left open, innermost first, and whether a new routine starts.
    bool routine_ended = false;
    bool starts_routine = false;
    std::vector<OpenBlock> left_open;
};

// The branches of an #if being followed: the block state at the #if and,
// once the first compiled branch has ended, the state it ended in.
struct BranchFrame {
    BlockState at_if;
    BlockState first_result;
    bool has_result = false;
    bool first_dead = false; // the #if 0 branch, never compiled, comes first
    long long line = 0;      // the #if's line and column
    long long column = 0;
};

struct Checker {
    Dialect dialect = Dialect::dbase3;
    bool trace_variables = true; // record the variables each routine assigns
    BlockState blocks;
    VariableIndex variables;           // the current routine's, or the one just ended
    bool variables_ended = false;      // `variables` belongs to a routine that has ended
    std::vector<BranchFrame> branches; // the #if groups open, innermost last
    std::size_t deep_branches = 0;     // #if groups nested too deep to follow
    bool routine_closed = false;       // Visual FoxPro: an ENDPROC or ENDFUNC ended the routine
    bool in_method = false;            // Visual FoxPro: inside a method of a class
    long long error_count = 0;         // findings of severity error so far
    long long warning_count = 0;       // findings of severity warning so far
};

// The blocks that a Visual FoxPro method's start or end keeps: those up to
// the innermost DEFINE CLASS; 0 outside a class and in the other dialects.
std::size_t class_blocks(const Checker& checker);

// Whether a class of either kind is open around the statement just checked.
bool class_open(const BlockState& blocks);

// Whether a Harbour CLASS is open: it holds declarations only, its METHOD
// lines among them.
bool class_declaration_open(const BlockState& blocks);

// Whether the statement just checked stands among a class's declarations,
// in no routine: inside a Harbour CLASS, or inside a Visual FoxPro DEFINE
// CLASS but outside its methods.
bool among_class_declarations(const Checker& checker);

// Prepares the checker for a program of `dialect`.
void start_checking(Checker& checker, Dialect dialect, bool trace_variables);

// Checks one statement; `outcome` is overwritten (its memory kept).
void check_statement(Checker& checker, const Statement& statement, StatementOutcome& outcome);

// Ends the input: the last routine's end.
void finish_checking(Checker& checker, StatementOutcome& outcome);
