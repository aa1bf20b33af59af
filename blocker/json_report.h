// The check mode's JSON form, one document for the whole run:
// {"version": 1, "findings": [...], "files": N}, each finding an object
// with its file, line, column, endLine, severity, code, message, about
// (the opener's kind and line, or null) and dialect. The findings are
// written file by file as they come, so the count of files comes last;
// between parts the caller writes list_separator().
#pragma once

#include "blocker/check_report.h"

#include <string>

// The document's start.
std::string json_report_start();

// Findings of a file, one object to a line, separated by commas.
std::string json_report_findings(const FileFindings& file);

// The document's end, given whether it holds findings, with the count of
// files checked.
std::string json_report_end(bool any_findings, long long files);
