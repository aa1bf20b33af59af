// The check mode's JSON form. Every value is written by nlohmann-json; the
// document around the findings is put together here so that the findings
// can be written while the run goes on.
#include "blocker/json_report.h"

#include <nlohmann/json.hpp>

namespace {

// A finding as an object, its members in the documented order.
nlohmann::ordered_json finding_object(const FileFindings& file, const Finding& finding) {
    nlohmann::ordered_json object;
    object["file"] = std::string(file.path);
    object["line"] = finding.line;
    object["column"] = finding.column;
    object["endLine"] = finding.end_line > 0 ? finding.end_line : finding.line;
    object["severity"] = severity_name(finding.severity);
    object["code"] = finding.code;
    object["message"] = finding_text(finding);
    if (finding.about.empty())
        object["about"] = nullptr;
    else
        object["about"] = {{"kind", finding.about}, {"line", finding.about_line}};
    object["dialect"] = file.dialect;
    return object;
}

} // namespace

// The version and the opening of the findings.
std::string json_report_start() {
    return "{\"version\": 1, \"findings\": [";
}

// Each finding on a line of its own.
std::string json_report_findings(const FileFindings& file) {
    std::string text;
    for (const Finding& finding : file.findings) {
        if (!text.empty())
            text += list_separator(true);
        text += finding_object(file, finding)
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return text;
}

// The closing of the findings and the count.
std::string json_report_end(bool any_findings, long long files) {
    return std::string(list_end(any_findings)) + "], \"files\": " + nlohmann::json(files).dump() +
           "}\n";
}
