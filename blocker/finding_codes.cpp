// The table of finding codes.
#include "blocker/finding_codes.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<FindingCode, 15> codes{{
    {finding_code::closer_mismatch, "closer-mismatch", Severity::error,
     "A closing keyword does not close the innermost open block.",
     "Close the inner block first, or use the closer of the block that is open; a wrong closer "
     "closes nothing, so the block stays open."},
    {finding_code::block_left_open, "block-left-open", Severity::error,
     "A block is still open where its routine or the file ends.",
     "Add the block's closing keyword (ENDIF, ENDDO, NEXT, ENDCASE ...) before the routine "
     "ends."},
    {finding_code::nothing_open, "nothing-open", Severity::error,
     "A closing or middle keyword stands where no block is open.",
     "Remove the stray keyword, or open the block it belongs to."},
    {finding_code::middle_mismatch, "middle-mismatch", Severity::error,
     "A middle keyword (ELSE, CASE, OTHERWISE, RECOVER ...) is not of the innermost block.",
     "Move it into its own block, or close the inner block before it."},
    {finding_code::outside_loop, "outside-loop", Severity::error,
     "EXIT or LOOP stands outside every loop it could leave or repeat.",
     "Put it inside a DO WHILE, FOR, SCAN or (for EXIT) SWITCH or TRY, or use RETURN."},
    {finding_code::do_without_action, "do-without-action", Severity::error,
     "A DO has nothing after it.", "Write DO WHILE, DO CASE or DO with a procedure's name."},
    {finding_code::after_otherwise, "after-otherwise", Severity::error,
     "A CASE or OTHERWISE follows the OTHERWISE of its block.",
     "OTHERWISE must be the last branch: move it after every CASE, and keep one."},
    {finding_code::before_first_case, "before-first-case", Severity::error,
     "A statement stands between DO CASE and its first CASE.",
     "Move the statement before the DO CASE or into a CASE."},
    {finding_code::after_else, "after-else", Severity::error,
     "A second ELSE, or an ELSEIF after the ELSE, in one IF.",
     "ELSE must be the last branch of its IF: keep one, after every ELSEIF."},
    {finding_code::line_cut, "line-cut", Severity::warning,
     "A physical line or a continued statement is longer than 1 MiB; its end was not read.",
     "Such a line is not a program's line: check that the file is the program meant."},
    {finding_code::other_dialect, "other-dialect", Severity::warning,
     "A construct of another dialect was met under the dialect chosen; it is checked as a plain "
     "statement.",
     "Choose the program's dialect with --dialect, or let bw choose it (--dialect=auto)."},
    {finding_code::dead_code, "dead-code", Severity::warning,
     "A statement follows a RETURN in the same block and is never run.",
     "Remove the statement, or the RETURN before it."},
    {finding_code::empty_case, "empty-case", Severity::warning,
     "A CASE has no statements and only OTHERWISE follows it.",
     "Give the CASE its statements, or remove it."},
    {finding_code::directive_mismatch, "directive-mismatch", Severity::error,
     "An #else or #endif without its #if, or an #if never closed by #endif.",
     "Pair every #if, #ifdef and #ifndef with an #endif."},
    {finding_code::sequence_order, "sequence-order", Severity::error,
     "A second RECOVER or ALWAYS, or a RECOVER after the ALWAYS, in one BEGIN SEQUENCE.",
     "A sequence has at most one RECOVER, then at most one ALWAYS: keep one of each, in that "
     "order."},
}};

static_assert(std::is_sorted(codes.begin(), codes.end(),
                             [](const FindingCode& a, const FindingCode& b) {
                                 return a.code < b.code;
                             }));

} // namespace

// The whole table.
std::span<const FindingCode> finding_codes() {
    return codes;
}

// A binary search of the table.
const FindingCode* find_finding_code(std::string_view code) {
    auto found = std::lower_bound(
        codes.begin(), codes.end(), code,
        [](const FindingCode& entry, std::string_view wanted) { return entry.code < wanted; });
    return found != codes.end() && found->code == code ? &*found : nullptr;
}
