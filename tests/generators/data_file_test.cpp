// The data file writers called on their own: the command file that the
// dBASE III writer deletes may be missing or named in other letter cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "generators/data_file.h"
#include "test_support.h"
#include "worked_example_files.h"

namespace {

struct CommandFileCase {
    std::vector<std::string> files_before;
    std::vector<std::string> files_after;
};

// "3" deletes the command file whatever the case of its name, and goes on
// when there is none; the new data file is the worked example's.
TEST(DataFileWriter, Dbase3DeletesTheCommandFileOrGoesOnWithout) {
    for (const CommandFileCase& c : std::vector<CommandFileCase>{
             {{}, {"CUST.DBF"}},
             {{"CUST.PRG", "CUST.FMT"}, {"CUST.DBF", "CUST.FMT"}},
             {{"cust.prg"}, {"CUST.DBF"}},
         }) {
        const WorkingFolder working("data-file");
        for (const std::string& name : c.files_before)
            write_file(name, "old");
        Console console = scripted_console({});
        PanelixState state;
        state.menu_name = "CUST";
        state.generator.field_table = {FieldEntry{4, 8, 10, "XXXXXXXXXX", "Custname", "GET"}};
        write_dbase3_file(console, state);
        EXPECT_EQ(file_names(working.folder.path), c.files_after);
        EXPECT_EQ(file_bytes("CUST.DBF"), customer_dbase3_file());
        EXPECT_TRUE(console.files.by_number.empty());
        release_console(console);
    }
}

} // namespace
