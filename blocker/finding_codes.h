// The codes of bw's findings, one table: each code with its name, its
// severity, a short description and a help text, for every renderer that
// names or explains a finding (SARIF needs a rule per code).
#pragma once

#include "blocker/finding.h"

#include <span>
#include <string_view>

struct FindingCode {
    std::string_view code;        // "BW001"
    std::string_view name;        // a short name in kebab case: "closer-mismatch"
    Severity severity;            // the severity of its findings
    std::string_view description; // one line
    std::string_view help;        // what to do about it
};

namespace finding_code {
inline constexpr std::string_view closer_mismatch = "BW001";
inline constexpr std::string_view block_left_open = "BW002";
inline constexpr std::string_view nothing_open = "BW003";
inline constexpr std::string_view middle_mismatch = "BW004";
inline constexpr std::string_view outside_loop = "BW005";
inline constexpr std::string_view do_without_action = "BW006";
inline constexpr std::string_view after_otherwise = "BW007";
inline constexpr std::string_view before_first_case = "BW008";
inline constexpr std::string_view after_else = "BW009";
inline constexpr std::string_view line_cut = "BW010";
inline constexpr std::string_view other_dialect = "BW011";
inline constexpr std::string_view dead_code = "BW012";
inline constexpr std::string_view empty_case = "BW013";
inline constexpr std::string_view directive_mismatch = "BW014";
inline constexpr std::string_view sequence_order = "BW015";
} // namespace finding_code

// Every code, in the order of their numbers.
std::span<const FindingCode> finding_codes();

// The entry of `code`; nullptr for a code that is not in the table.
const FindingCode* find_finding_code(std::string_view code);
