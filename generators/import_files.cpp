// Reading the files of a rebuild through the console's files, whatever the
// case of their names.
#include "generators/import_files.h"

#include <cctype>

#include "dbf/dbf_fields.h"

namespace {

// Closes a file that a failure left open; 0 is no file.
void close_if_open(Console& console, int file) {
    if (file != 0 && console.files.by_number.count(file) != 0)
        close_file(console, file);
}

// The bytes of a data file's header: the first records of 128 bytes, as
// many as its descriptors can fill; "" when it cannot be read.
std::string data_file_header(Console& console, const std::string& name) {
    constexpr int header_records = 33; // 4,224 bytes: 128 dBASE III descriptors
    std::string bytes;
    int file = 0;
    try {
        file = open_record_file(console, name, 128, true);
        for (int record = 1; record <= header_records; ++record) {
            const std::string block = read_record(console, file, record);
            bytes += block;
            if (block.find('\r') != std::string::npos)
                break;
        }
        close_file(console, file);
    } catch (const RunError&) {
        close_if_open(console, file);
        return "";
    }
    return bytes;
}

} // namespace

// Lines up to the end of the file, ended by CR LF as panelix writes them or
// by LF in a file without CR, as Unix editors write them; a failure gives
// none and closes it.
std::optional<std::vector<std::string>> read_text_lines(Console& console, const std::string& name) {
    std::vector<std::string> lines;
    int file = 0;
    try {
        file = open_input(console, name);
        while (!at_end(console, file))
            lines.push_back(read_line(console, file, std::string::npos, LineEnds::as_in_file));
        close_file(console, file);
    } catch (const RunError&) {
        close_if_open(console, file);
        return std::nullopt;
    }
    return lines;
}

// The file, the command file beside a format file, the data file's widths.
std::optional<ImportInput> import_input(Console& console, const std::string& stem,
                                        const std::string& extension) {
    std::optional<std::vector<std::string>> lines = read_text_lines(console, stem + extension);
    if (!lines)
        return std::nullopt;
    ImportInput input;
    input.lines = std::move(*lines);
    input.program_read = extension == ".PRG";
    if (!input.program_read) {
        if (std::optional<std::vector<std::string>> program =
                read_text_lines(console, stem + ".PRG")) {
            input.program_lines = std::move(*program);
            input.program_read = true;
        }
    }
    for (const DbfField& field : dbf_fields_of(data_file_header(console, stem + ".DBF"))) {
        std::string name = field.name;
        for (char& ch : name)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        input.data_file_widths[name] = field.width;
    }
    return input;
}
