// The check mode's SARIF 2.1.0 form, for code-scanning services: one run
// whose tool names bw and describes each finding code as a rule, and a
// result per finding with its rule, level, message and place. Artifact
// URIs are relative to a root folder (--sarif-root), given to the reader
// as the base SRCROOT. Results are written file by file as they come;
// between parts the caller writes list_separator().
#pragma once

#include "blocker/check_report.h"
#include "blocker/finding_codes.h"

#include <span>
#include <string>
#include <string_view>

struct SarifReport {
    std::string root; // the folder URIs are relative to, absolute and normal
    std::span<const FindingCode> rules;
};

// Starts the log: the tool with its rules, the root as SRCROOT, and the
// opening of the results. `root` is the folder as given (relative to the
// working folder, or absolute).
std::string sarif_report_start(SarifReport& report, const std::string& root,
                               std::span<const FindingCode> rules);

// Findings of a file as results, one to a line, separated by commas.
std::string sarif_report_findings(const SarifReport& report, const FileFindings& file);

// The end of the log, given whether it holds results.
std::string sarif_report_end(bool any_results);

// A path relative to the root as a URI reference: "/" between its parts,
// every byte other than letters, digits and "-._~" percent-encoded.
std::string relative_uri(const SarifReport& report, std::string_view path);
