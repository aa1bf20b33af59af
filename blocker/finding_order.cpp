// Putting a file's findings in line order.
#include "blocker/finding_order.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

// Whether `a` goes before `b`.
bool before(const PlacedText& a, const PlacedText& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// The fixed part of a finding in the temporary file; its text follows.
struct SpillRecord {
    long long line;
    long long column;
    std::size_t length;
    bool fails;
};

// Writes a finding at the file's end; false when it fails.
bool spill_finding(FindingOrder& order, const PlacedText& finding) {
    if (!order.spill) {
        order.spill.reset(std::tmpfile());
        order.read_at = 0;
        if (!order.spill)
            return false;
    }
    SpillRecord record{finding.line, finding.column, finding.text.size(), finding.fails};
    std::FILE* file = order.spill.get();
    // Writing goes on at the end; only after a read back is the end sought.
    if (order.reading && std::fseek(file, 0, SEEK_END) != 0)
        return false;
    order.reading = false;
    return std::fwrite(&record, sizeof record, 1, file) == 1 &&
           std::fwrite(finding.text.data(), 1, finding.text.size(), file) == finding.text.size();
}

// Reads the next finding back; false when it fails.
bool read_back(FindingOrder& order, PlacedText& finding) {
    std::FILE* file = order.spill.get();
    SpillRecord record{};
    if (!order.reading && std::fseek(file, order.read_at, SEEK_SET) != 0)
        return false;
    order.reading = true;
    if (std::fread(&record, sizeof record, 1, file) != 1)
        return false;
    finding.line = record.line;
    finding.column = record.column;
    finding.fails = record.fails;
    finding.text.resize(record.length);
    if (std::fread(finding.text.data(), 1, record.length, file) != record.length)
        return false;
    order.read_at += static_cast<long>(sizeof record + record.length);
    return true;
}

// The next finding in turn, without taking it; nullptr when there is none.
// Those in memory came first; the first of the file is read back once.
const PlacedText* peek_in_turn(FindingOrder& order) {
    if (order.in_turn_first < order.in_turn.size())
        return &order.in_turn[order.in_turn_first];
    if (order.have_next)
        return &order.next;
    if (order.spilled > 0) {
        if (read_back(order, order.next)) {
            order.have_next = true;
            return &order.next;
        }
        // A file that cannot be read back loses what it held.
        order.error = errno != 0 ? errno : EIO;
        order.spilled = 0;
    }
    return nullptr;
}

// Takes the finding peek_in_turn showed.
void take_in_turn(FindingOrder& order, std::vector<PlacedText>& out) {
    if (order.in_turn_first < order.in_turn.size()) {
        out.push_back(std::move(order.in_turn[order.in_turn_first++]));
        return;
    }
    out.push_back(std::move(order.next));
    order.have_next = false;
    if (--order.spilled == 0 && order.spill) {
        // The file is used up: it starts again empty.
        if (ftruncate(fileno(order.spill.get()), 0) != 0)
            order.spill.reset();
        order.read_at = 0;
        order.reading = false;
    }
}

} // namespace

// Earlier findings are few and kept sorted; the others wait in turn.
void add_in_order(FindingOrder& order, PlacedText&& finding, long long statement_line) {
    if (finding.line < statement_line) {
        auto at = std::upper_bound(order.earlier.begin(), order.earlier.end(), finding, before);
        order.earlier.insert(at, std::move(finding));
        return;
    }
    // Once one is in the file, the later ones go there too, to stay in turn.
    std::size_t kept = order.in_turn.size() - order.in_turn_first;
    if ((order.spilled > 0 || kept >= findings_in_memory) && spill_finding(order, finding)) {
        ++order.spilled;
        return;
    }
    if (order.spilled > 0 || kept >= findings_in_memory)
        order.error = errno != 0 ? errno : EIO;
    order.in_turn.push_back(std::move(finding));
}

// Merges the earlier findings with those in turn, up to `bound`; the file
// holds findings that came after those in memory.
bool take_before(FindingOrder& order, long long bound, std::vector<PlacedText>& out,
                 std::size_t count) {
    std::size_t earlier = 0;
    bool more = false;
    for (std::size_t taken = 0;; ++taken) {
        const PlacedText* turn = peek_in_turn(order);
        bool turn_ready = turn != nullptr && turn->line < bound;
        bool earlier_ready = earlier < order.earlier.size() && order.earlier[earlier].line < bound;
        if ((turn_ready || earlier_ready) && taken == count) {
            more = true;
            break;
        }
        if (earlier_ready && (!turn_ready || !before(*turn, order.earlier[earlier])))
            out.push_back(std::move(order.earlier[earlier++]));
        else if (turn_ready)
            take_in_turn(order, out);
        else
            break;
    }
    order.earlier.erase(order.earlier.begin(), order.earlier.begin() + static_cast<long>(earlier));
    // What was taken from memory goes, once it is half of what is kept.
    if (order.in_turn_first > 0 && order.in_turn_first * 2 >= order.in_turn.size()) {
        order.in_turn.erase(order.in_turn.begin(),
                            order.in_turn.begin() + static_cast<long>(order.in_turn_first));
        order.in_turn_first = 0;
    }
    return more;
}
