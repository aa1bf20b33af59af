// The check mode: each file diagnosed and reported in the order given.
#include "headmend/check_mode.h"

#include "headmend/data_file.h"
#include "headmend/dbf_check.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// The findings of one file, or why it could not be read.
struct CheckedFile {
    std::string name;
    std::vector<CheckFinding> findings;
    std::string unreadable; // the reason, when the file could not be read
};

const char* severity_name(Severity severity) {
    return severity == Severity::error ? "error" : "warning";
}

// Reads and checks one file.
CheckedFile check_named_file(const std::string& name) {
    CheckedFile checked{name, {}, ""};
    try {
        const DataFile file = open_data_file(name, false);
        checked.findings = check_data_file(file);
    } catch (const DataFileError& failure) {
        checked.unreadable = failure_cause(failure);
    }
    return checked;
}

// One line per finding; a file that cannot be read is told on standard error.
void write_text(const std::vector<CheckedFile>& files) {
    for (const CheckedFile& file : files) {
        if (!file.unreadable.empty()) {
            std::fprintf(stderr, "%s: error: cannot be read: %s\n", file.name.c_str(),
                         file.unreadable.c_str());
            continue;
        }
        for (const CheckFinding& finding : file.findings) {
            std::printf("%s: %s: %s\n", file.name.c_str(), severity_name(finding.severity),
                        finding.message.c_str());
        }
    }
}

// One JSON document: {"version": 1, "files": N, "findings": [...]}; a file
// that cannot be read is a finding of code "unreadable".
void write_json(const std::vector<CheckedFile>& files) {
    nlohmann::ordered_json findings = nlohmann::ordered_json::array();
    for (const CheckedFile& file : files) {
        if (!file.unreadable.empty()) {
            findings.push_back({{"file", file.name},
                                {"severity", "error"},
                                {"code", "unreadable"},
                                {"message", "cannot be read: " + file.unreadable}});
        }
        for (const CheckFinding& finding : file.findings) {
            findings.push_back({{"file", file.name},
                                {"severity", severity_name(finding.severity)},
                                {"code", finding.code},
                                {"message", finding.message}});
        }
    }
    const nlohmann::ordered_json document = {
        {"version", 1}, {"files", files.size()}, {"findings", findings}};
    const std::string text =
        document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace

int run_check(const std::vector<std::string>& words) {
    bool json = false;
    std::vector<std::string> names;
    bool options_end = false;
    for (const std::string& word : words) {
        if (!options_end && word == "--") {
            options_end = true;
        } else if (!options_end && (word == "--format=json" || word == "--format=text")) {
            json = word == "--format=json";
        } else if (!options_end && word.rfind("-", 0) == 0 && word != "-") {
            std::fprintf(stderr, "headmend: unknown option '%s'\n", word.c_str());
            return 1;
        } else {
            names.push_back(word);
        }
    }
    if (names.empty()) {
        std::fputs("usage: headmend --check [--format=text|json] FILE...\n", stderr);
        return 1;
    }
    std::vector<CheckedFile> files;
    bool unreadable = false;
    bool errors = false;
    for (const std::string& name : names) {
        files.push_back(check_named_file(name));
        unreadable = unreadable || !files.back().unreadable.empty();
        for (const CheckFinding& finding : files.back().findings) {
            errors = errors || finding.severity == Severity::error;
        }
    }
    if (json) {
        write_json(files);
    } else {
        write_text(files);
    }
    if (std::fflush(stdout) != 0) {
        return 1;
    }
    return unreadable ? 1 : errors ? 2 : 0;
}
