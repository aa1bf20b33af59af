// The check mode's JSON and SARIF forms, read back by their own readers: the
// JSON document parsed and compared field by field, the SARIF log checked
// against the SARIF 2.1.0 schema by a schema validator and its results
// compared too; and the comments that suppress a finding, in a table.
#include "bw_test_support.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A small Clipper project: a routine with a wrong closer and two blocks
// left open, a file whose name has a blank with a continued statement in
// the wrong block, and a clean file.
class CheckFormatsTest : public BwTest {
  protected:
    void SetUp() override {
        BwTest::SetUp();
        std::filesystem::create_directories(work / "proj" / "src");
        write_file("proj/src/ORDERS.PRG", "FUNCTION Main()\r\n"
                                          "   LOCAL i\r\n"
                                          "   FOR i := 1 TO 3\r\n"
                                          "      DO WHILE .T.\r\n"
                                          "         EXIT\r\n"
                                          "         NEXT\r\n"
                                          "   ? \"done\"\r\n"
                                          "RETURN NIL\r\n");
        write_file("proj/my menu.prg", "DO WHILE .T.\r\n"
                                       "   CASE a .AND. ;\r\n"
                                       "        b\r\n"
                                       "ENDDO\r\n");
        write_file("proj/src/clean.prg", "IF a\r\nENDIF\r\n");
    }
};

// A finding as the JSON form has it.
struct JsonFinding {
    std::string file;
    long long line, column, end_line;
    std::string code, message;
    std::string about_kind; // "" for an "about" of null
    long long about_line;
};

TEST_F(CheckFormatsTest, JsonFormIsReadBackFieldByField) {
    BwRun run = run_bw({"--check", "--dialect=clipper", "--format=json", "proj"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "");
    json document = json::parse(run.console);
    EXPECT_EQ(document.size(), 3U);
    EXPECT_EQ(document["version"], 1);
    EXPECT_EQ(document["files"], 3);
    const JsonFinding expected[] = {
        {"proj/my menu.prg", 2, 4, 3, "BW004",
         "Keyword does not match open block keyword (CASE inside the DO WHILE opened on line 1)",
         "DO WHILE", 1},
        {"proj/src/ORDERS.PRG", 3, 4, 3, "BW002",
         "NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the file)", "FOR",
         3},
        {"proj/src/ORDERS.PRG", 4, 7, 4, "BW002",
         "NOT ALL BLOCKS CLOSED OFF PROPERLY (DO WHILE not closed before the end of the file)",
         "DO WHILE", 4},
        {"proj/src/ORDERS.PRG", 6, 10, 6, "BW001",
         "Keyword does not match open block keyword (NEXT closing the DO WHILE opened on line 4)",
         "DO WHILE", 4},
    };
    const json& findings = document["findings"];
    ASSERT_EQ(findings.size(), std::size(expected));
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const json& finding = findings[i];
        const JsonFinding& want = expected[i];
        EXPECT_EQ(finding.size(), 9U) << i;
        EXPECT_EQ(finding["file"], want.file) << i;
        EXPECT_EQ(finding["line"], want.line) << i;
        EXPECT_EQ(finding["column"], want.column) << i;
        EXPECT_EQ(finding["endLine"], want.end_line) << i;
        EXPECT_EQ(finding["severity"], "error") << i;
        EXPECT_EQ(finding["code"], want.code) << i;
        EXPECT_EQ(finding["message"], want.message) << i;
        EXPECT_EQ(finding["about"], (json{{"kind", want.about_kind}, {"line", want.about_line}}))
            << i;
        EXPECT_EQ(finding["dialect"], "clipper") << i;
    }
    // A clean run is a document too, and "about" is null where there is no
    // opener.
    write_file("STRAY.PRG", "ENDIF\r\n");
    json clean = json::parse(run_bw({"--check", "--format=json", "proj/src/clean.prg"}).console);
    EXPECT_EQ(clean, (json{{"version", 1}, {"findings", json::array()}, {"files", 1}}));
    json stray = json::parse(run_bw({"--check", "--format=json", "stray"}).console);
    ASSERT_EQ(stray["findings"].size(), 1U);
    EXPECT_EQ(stray["findings"][0]["about"], nullptr);
    EXPECT_EQ(stray["findings"][0]["dialect"], "dbase3");
}

// Validates a SARIF log with the schema validator; "" when it is valid,
// else what the validator says.
std::string sarif_errors(const std::filesystem::path& log) {
    CommandResult result =
        run_command("/usr/bin/python3 '" VALIDATE_SARIF_SCRIPT "' '" SARIF_SCHEMA "' '" +
                    log.string() + "' 2>&1");
    return result.status == 0 ? "" : result.output;
}

TEST_F(CheckFormatsTest, SarifFormValidatesAgainstTheSchemaAndHoldsEveryFinding) {
    if (!std::filesystem::exists(SARIF_SCHEMA))
        GTEST_SKIP() << "the SARIF 2.1.0 schema is missing: run npm ci in tests/";
    if (run_command("/usr/bin/python3 -c 'import jsonschema' 2>/dev/null").status != 0)
        GTEST_SKIP() << "python3-jsonschema is not installed";
    BwRun run =
        run_bw({"--check", "--dialect=clipper", "--format=sarif", "--sarif-root=proj", "proj"});
    EXPECT_EQ(run.status, 2);
    write_file("findings.sarif", run.console);
    EXPECT_EQ(sarif_errors(work / "findings.sarif"), "");
    // A log without results is valid too.
    write_file("clean.sarif", run_bw({"--check", "--format=sarif", "proj/src/clean.prg"}).console);
    EXPECT_EQ(sarif_errors(work / "clean.sarif"), "");

    json log = json::parse(run.console);
    EXPECT_EQ(log["version"], "2.1.0");
    ASSERT_EQ(log["runs"].size(), 1U);
    const json& tool = log["runs"][0]["tool"]["driver"];
    EXPECT_EQ(tool["name"], "bw");
    EXPECT_EQ(tool["version"], "A1.0");
    EXPECT_TRUE(tool["informationUri"].is_string());
    // A rule per finding code, in order, each described and explained.
    const json& rules = tool["rules"];
    ASSERT_EQ(rules.size(), 15U);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        std::string number = std::to_string(i + 1);
        std::string code = "BW" + std::string(3 - number.size(), '0') + number;
        EXPECT_EQ(rules[i]["id"], code);
        EXPECT_FALSE(rules[i]["shortDescription"]["text"].get<std::string>().empty()) << code;
        EXPECT_FALSE(rules[i]["help"]["text"].get<std::string>().empty()) << code;
    }
    EXPECT_EQ(log["runs"][0]["originalUriBaseIds"]["SRCROOT"]["uri"],
              "file://" + (work / "proj").string() + "/");
    struct {
        std::string rule, uri;
        long long line, column, end_line, opener_line; // 0: no related location
    } expected[] = {
        {"BW004", "my%20menu.prg", 2, 4, 3, 1},
        {"BW002", "src/ORDERS.PRG", 3, 4, 3, 0},
        {"BW002", "src/ORDERS.PRG", 4, 7, 4, 0},
        {"BW001", "src/ORDERS.PRG", 6, 10, 6, 4},
    };
    const json& results = log["runs"][0]["results"];
    ASSERT_EQ(results.size(), std::size(expected));
    for (std::size_t i = 0; i < results.size(); ++i) {
        const json& result = results[i];
        EXPECT_EQ(result["ruleId"], expected[i].rule) << i;
        EXPECT_EQ(rules[result["ruleIndex"].get<std::size_t>()]["id"], expected[i].rule) << i;
        EXPECT_EQ(result["level"], "error") << i;
        const json& place = result["locations"][0]["physicalLocation"];
        EXPECT_EQ(place["artifactLocation"],
                  (json{{"uri", expected[i].uri}, {"uriBaseId", "SRCROOT"}}))
            << i;
        EXPECT_EQ(place["region"], (json{{"startLine", expected[i].line},
                                         {"startColumn", expected[i].column},
                                         {"endLine", expected[i].end_line}}))
            << i;
        if (expected[i].opener_line == 0) {
            EXPECT_FALSE(result.contains("relatedLocations")) << i;
        } else {
            const json& opener = result["relatedLocations"][0];
            EXPECT_EQ(opener["physicalLocation"]["region"]["startLine"], expected[i].opener_line);
            EXPECT_EQ(opener["message"]["text"], "DO WHILE opened here");
        }
    }
    EXPECT_EQ(results[1]["message"]["text"],
              "NOT ALL BLOCKS CLOSED OFF PROPERLY (FOR not closed before the end of the file)");
    // Without --sarif-root the paths are relative to the working folder.
    json from_work = json::parse(run_bw({"--check", "--format=sarif", "proj/src"}).console);
    EXPECT_EQ(from_work["runs"][0]["results"][0]["locations"][0]["physicalLocation"]
                       ["artifactLocation"]["uri"],
              "proj/src/ORDERS.PRG");
}

struct SuppressionCase {
    const char* name;
    std::vector<std::string> options;
    std::string_view source;
    std::string_view console; // the findings of TEST.PRG, after "TEST.PRG:"
};

const std::string_view stray_endif = "2:1: error: a block was closed off when there was not a "
                                     "block open (ENDIF with no block open) [BW003]\n";

const SuppressionCase suppression_cases[] = {
    {"the_code_on_the_line", {}, "x = 1\r\nENDIF  && bw: ignore BW003\r\n", ""},
    {"any_letter_case", {}, "x = 1\r\nENDIF && BW: IGNORE bw003\r\n", ""},
    {"one_of_several_codes", {}, "x = 1\r\nENDIF && bw: ignore BW001, BW003 BW005\r\n", ""},
    {"another_code", {}, "x = 1\r\nENDIF && bw: ignore BW001\r\n", stray_endif},
    {"another_line", {}, "x = 1  && bw: ignore BW003\r\nENDIF\r\n", stray_endif},
    {"shown_with_no_ignore",
     {"--no-ignore"},
     "x = 1\r\nENDIF && bw: ignore BW003\r\n",
     stray_endif},
    // "//" is no comment in dBASE III, but is in Clipper.
    {"slashes_in_dbase",
     {"--dialect=dbase3"},
     "x = 1\r\nENDIF // bw: ignore BW003\r\n",
     stray_endif},
    {"slashes_in_clipper", {"--dialect=clipper"}, "x = 1\r\nENDIF // bw: ignore BW003\r\n", ""},
    // A string that shows the comment is no comment.
    {"in_a_string",
     {},
     "x = 1\r\nIF x = \"&& bw: ignore BW002\"\r\n",
     "2:1: error: NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the end of the "
     "file) [BW002]\n"},
    // A block left open is reported, and so suppressed, on its opener's line.
    {"left_open_on_its_opener", {}, "x = 1\r\nDO CASE  && bw: ignore BW002\r\nCASE x = 1\r\n", ""},
    // The others of the line and of the file stay.
    {"the_others_stay",
     {},
     "x = 1\r\nENDIF && bw: ignore BW003\r\nENDDO\r\n",
     "3:1: error: a block was closed off when there was not a block open (ENDDO with no block "
     "open) [BW003]\n"},
};

// Names the case in test messages.
void PrintTo(const SuppressionCase& test_case, std::ostream* out) {
    *out << test_case.name;
}

class SuppressionTest : public BwTest, public ::testing::WithParamInterface<SuppressionCase> {};

TEST_P(SuppressionTest, CommentSuppressesItsCodeOnItsLine) {
    const SuppressionCase& test_case = GetParam();
    write_file("TEST.PRG", test_case.source);
    std::vector<std::string> arguments{"--check"};
    arguments.insert(arguments.end(), test_case.options.begin(), test_case.options.end());
    arguments.push_back("TEST.PRG");
    BwRun run = run_bw(arguments);
    std::string expected =
        test_case.console.empty() ? "" : "TEST.PRG:" + std::string(test_case.console);
    EXPECT_EQ(run.console, expected);
    EXPECT_EQ(run.status, expected.empty() ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Comments, SuppressionTest, ::testing::ValuesIn(suppression_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
