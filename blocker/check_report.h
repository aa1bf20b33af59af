// What the check mode reports of one file, and the words every form of its
// report uses for a finding's severity.
#pragma once

#include "blocker/finding.h"

#include <span>
#include <string_view>

// The output forms of the check mode.
enum class ReportFormat { text, json, sarif };

// Findings of one checked file, in line order: its path as printed, the
// dialect it was read in, and the findings (all of the file's, or the next
// of them).
struct FileFindings {
    std::string_view path;
    std::string_view dialect; // "dbase3", "clipper", ...
    std::span<const Finding> findings;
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

// The JSON and SARIF forms list their findings one to a line: a part of
// them is written after this separator, given whether any came before.
constexpr std::string_view list_separator(bool after_items) {
    return after_items ? ",\n" : "\n";
}

// The end of such a list, given whether it holds any item.
constexpr std::string_view list_end(bool any_items) {
    return any_items ? "\n" : "";
}
