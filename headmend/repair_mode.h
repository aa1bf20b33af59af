// The repair without a screen:
//   headmend --repair DAMAGED SOUND [--records N] [--header-length H]
// finds the records' start and count from the sound file's structure (or
// takes the values given) and writes the sound file's header with them;
//   headmend --repair FILE
// mends what the file itself proves: the record count from its size, a
// missing end-of-file mark, a header length that disagrees with intact
// descriptors. Both save a backup first, write no byte at or after the first
// record except an end-of-file mark after the last one, read back what they
// wrote and report in one line.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct RepairRequest {
    std::string damaged;
    std::optional<std::string> sound; // none: the file is repaired from itself
    std::optional<long long> records;
    std::optional<long long> header_length;
};

// The request of the words after --repair; nothing, with the reason, when
// they are wrong.
std::optional<RepairRequest> parse_repair_request(const std::vector<std::string>& words,
                                                  std::string& reason);

struct RepairOutcome {
    bool repaired = false;
    std::string report;                // the one report line of a repair, or of a sound file
    std::string reason;                // why nothing was repaired
    std::vector<std::string> warnings; // what the user should know of a repair made
};

// Repairs the damaged file; the sound file is only read.
RepairOutcome repair_data_file(const RepairRequest& request);
