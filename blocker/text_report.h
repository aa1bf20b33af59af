// The check mode's text form, as compilers print their diagnostics, which
// vim's quickfix, Emacs's compilation mode and VS Code's problem matchers
// read.
#pragma once

#include "blocker/check_report.h"

#include <string>

// One line per finding: "path:LINE:COL: severity: message (detail) [CODE]".
std::string text_report(const FileFindings& file);
