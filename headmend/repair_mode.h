// The repair without a screen: headmend --repair DAMAGED SOUND [--records N]
// [--header-length H] finds the records' start and count (or takes the
// values given), saves a backup, writes the header, checks it by reading it
// back, and reports in one line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct RepairRequest {
    std::string damaged;
    std::string sound;
    std::optional<long long> records;
    std::optional<long long> header_length;
};

// The request of the words after --repair; nothing, with the reason, when
// they are wrong.
std::optional<RepairRequest> parse_repair_request(const std::vector<std::string>& words,
                                                  std::string& reason);

struct RepairOutcome {
    bool repaired = false;
    std::string report;                // the one report line of a repair
    std::string reason;                // why nothing was repaired
    std::vector<std::string> warnings; // what the user should know of a repair made
};

// Repairs the damaged file's header from the sound file's, which is only read.
RepairOutcome repair_data_file(const RepairRequest& request);
