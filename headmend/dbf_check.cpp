// The diagnosis of a data file: the header and descriptors are judged from
// the bytes at the start of the file, the records by one reading of the
// rest, the memo file by its own header.
#include "headmend/dbf_check.h"

#include "console/files.h"
#include "console/terminal.h"
#include "dbf/dbf_layout.h"
#include "dbf/record_fields.h"
#include "headmend/data_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Bytes read at a time while the records are scanned.
constexpr off_t chunk_size = 1 << 20;
// The longest run of filling at the end of a file that is looked at.
constexpr off_t longest_filling = 1 << 20;
// Descriptor findings shown before the rest are summed up in one line.
constexpr int shown_field_findings = 5;
// The header of a memo file.
constexpr std::size_t memo_header_size = 512;

CheckFinding error(const std::string& code, const std::string& message) {
    return {Severity::error, code, message};
}

CheckFinding warning(const std::string& code, const std::string& message) {
    return {Severity::warning, code, message};
}

std::string hex_byte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value & 0xFFu);
    return text;
}

std::string number(long long value) {
    return std::to_string(value);
}

// "1 byte", "2 bytes".
std::string counted(long long value, const std::string& one, const std::string& many) {
    return number(value) + " " + (value == 1 ? one : many);
}

// The types a version allows; an unknown version is given the benefit of
// every type of the family.
const char* types_of(const DbfHeader& header) {
    if (header.dbase7) {
        return "CNFDLM@I+OBG";
    }
    if (is_visual_foxpro(header) || dbf_version(header.version) == nullptr) {
        return "CNFDLMIBYTGVQWP0";
    }
    if (header.version == 0xF5) {
        return "CNFDLMGP";
    }
    return "CNFDLM";
}

// How a field is named in a message: its number and its name when it has one.
std::string field_label(std::size_t index, const DbfDescriptor& field) {
    std::string name = field_name(field);
    const bool printable = std::all_of(name.begin(), name.end(), [](char ch) {
        return ch > ' ' && static_cast<unsigned char>(ch) < 127;
    });
    return "field " + number(static_cast<long long>(index + 1)) +
           (printable && !name.empty() ? " " + name : "");
}

// Whether a name area holds a name: ASCII letters, digits and _, then NUL bytes.
bool name_is_valid(const DbfDescriptor& field) {
    const std::string& area = field.name_area;
    const std::size_t end = area.find('\0');
    if (end == 0 || end == std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i < end; ++i) {
        const char ch = area[i];
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
              ch == '_')) {
            return false;
        }
    }
    return area.find_first_not_of('\0', end) == std::string::npos;
}

// What is wrong with one descriptor's length and decimals, "" when nothing.
std::string length_fault(const DbfHeader& header, const DbfDescriptor& field) {
    const int length = field.length;
    const int decimals = field.decimals;
    const bool visual_foxpro = is_visual_foxpro(header);
    const auto fixed = [&](int wanted, int most_decimals) -> std::string {
        if (length != wanted) {
            return "length " + number(length) + " is not the " + number(wanted) + " of type " +
                   field.type;
        }
        if (decimals > most_decimals) {
            return number(decimals) + " decimals are not valid for type " + field.type;
        }
        return "";
    };
    switch (field.type) {
    case 'C':
        return stored_field_length(field) == 0 ? "length 0 is not valid for type C" : "";
    case 'N':
    case 'F':
        if (length < 1 || length > 20) {
            return "length " + number(length) + " is not valid for type " + field.type;
        }
        if (decimals != 0 && decimals > length - 2) {
            return number(decimals) + " decimals are not valid for length " + number(length);
        }
        return "";
    case 'D':
        return fixed(8, 0);
    case 'L':
        return fixed(1, 0);
    case 'M':
    case 'G':
    case 'P':
        if (dbf_version(header.version) == nullptr && length == 4) {
            return fixed(4, 0);
        }
        return fixed(visual_foxpro ? 4 : 10, 0);
    case 'I':
    case 'W':
        return fixed(4, 0);
    case 'B':
        return header.dbase7 ? fixed(10, 0) : fixed(8, 18);
    case '@':
    case 'O':
        return fixed(8, 0);
    case '+':
        return fixed(4, 0);
    case 'Y':
        return fixed(8, 4);
    case 'T':
        return fixed(8, 0);
    case 'V':
    case 'Q':
        return length < 1 || length > 254
                   ? "length " + number(length) + " is not valid for type " + field.type
                   : "";
    case '0':
        return length < 1 ? "length 0 is not valid for the null flags" : "";
    default:
        return "";
    }
}

// What is wrong with one descriptor, "" when nothing. `offset` is where the
// field lies in the record.
std::string descriptor_fault(const DbfHeader& header, const DbfDescriptor& field, int offset) {
    if (!name_is_valid(field)) {
        return "the name is not ASCII letters, digits and _ padded with NUL";
    }
    const DbfVersion* version = dbf_version(header.version);
    if (field.type == '\0' || std::strchr(types_of(header), field.type) == nullptr) {
        return "type " + hex_byte(static_cast<unsigned char>(field.type)) + " is not a type of " +
               (version != nullptr ? version->name : "the dBASE III data file");
    }
    if (const std::string fault = length_fault(header, field); !fault.empty()) {
        return fault;
    }
    if (version != nullptr && !version->visual_foxpro && version->memo == MemoKind::none &&
        (header.version == 0x03 || header.version == 0x04) && field.type == 'M') {
        return "a memo field, but version " + hex_byte(header.version) + " names no memo file";
    }
    if (!is_visual_foxpro(header)) {
        return "";
    }
    const std::uint8_t known =
        vfp_field_system | vfp_field_nullable | vfp_field_binary | vfp_field_autoincrement;
    if ((field.flags & ~known) != 0) {
        return "field flags " + hex_byte(field.flags) + " are not those of Visual FoxPro";
    }
    if ((field.flags & vfp_field_autoincrement) != 0 && field.type != 'I') {
        return std::string("autoincrement on a field of type ") + field.type;
    }
    std::string name = field_name(field);
    std::transform(name.begin(), name.end(), name.begin(), [](char ch) {
        return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
    });
    if ((field.type == '0') != (name == "_NULLFLAGS")) {
        return "only the system field _NullFlags is of type 0";
    }
    if (field.displacement != static_cast<std::uint32_t>(offset)) {
        return "offset " + number(field.displacement) +
               " in the record, the fields before it end at " + number(offset);
    }
    return "";
}

// The null flags that Visual FoxPro needs: one bit per nullable field and
// per field of variable length.
std::vector<CheckFinding> null_flag_findings(const DbfHeader& header) {
    int bits = 0;
    const DbfDescriptor* flags_field = nullptr;
    for (const DbfDescriptor& field : header.fields) {
        if (field.type == '0') {
            flags_field = &field;
            continue;
        }
        bits += (field.flags & vfp_field_nullable) != 0 ? 1 : 0;
        bits += field.type == 'V' || field.type == 'Q' ? 1 : 0;
    }
    if (bits > 0 && flags_field == nullptr) {
        return {error("field", "the system field _NullFlags is missing: " +
                                   counted(bits, "field needs", "fields need") + " a null flag")};
    }
    if (flags_field != nullptr && flags_field->length * 8 < bits) {
        return {error("field", "_NullFlags holds " + counted(flags_field->length, "byte", "bytes") +
                                   ", the " + number(bits) + " null flags need " +
                                   number((bits + 7) / 8))};
    }
    return {};
}

// The whole records of a span as a count of whole records.
std::string whole_records(std::int64_t count) {
    return counted(count, "whole record", "whole records");
}

// Reads the memo file's header and judges its block size.
std::vector<CheckFinding> memo_findings(const std::string& path, const DbfHeader& header) {
    const std::string memo = memo_file_name(path, header);
    if (memo.empty()) {
        return {};
    }
    const std::string shown =
        memo.substr(memo.rfind('/') == std::string::npos ? 0 : memo.rfind('/') + 1);
    const DbfVersion* version = dbf_version(header.version);
    DataFile file;
    try {
        file = open_data_file(memo, false);
    } catch (const DataFileError& failure) {
        return {error("memo-file", "the memo file " + shown + " that version " +
                                       hex_byte(header.version) + " (" + version->name +
                                       ") names cannot be read: " + failure_cause(failure))};
    }
    if (file.size < static_cast<off_t>(memo_header_size)) {
        return {error("memo-file", "the memo file " + shown + " holds " +
                                       counted(file.size, "byte", "bytes") +
                                       ", fewer than the 512 of its header")};
    }
    const std::string start = read_bytes(file, 0, memo_header_size);
    const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(start[at]); };
    std::uint32_t block_size = 512;
    std::uint32_t next_block = 0;
    if (version->memo == MemoKind::fpt) {
        next_block =
            static_cast<std::uint32_t>(byte(0)) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        block_size = static_cast<std::uint32_t>(byte(6)) << 8 | byte(7);
    } else {
        next_block = get_le32(start, 0);
        if (header.version != 0x83) {
            block_size = get_le16(start, 20);
        }
    }
    if (block_size == 0) {
        return {error("memo-file", "the memo file " + shown + " has block size 0")};
    }
    const auto blocks_used = static_cast<std::uint64_t>(next_block) * block_size;
    const auto size = static_cast<std::uint64_t>(file.size);
    if (next_block == 0 || blocks_used + block_size < size) {
        return {error("memo-file", "the memo file " + shown +
                                       " is not plausible: next free block " + number(next_block) +
                                       " of " + number(block_size) + " bytes, but it holds " +
                                       number(file.size) + " bytes")};
    }
    return {};
}

} // namespace

std::string header_bytes_of(const DataFile& file) {
    const off_t wanted = 65535 + static_cast<off_t>(vfp_backlink_size) + 1;
    return read_bytes(file, 0, static_cast<std::size_t>(std::min(file.size, wanted)));
}

std::vector<CheckFinding> structure_findings(const DbfHeader& header) {
    std::vector<CheckFinding> findings;
    if (dbf_version(header.version) == nullptr) {
        findings.push_back(error("version", "version byte " + hex_byte(header.version) +
                                                " is not one of the dBASE family"));
    }
    if (!header.terminator) {
        findings.push_back(error("descriptors", "no terminator 13 ends the field descriptors"));
        return findings;
    }
    if (header.fields.empty()) {
        findings.push_back(error("descriptors", "the header holds no field descriptors"));
        return findings;
    }
    int offset = 1;
    int faults = 0;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        const DbfDescriptor& field = header.fields[k];
        const std::string fault = descriptor_fault(header, field, offset);
        offset += stored_field_length(field);
        if (fault.empty()) {
            continue;
        }
        if (++faults <= shown_field_findings) {
            findings.push_back(error("field", field_label(k, field) + " (offset " +
                                                  number(static_cast<long long>(field.offset)) +
                                                  "): " + fault));
        }
    }
    if (faults > shown_field_findings) {
        findings.push_back(error("field", "and " + number(faults - shown_field_findings) +
                                              " more damaged descriptors"));
    }
    // What the fields together must be is judged only when each is sound.
    if (faults > 0) {
        return findings;
    }
    if (is_visual_foxpro(header)) {
        for (CheckFinding& finding : null_flag_findings(header)) {
            findings.push_back(finding);
        }
    }
    if (offset != header.record_length) {
        findings.push_back(error("record-length", "record length " + number(header.record_length) +
                                                      " in the header, the fields take " +
                                                      number(offset)));
    }
    return findings;
}

bool date_is_valid(const DbfHeader& header) {
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (header.month < 1 || header.month > 12 || header.day < 1) {
        return false;
    }
    return header.day <= days[header.month - 1];
}

bool header_padding_is_valid(const std::string& header_bytes, const DbfHeader& header) {
    if (!header.terminator || header.header_length > header_bytes.size()) {
        return false;
    }
    const std::size_t from = *header.terminator + 1;
    const std::string padding = header_bytes.substr(
        from, header.header_length - std::min<std::size_t>(from, header.header_length));
    const std::size_t name_end = padding.find('\0');
    const std::string name = padding.substr(0, name_end);
    const bool name_ok = std::all_of(name.begin(), name.end(), [](char ch) {
        return static_cast<unsigned char>(ch) >= ' ' && static_cast<unsigned char>(ch) != 127;
    });
    return name_ok && (name_end == std::string::npos ||
                       padding.find_first_not_of('\0', name_end) == std::string::npos);
}

RecordSpan record_span(const DataFile& file, off_t header_length, int record_length,
                       std::int64_t record_count) {
    RecordSpan span;
    const auto length = static_cast<off_t>(record_length);
    // Where the filling at the end of the file begins.
    const off_t tail_from = std::max<off_t>(header_length, file.size - longest_filling);
    const std::string tail = read_bytes(
        file, tail_from, static_cast<std::size_t>(std::max<off_t>(0, file.size - tail_from)));
    const std::size_t last_other = tail.find_last_not_of(std::string("\0\x1a", 2));
    const off_t filling_start = last_other == std::string::npos
                                    ? (tail_from == header_length ? header_length : file.size)
                                    : tail_from + static_cast<off_t>(last_other) + 1;

    std::int64_t index = 0;
    bool ended = false;
    const off_t per_chunk = std::max<off_t>(1, chunk_size / length) * length;
    std::string bytes;
    for (off_t chunk = header_length; !ended && chunk + length <= file.size; chunk += per_chunk) {
        throw_if_end_requested();
        const off_t chunk_end = std::min(file.size, chunk + per_chunk);
        read_into(file, chunk, static_cast<std::size_t>(chunk_end - chunk), bytes);
        for (off_t at = 0; chunk + at + length <= file.size && at < chunk_end - chunk;
             at += length) {
            const off_t record = chunk + at;
            const char flag = bytes[static_cast<std::size_t>(at)];
            const bool valid = flag == ' ' || flag == '*';
            if (flag == static_cast<char>(end_of_file_mark) && record >= filling_start) {
                ended = true;
                break;
            }
            if (index >= record_count && !valid) {
                ended = true;
                break;
            }
            if (!valid) {
                ++span.bad_flags;
                if (span.first_bad == 0) {
                    span.first_bad = index + 1;
                }
            }
            ++index;
        }
    }
    span.flagged = index;
    span.end = header_length + index * length;
    if (span.end < file.size) {
        span.mark_after = read_bytes(file, span.end, 1)[0] == static_cast<char>(end_of_file_mark);
    }
    if (span.mark_after) {
        span.after_mark = file.size - span.end - 1;
        span.only_padding_after = span.end + 1 >= filling_start;
    }
    return span;
}

std::string memo_file_name(const std::string& path, const DbfHeader& header) {
    const DbfVersion* version = dbf_version(header.version);
    if (version == nullptr) {
        return "";
    }
    bool named = version->memo != MemoKind::none;
    if (version->visual_foxpro) {
        named = (header.table_flags & vfp_table_has_memo) != 0 ||
                std::any_of(header.fields.begin(), header.fields.end(), [](const DbfDescriptor& f) {
                    return f.type == 'M' || f.type == 'G' || f.type == 'P' || f.type == 'W';
                });
    }
    if (!named) {
        return "";
    }
    return find_file(name_stem(path) + (version->memo == MemoKind::fpt ? ".FPT" : ".DBT"));
}

bool is_dbase2_header(const std::string& header_bytes) {
    const auto byte = [&](std::size_t at) {
        return at < header_bytes.size() ? static_cast<std::uint8_t>(header_bytes[at]) : 0;
    };
    if (byte(0) != dbase2_format) {
        return false;
    }
    const unsigned record_length = byte(6) | (static_cast<unsigned>(byte(7)) << 8);
    unsigned lengths = 1; // the deletion flag
    for (std::size_t k = 0; k <= dbase2_max_descriptors; ++k) {
        const std::size_t at = dbase2_descriptors_offset + k * dbase2_descriptor_size;
        if (byte(at) == descriptor_terminator) {
            return k > 0 && lengths == record_length;
        }
        if (k == dbase2_max_descriptors || at + dbase2_descriptor_size > header_bytes.size()) {
            return false;
        }
        bool ended = false;
        for (std::size_t i = 0; i <= field_name_size; ++i) {
            const std::uint8_t ch = byte(at + i);
            const bool name_character =
                (ch >= 'A' && ch <= 'Z') || (i > 0 && ((ch >= '0' && ch <= '9') || ch == '_'));
            if (ch == 0 && i > 0) {
                ended = true;
            } else if (ended || !name_character) {
                return false;
            }
        }
        const char type = static_cast<char>(byte(at + 11));
        if ((type != 'C' && type != 'N' && type != 'L') || byte(at + 12) == 0) {
            return false;
        }
        lengths += byte(at + 12);
    }
    return false;
}

std::vector<CheckFinding> check_data_file(const DataFile& file) {
    std::vector<CheckFinding> findings;
    if (file.size < static_cast<off_t>(dbf_table_header_size)) {
        findings.push_back(error("size", "the file holds " + counted(file.size, "byte", "bytes") +
                                             ", fewer than the 32 of a table header"));
        return findings;
    }
    const std::string bytes = header_bytes_of(file);
    const DbfHeader header = parse_dbf_header(bytes);
    findings = structure_findings(header);
    if (!findings.empty() && is_dbase2_header(bytes)) {
        return {error("version", "version byte 0x02 with 16-byte descriptors: a dBASE II data "
                                 "file, which headmend does not check")};
    }
    if (!date_is_valid(header)) {
        findings.push_back(error("date", "the last-update date is no date: month " +
                                             number(header.month) + ", day " + number(header.day)));
    }
    const off_t header_length = header.header_length;
    bool header_usable =
        header_length >= static_cast<off_t>(dbf_table_header_size) && header_length <= file.size;
    if (header.terminator) {
        const std::size_t shortest = descriptor_end(header);
        if (header_length > file.size) {
            findings.push_back(error("header-length", "header length " + number(header_length) +
                                                          " lies past the end of the file (" +
                                                          counted(file.size, "byte", "bytes") +
                                                          ")"));
        } else if (static_cast<std::size_t>(header_length) < shortest) {
            findings.push_back(error(
                "header-length", "header length " + number(header_length) +
                                     " is shorter than the descriptors and their terminator" +
                                     (is_visual_foxpro(header) ? " and the backlink" : "") + " (" +
                                     number(static_cast<long long>(shortest)) + " bytes)"));
            header_usable = false;
        } else if (!header_padding_is_valid(bytes, header)) {
            const bool backlink = is_visual_foxpro(header);
            findings.push_back(error(
                backlink ? "backlink" : "header-length",
                backlink
                    ? "the backlink after the terminator (offsets " +
                          number(static_cast<long long>(*header.terminator + 1)) + " to " +
                          number(header_length - 1) + ") is not a file name padded with NUL"
                    : "header length " + number(header_length) +
                          ": the bytes after the terminator at offset " +
                          number(static_cast<long long>(*header.terminator)) + " are not padding"));
        }
    }
    if (header_usable && header.record_length > 0) {
        const RecordSpan span =
            record_span(file, header_length, header.record_length, header.record_count);
        if (span.flagged != static_cast<std::int64_t>(header.record_count)) {
            findings.push_back(error("record-count", "record count " + number(header.record_count) +
                                                         " in the header, the file holds " +
                                                         whole_records(span.flagged)));
        }
        if (span.bad_flags > 0) {
            const off_t first = header_length + (span.first_bad - 1) * header.record_length;
            findings.push_back(
                error("deletion-flag",
                      (span.bad_flags == 1 ? "record " + number(span.first_bad)
                                           : counted(span.bad_flags, "record", "records") +
                                                 ", the first record " + number(span.first_bad)) +
                          " (offset " + number(first) + "): the deletion flag " +
                          hex_byte(static_cast<unsigned char>(read_bytes(file, first, 1)[0])) +
                          " is neither a blank nor *"));
        }
        if (!span.mark_after) {
            if (span.end < file.size) {
                findings.push_back(
                    warning("left-over", counted(file.size - span.end, "byte", "bytes") +
                                             " left over after the last whole record"));
            }
            if (file.size == span.end ||
                read_bytes(file, file.size - 1, 1)[0] != static_cast<char>(end_of_file_mark)) {
                findings.push_back(
                    warning("end-of-file", "no end-of-file mark 26 after the last record"));
            }
        } else if (span.after_mark > 0) {
            const off_t phantom = (file.size - header_length) / header.record_length - span.flagged;
            findings.push_back(warning(
                span.only_padding_after ? "padding" : "left-over",
                counted(span.after_mark, "byte", "bytes") +
                    (span.only_padding_after ? " of padding" : "") + " after the end-of-file mark" +
                    (phantom > 0 ? ": readers that count records from the size see " +
                                       number(phantom) + " more"
                                 : "")));
        }
    }
    if (!header.terminator) {
        return findings;
    }
    for (CheckFinding& finding : memo_findings(file.path, header)) {
        findings.push_back(finding);
    }
    return findings;
}

std::optional<DbfHeader> sound_header_of(const DataFile& file) {
    DbfHeader header = parse_dbf_header(header_bytes_of(file));
    if (dbf_version(header.version) == nullptr || !header.terminator || header.fields.empty() ||
        header.header_length < descriptor_end(header) || header.record_length < 2) {
        return std::nullopt;
    }
    return header;
}

std::string structure_difference(const DbfHeader& damaged, const DbfHeader& sound) {
    const auto shown = [](const DbfDescriptor& field) {
        return field_name(field) + " " + field.type + "(" + number(stored_field_length(field)) +
               (field.type == 'N' || field.type == 'F' ? "," + number(field.decimals) : "") + ")";
    };
    if (damaged.fields.size() != sound.fields.size()) {
        return counted(static_cast<long long>(damaged.fields.size()), "field", "fields") +
               " against " + number(static_cast<long long>(sound.fields.size()));
    }
    for (std::size_t k = 0; k < damaged.fields.size(); ++k) {
        const DbfDescriptor& one = damaged.fields[k];
        const DbfDescriptor& other = sound.fields[k];
        if (field_name(one) != field_name(other) || one.type != other.type ||
            stored_field_length(one) != stored_field_length(other) ||
            one.decimals != other.decimals) {
            return "field " + number(static_cast<long long>(k + 1)) + " is " + shown(one) +
                   " against " + shown(other);
        }
    }
    return "";
}
