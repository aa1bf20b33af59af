// The editor server's answers to every request for small programs, exact
// JSON, and documents changed by incremental edits at UTF-16 positions on
// lines that hold characters of several bytes.
#include "lsp_client.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view uri = "file:///work/MAIN.PRG";

// A routine with nested blocks, an indented line and a TEXT body.
constexpr std::string_view program = "PROCEDURE main\n" // 0
                                     "DO WHILE .T.\n"   // 1
                                     "   IF x = 1\n"    // 2
                                     "EXIT\n"           // 3
                                     "ELSE\n"           // 4
                                     "? \"Grüße\"\n"    // 5
                                     "ENDIF\n"          // 6
                                     "ENDDO\n"          // 7
                                     "TEXT\n"           // 8
                                     "Total: ü\n"       // 9
                                     "ENDTEXT\n";       // 10

json range(int start_line, int start_character, int end_line, int end_character) {
    return {{"start", {{"line", start_line}, {"character", start_character}}},
            {"end", {{"line", end_line}, {"character", end_character}}}};
}

json text_document() {
    return {{"uri", uri}};
}

// The result of a request with the given params, checked for its id.
json ask(LspClient& client, long long id, std::string_view method, json params) {
    params["textDocument"] = text_document();
    client.request(id, method, params);
    json answer = client.next_answer();
    EXPECT_EQ(answer.value("id", 0), id) << answer;
    return answer.value("result", json());
}

class LspRequests : public ::testing::Test {
  protected:
    LspClient client;
    json opened;
    void SetUp() override {
        client.start();
        opened = client.open(uri, program);
    }
};

TEST_F(LspRequests, OpenPublishesNoDiagnosticsForASoundProgram) {
    EXPECT_EQ(opened, json({{"uri", uri}, {"version", 1}, {"diagnostics", json::array()}}));
}

TEST_F(LspRequests, FoldingRangesOfRoutineAndBlocks) {
    EXPECT_EQ(ask(client, 2, "textDocument/foldingRange", json::object()), json::parse(R"([
        {"startLine": 0, "endLine": 10},
        {"startLine": 1, "endLine": 7},
        {"startLine": 2, "endLine": 6},
        {"startLine": 8, "endLine": 10}])"));
}

TEST_F(LspRequests, DocumentSymbolOfTheRoutine) {
    json expected = json::array({{{"name", "main"},
                                  {"detail", "PROCEDURE"},
                                  {"kind", 12},
                                  {"range", range(0, 0, 10, 7)},
                                  {"selectionRange", range(0, 10, 0, 14)},
                                  {"children", json::array()}}});
    EXPECT_EQ(ask(client, 2, "textDocument/documentSymbol", json::object()), expected);
}

TEST_F(LspRequests, HighlightsOfTheBlockUnderTheCursor) {
    auto at = [](int line, int character) {
        return json{{"position", {{"line", line}, {"character", character}}}};
    };
    auto highlight = [](const json& where) { return json{{"range", where}, {"kind", 1}}; };
    // On ELSE: its IF, itself and the ENDIF.
    EXPECT_EQ(ask(client, 2, "textDocument/documentHighlight", at(4, 1)),
              json::array({highlight(range(2, 3, 2, 5)), highlight(range(4, 0, 4, 4)),
                           highlight(range(6, 0, 6, 5))}));
    // Right after EXIT: the loop it leaves.
    EXPECT_EQ(ask(client, 3, "textDocument/documentHighlight", at(3, 4)),
              json::array({highlight(range(1, 0, 1, 8)), highlight(range(3, 0, 3, 4)),
                           highlight(range(7, 0, 7, 5))}));
    // Inside a string: nothing.
    EXPECT_EQ(ask(client, 4, "textDocument/documentHighlight", at(5, 4)), json::array());
}

json edit(int line, int old_length, std::string_view text) {
    return {{"range", range(line, 0, line, old_length)}, {"newText", text}};
}

TEST_F(LspRequests, FormattingWithBlanksChangesOnlyIndentation) {
    json options = {{"options", {{"tabSize", 2}, {"insertSpaces", true}}}};
    EXPECT_EQ(ask(client, 2, "textDocument/formatting", options),
              json::array({edit(1, 0, "  "), edit(2, 3, "    "), edit(3, 0, "      "),
                           edit(4, 0, "    "), edit(5, 0, "      "), edit(6, 0, "    "),
                           edit(7, 0, "  "), edit(8, 0, "  "), edit(10, 0, "  ")}));
}

TEST_F(LspRequests, FormattingWithTabsIndentsOneTabALevel) {
    json options = {{"options", {{"tabSize", 4}, {"insertSpaces", false}}}};
    EXPECT_EQ(ask(client, 2, "textDocument/formatting", options),
              json::array({edit(1, 0, "\t"), edit(2, 3, "\t\t"), edit(3, 0, "\t\t\t"),
                           edit(4, 0, "\t\t"), edit(5, 0, "\t\t\t"), edit(6, 0, "\t\t"),
                           edit(7, 0, "\t"), edit(8, 0, "\t"), edit(10, 0, "\t")}));
}

TEST_F(LspRequests, RangeFormattingTouchesTheLinesOfTheRange) {
    json params = {{"options", {{"tabSize", 3}, {"insertSpaces", true}}},
                   {"range", range(2, 0, 4, 0)}};
    EXPECT_EQ(ask(client, 2, "textDocument/rangeFormatting", params),
              json::array({edit(2, 3, "      "), edit(3, 0, "         ")}));
}

TEST_F(LspRequests, FormattingWithNestingErrorsReturnsNoEdits) {
    client.notify(
        "textDocument/didChange",
        {{"textDocument", {{"uri", uri}, {"version", 2}}},
         {"contentChanges", json::array({{{"range", range(6, 0, 7, 0)}, {"text", ""}}})}});
    json options = {{"options", {{"tabSize", 3}, {"insertSpaces", true}}}};
    EXPECT_EQ(ask(client, 2, "textDocument/formatting", options), json::array());
}

// The symbol's name shows the text the edits made; its ranges show their
// UTF-16 columns: ü and ß one unit each in two bytes, 😀 two units in four.
TEST(LspEdits, IncrementalEditsAtUtf16Positions) {
    LspClient client;
    client.start();
    client.open(uri, "PROCEDURE Grüße\nRETURN\n");
    auto change = [&](int version, const json& changes) {
        client.notify(
            "textDocument/didChange",
            {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", changes}});
        json published = client.next();
        EXPECT_EQ(published["params"]["version"], version) << published;
    };
    auto symbol = [&](long long id) {
        json symbols = ask(client, id, "textDocument/documentSymbol", json::object());
        EXPECT_EQ(symbols.size(), 1u) << symbols;
        const json& only = symbols[0];
        return json{only["name"], only["range"], only["selectionRange"]};
    };
    // "ße" (units 13-15) becomes "n😀".
    change(2, json::array({{{"range", range(0, 13, 0, 15)}, {"text", "n😀"}}}));
    EXPECT_EQ(symbol(2), json({"Grün😀", range(0, 0, 1, 6), range(0, 10, 0, 16)}));
    // After the two units of 😀, and two edits in one change, the second at
    // positions of the text the first made.
    change(3, json::array({{{"range", range(0, 16, 0, 16)}, {"text", "é"}},
                           {{"range", range(0, 12, 0, 13)}, {"text", "r"}}}));
    EXPECT_EQ(symbol(3), json({"Grrn😀é", range(0, 0, 1, 6), range(0, 10, 0, 17)}));
    // An edit across the line end joins and splits lines.
    change(4, json::array({{{"range", range(0, 14, 1, 0)}, {"text", "\n* note\n"}}}));
    EXPECT_EQ(symbol(4), json({"Grrn", range(0, 0, 2, 6), range(0, 10, 0, 14)}));
    // A whole text.
    change(5, json::array({{{"text", "PROCEDURE Ünder\r\nRETURN\r\n"}}}));
    EXPECT_EQ(symbol(5), json({"Ünder", range(0, 0, 1, 6), range(0, 10, 0, 15)}));
}

// A byte that is not UTF-8 in a message, as some editors send a code page
// 437 file's bytes, is the code page 437 character: 0x81 is ü, one unit.
TEST(LspEdits, CodePage437BytesAreTheirCharacters) {
    LspClient client;
    client.start();
    std::string body =
        R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":)"
        R"({"uri":"file:///work/MAIN.PRG","languageId":"xbase","version":1,)"
        "\"text\":\"PROCEDURE Gr\x81n\\nRETURN\\n\"}}}";
    client.send_bytes("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(client.next()["params"]["diagnostics"], json::array());
    json symbols = ask(client, 2, "textDocument/documentSymbol", json::object());
    EXPECT_EQ(symbols[0]["name"], "Grün");
    EXPECT_EQ(symbols[0]["selectionRange"], range(0, 10, 0, 14));
}

// Findings carry their range, severity, code and message; a closer that
// does not match names its opener as related information. An edit that
// closes the blocks clears them.
TEST(LspDiagnostics, FindingsOnTheirKeywordsAndClearedByTheClosingEdit) {
    LspClient client;
    client.start();
    json opened = client.open(uri, "PROCEDURE main\nDO WHILE .T.\n  IF x\nENDDO\n");
    json expected =
        json::parse(R"json({"uri": "file:///work/MAIN.PRG", "version": 1, "diagnostics": [
      {"range": {"start": {"line": 3, "character": 0}, "end": {"line": 3, "character": 5}},
       "severity": 1, "code": "BW001", "source": "bw",
       "message": "Keyword does not match open block keyword (ENDDO closing the IF opened on line 3)",
       "relatedInformation": [{
         "location": {"uri": "file:///work/MAIN.PRG",
                      "range": {"start": {"line": 2, "character": 2}, "end": {"line": 2, "character": 4}}},
         "message": "the IF opened here"}]},
      {"range": {"start": {"line": 2, "character": 2}, "end": {"line": 2, "character": 4}},
       "severity": 1, "code": "BW002", "source": "bw",
       "message": "NOT ALL BLOCKS CLOSED OFF PROPERLY (IF not closed before the end of the file)"},
      {"range": {"start": {"line": 1, "character": 0}, "end": {"line": 1, "character": 8}},
       "severity": 1, "code": "BW002", "source": "bw",
       "message": "NOT ALL BLOCKS CLOSED OFF PROPERLY (DO WHILE not closed before the end of the file)"}
    ]})json");
    EXPECT_EQ(opened, expected);
    client.notify(
        "textDocument/didChange",
        {{"textDocument", {{"uri", uri}, {"version", 2}}},
         {"contentChanges", json::array({{{"range", range(3, 0, 3, 0)}, {"text", "ENDIF\n"}}})}});
    EXPECT_EQ(client.next(),
              json({{"jsonrpc", "2.0"},
                    {"method", "textDocument/publishDiagnostics"},
                    {"params", {{"uri", uri}, {"version", 2}, {"diagnostics", json::array()}}}}));
}

// Changes that arrive together are all applied and checked once: only the
// newest text gets diagnostics.
TEST(LspDiagnostics, ChangesArrivingTogetherAreCheckedOnce) {
    LspClient client;
    client.start();
    client.open(uri, "PROCEDURE main\n");
    std::string bytes;
    for (int version = 2; version <= 4; ++version) {
        std::string text = version == 4 ? "IF x\n" : "ENDIF\n";
        bytes +=
            framed_message({{"jsonrpc", "2.0"},
                            {"method", "textDocument/didChange"},
                            {"params",
                             {{"textDocument", {{"uri", uri}, {"version", version}}},
                              {"contentChanges",
                               json::array({{{"range", range(1, 0, 1, 0)}, {"text", text}}})}}}});
    }
    client.send_bytes(bytes);
    json published = client.next();
    EXPECT_EQ(published["params"]["version"], 4);
    EXPECT_EQ(published["params"]["diagnostics"].size(), 1u) << published;
    EXPECT_TRUE(client.quiet_for(200));
}

// The dialect from the initialization options, then from the workspace
// setting bw.dialect; END closes a loop in Clipper, not in dBASE III. A
// dialect bw does not know is logged and changes nothing.
TEST(LspDiagnostics, DialectFromInitializationOptionsAndWorkspaceSettings) {
    LspClient client;
    client.start({{"dialect", "dbase3"}});
    EXPECT_EQ(client.open(uri, "DO WHILE .T.\nEND\n")["diagnostics"].size(), 1u);
    client.notify("workspace/didChangeConfiguration",
                  {{"settings", {{"bw", {{"dialect", "cobol"}}}}}});
    client.notify("workspace/didChangeConfiguration",
                  {{"settings", {{"bw", {{"dialect", "clipper"}}}}}});
    json published = client.next();
    EXPECT_EQ(published["params"]["diagnostics"], json::array()) << published;
    EXPECT_EQ(client.log(),
              "bw --lsp: unknown dialect \"cobol\" (auto, dbase3, clipper, harbour, foxpro "
              "or vfp)\n");
}

// A Harbour class is a symbol with its METHOD lines as children; a
// method's code after the class is a symbol of its own.
TEST(LspSymbols, ClassWithItsMethodsAsChildren) {
    LspClient client;
    client.start({{"dialect", "harbour"}});
    json opened = client.open(uri, "CREATE CLASS Account\n"
                                   "   METHOD New( cName )\n"
                                   "   METHOD Deposit( nAmount )\n"
                                   "ENDCLASS\n"
                                   "\n"
                                   "METHOD New( cName ) CLASS Account\n"
                                   "   RETURN Self\n");
    EXPECT_EQ(opened["diagnostics"], json::array());
    auto symbol = [](std::string_view name, std::string_view detail, int kind, const json& whole,
                     const json& selection, const json& children) {
        return json{{"name", name},
                    {"detail", detail},
                    {"kind", kind},
                    {"range", whole},
                    {"selectionRange", selection},
                    {"children", children}};
    };
    json expected = json::array(
        {symbol("Account", "CLASS", 5, range(0, 0, 3, 8), range(0, 13, 0, 20),
                json::array({symbol("New", "METHOD", 6, range(1, 0, 1, 22), range(1, 10, 1, 13),
                                    json::array()),
                             symbol("Deposit", "METHOD", 6, range(2, 0, 2, 28), range(2, 10, 2, 17),
                                    json::array())})),
         symbol("New", "METHOD", 6, range(5, 0, 6, 14), range(5, 7, 5, 10), json::array())});
    EXPECT_EQ(ask(client, 2, "textDocument/documentSymbol", json::object()), expected);
    EXPECT_EQ(ask(client, 3, "textDocument/foldingRange", json::object()),
              json::parse(R"([{"startLine": 0, "endLine": 3}, {"startLine": 5, "endLine": 6}])"));
}

// A Visual FoxPro class holds its methods, bodies and all, as children;
// ENDPROC and ENDFUNC end them.
TEST(LspSymbols, DefineClassWithItsMethodsAsChildren) {
    LspClient client;
    client.start({{"dialect", "vfp"}});
    json opened = client.open(uri, "DEFINE CLASS Account AS Custom\n"
                                   "   nBalance = 0\n"
                                   "   PROCEDURE Deposit(nAmount)\n"
                                   "      IF nAmount > 0\n"
                                   "         THIS.nBalance = THIS.nBalance + nAmount\n"
                                   "      ENDIF\n"
                                   "   ENDPROC\n"
                                   "   FUNCTION Balance\n"
                                   "      RETURN THIS.nBalance\n"
                                   "   ENDFUNC\n"
                                   "ENDDEFINE\n"
                                   "\n"
                                   "PROCEDURE Main\n"
                                   "   ? 1\n");
    EXPECT_EQ(opened["diagnostics"], json::array());
    auto symbol = [](std::string_view name, std::string_view detail, int kind, const json& whole,
                     const json& selection, const json& children) {
        return json{{"name", name},
                    {"detail", detail},
                    {"kind", kind},
                    {"range", whole},
                    {"selectionRange", selection},
                    {"children", children}};
    };
    json expected =
        json::array({symbol("Account", "CLASS", 5, range(0, 0, 10, 9), range(0, 13, 0, 20),
                            json::array({symbol("Deposit", "METHOD", 6, range(2, 0, 6, 10),
                                                range(2, 13, 2, 20), json::array()),
                                         symbol("Balance", "METHOD", 6, range(7, 0, 9, 10),
                                                range(7, 12, 7, 19), json::array())})),
                     symbol("Main", "PROCEDURE", 12, range(12, 0, 13, 6), range(12, 10, 12, 14),
                            json::array())});
    EXPECT_EQ(ask(client, 2, "textDocument/documentSymbol", json::object()), expected);
}

// Left to bw, the dialect is chosen from the document's constructs, again
// after each change that adds or removes one: ":=" makes a program
// Harbour, where END closes a loop.
TEST(LspDiagnostics, AutomaticDialectFollowsTheConstructsTyped) {
    LspClient client;
    client.start();
    EXPECT_EQ(client.open(uri, "DO WHILE .T.\nEND\n")["diagnostics"].size(), 1u);
    auto change = [&](int version, const json& where, std::string_view text) {
        client.notify("textDocument/didChange",
                      {{"textDocument", {{"uri", uri}, {"version", version}}},
                       {"contentChanges", json::array({{{"range", where}, {"text", text}}})}});
        return client.next()["params"]["diagnostics"].size();
    };
    EXPECT_EQ(change(2, range(0, 0, 0, 0), "x := 1\n"), 0u);
    EXPECT_EQ(change(3, range(1, 0, 1, 0), "? x\n"), 0u);
    EXPECT_EQ(change(4, range(0, 0, 1, 0), ""), 1u);
}

// A closed document's diagnostics are taken back, and it is forgotten.
TEST(LspDiagnostics, CloseTakesTheDiagnosticsBack) {
    LspClient client;
    client.start();
    client.open(uri, "IF x\n");
    client.notify("textDocument/didClose", {{"textDocument", {{"uri", uri}}}});
    EXPECT_EQ(client.next()["params"], json({{"uri", uri}, {"diagnostics", json::array()}}));
    client.request(2, "textDocument/foldingRange", {{"textDocument", {{"uri", uri}}}});
    EXPECT_EQ(client.next()["error"]["message"], "document not open: file:///work/MAIN.PRG");
}

} // namespace
