// The block matcher: the stack of open blocks of the current routine and
// the rules by which openers, middle keywords and closers meet it. Each
// rule adds what it finds to the statement's outcome and prints nothing.
#pragma once

#include "blocker/checker.h"

// Opens a block: DO WHILE, DO CASE, IF, TEXT and the dialects' own.
void open_block(BlockState& blocks, Keyword keyword, const Statement& statement,
                StatementOutcome& outcome);

// A middle keyword: EXIT, LOOP, CASE, OTHERWISE, ELSE, ELSEIF, RECOVER ...
// With `branch_order` (Clipper, Harbour) a CASE or OTHERWISE after the
// OTHERWISE and an ELSE or ELSEIF after the ELSE are refused.
void middle_block(BlockState& blocks, Keyword keyword, const Statement& statement,
                  StatementOutcome& outcome, bool branch_order);

// A closer: ENDDO, ENDCASE, ENDIF, ENDTEXT and the dialects' own.
void close_block(BlockState& blocks, Keyword keyword, const Statement& statement,
                 StatementOutcome& outcome);

// Ends the routine: every block still open above the first `keep` (a
// Visual FoxPro class around its methods) is a finding on its opener's
// line, left open before `ending` ("the end of the file").
void end_routine(BlockState& blocks, std::string_view ending, StatementOutcome& outcome,
                 std::size_t keep = 0);

// Adds a finding of `code` about the statement (and the block `opener`
// when there is one) to the outcome.
void add_finding(StatementOutcome& outcome, const Statement& statement, std::string_view code,
                 std::string_view message, std::string detail, const OpenBlock* opener = nullptr);

// Adds a finding of `code` at a line and column.
Finding& add_finding_at(StatementOutcome& outcome, std::string_view code, std::string_view message,
                        std::string detail, long long line, long long column);
