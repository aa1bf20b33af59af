// The data file writers: the bytes come from the DBF layouts and go to disk
// as the one record of a record file, so that the file ends with them.
#include "generators/data_file.h"

#include <string>
#include <vector>

#include "dbf/dbf_layout.h"
#include "screens/dialogs.h"

namespace {

// Places of the data file writers reported by the error trap.
constexpr int location_data_existence_test = 240;
constexpr int location_data_create = 241;
constexpr int location_data_write = 242;
constexpr int location_data_close = 243;

// The name and width of every field, in field order.
std::vector<DbfField> data_fields(const PanelixState& state) {
    std::vector<DbfField> fields;
    for (const FieldEntry& field : state.generator.field_table)
        fields.push_back({field.name, field.width});
    return fields;
}

// Asks before replacing an existing file; the new file, written under a
// temporary name, takes the place of the old one (found whatever the case
// of its name) when it is complete.
void write_data_file(Console& console, PanelixState& state, const std::string& bytes) {
    const std::string data_name = state.menu_name + ".DBF";
    console.error_location = location_data_existence_test;
    if (file_exists(console, data_name) && !ask_replace_data_file(console, text_colours(state)))
        return;
    console.error_location = location_data_create;
    const int file = open_new_record_file(console, data_name, static_cast<int>(bytes.size()));
    console.error_location = location_data_write;
    write_record(console, file, 1, bytes);
    console.error_location = location_data_close;
    close_file(console, file);
}

} // namespace

// dBASE II: 1024 bytes, the first 32 fields described.
void write_dbase2_file(Console& console, PanelixState& state) {
    write_data_file(console, state, dbase2_file_bytes(data_fields(state)));
}

// dBASE III: the command file goes first, whatever the answer about an old
// data file; its deletion never fails visibly.
void write_dbase3_file(Console& console, PanelixState& state) {
    try {
        delete_file(console, state.menu_name + ".PRG");
    } catch (const RunError&) {
    }
    write_data_file(console, state, dbase3_file_bytes(data_fields(state)));
}
