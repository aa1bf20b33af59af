// A real repair: a dBASE III file with records whose header is garbage is
// mended from an empty file of the same structure, and an independent
// reader (dbfread) then reads every record back.
#include "headmend_test_support.h"

namespace {

TEST_F(HeadmendTest, RepairedFileReadsBackWithEveryRecord) {
    const std::string sound = dbase3_file_bytes(customer_fields);
    write_file("EMPTY.DBF", sound);
    write_file("CUSTOMER.DBF", garbled_customer_file());

    const ScriptedRun run =
        run_keys(typed({"n", "5", "y", "customer", "empty", "n"}) + Keys{"x"} + typed({"S"}));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.console.script.next_key, run.console.script.keys.size());
    EXPECT_EQ(file_bytes("EMPTY.DBF"), sound);
    EXPECT_EQ(file_bytes("CUSTOMER.DBF"), customer_file());

    std::string expected = std::to_string(customer_records.size()) + "\n";
    for (const auto& record : customer_records) {
        expected += record[0] + "|" + record[1] + "|" + record[2] + "\n";
    }
    EXPECT_EQ(python_reader_output(READ_RECORDS_SCRIPT, {"CUSTOMER.DBF"}), expected);
}

} // namespace
