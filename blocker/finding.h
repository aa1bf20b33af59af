// A finding of the checker: what is wrong with a program, where it is and
// how sure bw is. The checker returns findings and prints nothing; the
// renderers (the listing, the check mode's lines, JSON and SARIF, the editor
// server) each write them in their own form.
#pragma once

#include <string>
#include <string_view>

enum class Severity { error, warning, note };

struct Finding {
    Severity severity = Severity::error;
    std::string_view code;    // a stable finding code such as "BW001" (finding_codes.h)
    std::string message;      // bw's message, as the listing shows it
    long long line = 0;       // 1-based physical line of the statement or closer
    long long column = 0;     // 1-based column of its first word or closing keyword
    long long end_line = 0;   // the statement's last physical line
    std::string about;        // the opener's kind ("DO WHILE") where there is one
    long long about_line = 0; // the opener's line, 0 when there is none
    // What the finding is about, in words: "ENDIF closing the DO WHILE
    // opened on line 24", "EXIT outside any loop".
    std::string detail;
};

// The finding's message with what it is about: "message (detail)".
inline std::string finding_text(const Finding& finding) {
    return finding.detail.empty() ? finding.message : finding.message + " (" + finding.detail + ")";
}
