// The check mode's text form.
#include "blocker/text_report.h"

// One line per finding; the column is left out when it is not known.
std::string text_report(const FileFindings& file) {
    std::string lines;
    for (const Finding& finding : file.findings) {
        lines += file.path;
        lines += ':';
        lines += std::to_string(finding.line);
        if (finding.column > 0) {
            lines += ':';
            lines += std::to_string(finding.column);
        }
        lines += ": ";
        lines += severity_name(finding.severity);
        lines += ": ";
        lines += finding.message;
        lines += '\n';
    }
    return lines;
}
