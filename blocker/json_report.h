// The check mode's JSON form, one document for the whole run:
// {"version": 1, "findings": [...], "files": N}, each finding an object
// with its file, line, column, endLine, severity, code, message, about
// (the opener's kind and line, or null) and dialect. The findings are
// written file by file as they come, so the count of files comes last.
#pragma once

#include "blocker/check_report.h"

#include <string>

struct JsonReport {
    bool any_finding = false; // a finding was written: the next needs a comma
};

// The document's start.
std::string json_report_start();

// Findings of a file.
std::string json_report_findings(JsonReport& report, const FileFindings& file);

// The document's end, with the count of files checked.
std::string json_report_end(const JsonReport& report, long long files);
