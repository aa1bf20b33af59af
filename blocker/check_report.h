// What the check mode reports of one file, and the words every form of its
// report uses for a finding's severity.
#pragma once

#include "blocker/finding.h"

#include <string>
#include <string_view>
#include <vector>

// The output forms of the check mode.
enum class ReportFormat { text, json, sarif };

// One checked file: its path as printed, the dialect it was read in, and
// its findings in line order.
struct FileFindings {
    std::string path;
    std::string_view dialect; // "dbase3", "clipper", ...
    std::vector<Finding> findings;
};

// "error", "warning" or "note": the text form's word and SARIF's level.
constexpr std::string_view severity_name(Severity severity) {
    switch (severity) {
    case Severity::error:
        return "error";
    case Severity::warning:
        return "warning";
    case Severity::note:
        return "note";
    }
    return "error";
}
