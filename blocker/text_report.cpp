// The check mode's text form.
#include "blocker/text_report.h"

// One line per finding, its code at the end in brackets, as compilers name
// a warning's option there; the column is left out when it is not known.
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
        lines += finding_text(finding);
        if (!finding.code.empty()) {
            lines += " [";
            lines += finding.code;
            lines += ']';
        }
        lines += '\n';
    }
    return lines;
}
