// Empty dBASE III files as independent readers (dbfread and dbf) see them.
#include "dbf/dbf_layout.h"

#include "test_support.h"

namespace {

// Fields to write, and the one description that both readers must give of them.
struct ReaderCase {
    std::vector<DbfField> fields;
    std::string described; // fields as the readers print them
};

TEST(Dbase3Readers, AcceptTheEmptyFiles) {
    std::string many_fields;
    std::vector<DbfField> many;
    for (int k = 1; k <= 128; ++k) {
        // Widths run from 2 up to 78, drop to 1 at field 78 and then rise again; the expected text
        // is built by the same rule.
        many.push_back({"field" + std::to_string(k), k % 78 + 1});
        many_fields +=
            (k > 1 ? " FIELD" : "FIELD") + std::to_string(k) + ":C" + std::to_string(k % 78 + 1);
    }
    const std::vector<ReaderCase> cases = {
        {{{"Custname", 10}}, "CUSTNAME:C10"},
        {{{"cust name", 5}, {"Customer_Number", 78}, {"x y", 1}}, "CUST:C5 CUSTOMER_N:C78 X:C1"},
        {many, many_fields},
    };
    const TempFolder dir("dbf");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::filesystem::path file = dir.path / ("T" + std::to_string(i) + ".DBF");
        write_file(file, dbase3_file_bytes(cases[i].fields));
        // Both readers must report 0 and the same fields, with names already cut and in upper
        // case: "Customer_Number" comes back as CUSTOMER_N.
        EXPECT_EQ(python_reader_output(READ_DBF_SCRIPT, {file}),
                  "dbfread 0 " + cases[i].described + "\ndbf 0 " + cases[i].described + "\n");
    }
}

} // namespace
