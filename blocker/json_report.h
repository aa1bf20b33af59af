// The check mode's JSON form, one document for the whole run:
// {"version": 1, "findings": [...], "files": N}, each finding an object
// with its file, line, column, endLine, severity, code, message, about
// (the opener's kind and line, or null) and dialect. The findings are
// written file by file as they come, so the count of files comes last.
#pragma once

#include "blocker/check_report.h"

#include <string>

struct JsonReport {
    long long files = 0;      // files reported so far
    bool any_finding = false; // a finding was written: the next needs a comma
};

// The document's start.
std::string json_report_start();

// One file's findings, counted as a file.
std::string json_report_file(JsonReport& report, const FileFindings& file);

// The document's end, with the count of files.
std::string json_report_end(const JsonReport& report);
