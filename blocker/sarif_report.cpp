// The check mode's SARIF form. Every value is written by nlohmann-json; the
// log around the results is put together here so that the results can be
// written while the run goes on.
#include "blocker/sarif_report.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::ordered_json;

constexpr std::string_view sarif_schema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/sarif-schema-2.1.0.json";

// Bytes a URI keeps as they are (RFC 3986's unreserved characters and "/").
bool kept_in_uri(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~' || byte == '/';
}

// A path with every other byte percent-encoded.
std::string uri_path(std::string_view path) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string uri;
    for (unsigned char byte : path) {
        if (kept_in_uri(byte)) {
            uri += static_cast<char>(byte);
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 15];
        }
    }
    return uri;
}

// A rule: the code, its name, its description, its help and its level.
ordered_json rule_object(const FindingCode& rule) {
    return {{"id", rule.code},
            {"name", rule.name},
            {"shortDescription", {{"text", rule.description}}},
            {"help", {{"text", rule.help}}},
            {"defaultConfiguration", {{"level", severity_name(rule.severity)}}}};
}

// The tool: bw, its versions, its home and its rules.
ordered_json tool_object(std::span<const FindingCode> rules) {
    ordered_json rule_list = ordered_json::array();
    for (const FindingCode& rule : rules)
        rule_list.push_back(rule_object(rule));
    return {{"driver",
             {{"name", "bw"},
              {"version", "A1.0"},
              {"semanticVersion", KIT_VERSION},
              {"informationUri", KIT_HOME_PAGE},
              {"rules", std::move(rule_list)}}}};
}

// Where a finding is: the file under SRCROOT and its lines.
ordered_json location_object(const SarifReport& report, std::string_view path, long long line,
                             long long column, long long end_line) {
    ordered_json region = {{"startLine", line}};
    if (column > 0)
        region["startColumn"] = column;
    region["endLine"] = end_line >= line ? end_line : line;
    return {{"physicalLocation",
             {{"artifactLocation", {{"uri", relative_uri(report, path)}, {"uriBaseId", "SRCROOT"}}},
              {"region", std::move(region)}}}};
}

// A result: rule, level, message, place, and the opener it is about.
ordered_json result_object(const SarifReport& report, const FileFindings& file,
                           const Finding& finding) {
    ordered_json result = {{"ruleId", finding.code}};
    for (std::size_t index = 0; index < report.rules.size(); ++index)
        if (report.rules[index].code == finding.code)
            result["ruleIndex"] = index;
    result["level"] = severity_name(finding.severity);
    result["message"] = {{"text", finding_text(finding)}};
    result["locations"] = ordered_json::array(
        {location_object(report, file.path, finding.line, finding.column, finding.end_line)});
    // An opener other than the finding's own statement is shown beside it.
    if (finding.about_line > 0 && finding.about_line != finding.line) {
        ordered_json related = location_object(report, file.path, finding.about_line, 0, 0);
        related["id"] = 1;
        related["message"] = {{"text", finding.about + " opened here"}};
        result["relatedLocations"] = ordered_json::array({std::move(related)});
    }
    return result;
}

// Dumps a value compactly; bytes that are no UTF-8 become U+FFFD.
std::string dumped(const ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

// Relative to the root, by the paths' parts.
std::string relative_uri(const SarifReport& report, std::string_view path) {
    std::filesystem::path absolute = std::filesystem::absolute(path).lexically_normal();
    return uri_path(absolute.lexically_relative(report.root).generic_string());
}

// The log up to the first result.
std::string sarif_report_start(SarifReport& report, const std::string& root,
                               std::span<const FindingCode> rules) {
    std::filesystem::path folder = std::filesystem::absolute(root).lexically_normal();
    report.root = folder.string();
    report.rules = rules;
    std::string root_uri = uri_path(folder.generic_string());
    if (root_uri.empty() || root_uri.back() != '/')
        root_uri += '/';
    ordered_json base_ids = {{"SRCROOT", {{"uri", "file://" + root_uri}}}};
    return "{\"$schema\": " + dumped(sarif_schema) + ", \"version\": \"2.1.0\", \"runs\": [{" +
           "\"tool\": " + dumped(tool_object(rules)) +
           ", \"originalUriBaseIds\": " + dumped(base_ids) + ", \"results\": [";
}

// A result per finding, each on a line of its own.
std::string sarif_report_findings(const SarifReport& report, const FileFindings& file) {
    std::string text;
    for (const Finding& finding : file.findings) {
        if (!text.empty())
            text += list_separator(true);
        text += dumped(result_object(report, file, finding));
    }
    return text;
}

// The closing of the results, the run and the log.
std::string sarif_report_end(bool any_results) {
    return std::string(list_end(any_results)) + "]}]}\n";
}
