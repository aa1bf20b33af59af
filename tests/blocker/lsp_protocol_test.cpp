// The editor server through pipes: its life cycle, its framing of messages
// split across reads and sent several in one read, and its answers to
// malformed messages.
#include "lsp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

const json capabilities_answer = json::parse(R"({
  "jsonrpc": "2.0", "id": 1,
  "result": {
    "capabilities": {
      "positionEncoding": "utf-16",
      "textDocumentSync": {"openClose": true, "change": 2},
      "foldingRangeProvider": true,
      "documentSymbolProvider": true,
      "documentFormattingProvider": true,
      "documentRangeFormattingProvider": true,
      "documentHighlightProvider": true
    },
    "serverInfo": {"name": "bw", "version": ")" KIT_VERSION R"("}
  }
})");

// An error answer as JSON.
json error_answer(const json& id, int code, std::string_view message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json answer(const json& id, const json& result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}};
}

void pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

TEST(LspLifeCycle, InitializeShutdownExitEndsWithStatusZero) {
    LspClient client;
    client.request(1, "initialize", {{"processId", nullptr}, {"capabilities", json::object()}});
    EXPECT_EQ(client.next(), capabilities_answer);
    client.notify("initialized", json::object());
    client.request(2, "shutdown", nullptr);
    EXPECT_EQ(client.next(), answer(2, nullptr));
    client.notify("exit", nullptr);
    EXPECT_EQ(client.finish(), 0);
}

TEST(LspLifeCycle, ExitWithoutShutdownEndsWithStatusOne) {
    LspClient client;
    client.start();
    client.notify("exit", nullptr);
    EXPECT_EQ(client.finish(), 1);
}

TEST(LspLifeCycle, EndOfInputEndsWithStatusOneWithoutShutdownAndZeroAfterIt) {
    LspClient without;
    without.start();
    EXPECT_EQ(without.finish(), 1);
    LspClient after;
    after.start();
    after.request(2, "shutdown", nullptr);
    EXPECT_EQ(after.next(), answer(2, nullptr));
    EXPECT_EQ(after.finish(), 0);
}

TEST(LspLifeCycle, RequestsBeforeInitializeAndAfterShutdownAreRefused) {
    LspClient client;
    client.request(7, "textDocument/foldingRange", {{"textDocument", {{"uri", "file:///a.prg"}}}});
    EXPECT_EQ(client.next(), error_answer(7, -32002, "initialize was not received"));
    client.start();
    client.request(2, "initialize", {{"capabilities", json::object()}});
    EXPECT_EQ(client.next(), error_answer(2, -32600, "initialize was received before"));
    client.request(3, "shutdown", nullptr);
    EXPECT_EQ(client.next(), answer(3, nullptr));
    client.request(4, "shutdown", nullptr);
    EXPECT_EQ(client.next(), error_answer(4, -32600, "shutdown was received"));
    client.notify("exit", nullptr);
    EXPECT_EQ(client.finish(), 0);
}

TEST(LspLifeCycle, UnknownRequestsGetMethodNotFoundAndUnknownNotificationsNothing) {
    LspClient client;
    client.start();
    client.notify("textDocument/didSave", {{"textDocument", {{"uri", "file:///a.prg"}}}});
    client.notify("$/setTrace", {{"value", "off"}});
    client.request(5, "workspace/symbol", {{"query", ""}});
    EXPECT_EQ(client.next(), error_answer(5, -32601, "unknown method workspace/symbol"));
    EXPECT_EQ(client.log(), "");
}

TEST(LspLifeCycle, RequestCancelledInTheSameReadIsAnsweredAsCancelled) {
    LspClient client;
    client.start();
    json request = {{"jsonrpc", "2.0"},
                    {"id", "r9"},
                    {"method", "textDocument/documentSymbol"},
                    {"params", {{"textDocument", {{"uri", "file:///a.prg"}}}}}};
    json cancel = {{"jsonrpc", "2.0"}, {"method", "$/cancelRequest"}, {"params", {{"id", "r9"}}}};
    client.send_bytes(framed_message(request) + framed_message(cancel));
    EXPECT_EQ(client.next(), error_answer("r9", -32800, "the request was cancelled"));
    // A cancellation of a request already answered changes nothing.
    client.notify("$/cancelRequest", {{"id", 1}});
    client.request(2, "shutdown", nullptr);
    EXPECT_EQ(client.next(), answer(2, nullptr));
}

TEST(LspFraming, MessageSplitAcrossReadsIsReadWhole) {
    LspClient client;
    std::string bytes = framed_message({{"jsonrpc", "2.0"},
                                        {"id", 1},
                                        {"method", "initialize"},
                                        {"params", {{"capabilities", json::object()}}}});
    // In the header's name, between the header and its empty line, and in
    // the body.
    for (std::size_t cut : {std::size_t{7}, std::size_t{3}, std::size_t{20}}) {
        client.send_bytes(bytes.substr(0, cut));
        bytes.erase(0, cut);
        pause();
        EXPECT_TRUE(client.quiet_for(0));
    }
    client.send_bytes(bytes);
    EXPECT_EQ(client.next(), capabilities_answer);
}

TEST(LspFraming, SeveralMessagesInOneReadAreAnsweredInOrder) {
    LspClient client;
    client.start();
    std::string bytes;
    for (long long id : {10, 11, 12})
        bytes += framed_message(
            {{"jsonrpc", "2.0"}, {"id", id}, {"method", "bw/unknown"}, {"params", json::object()}});
    // A header with another field, in other letter case, is read too.
    std::string body = R"({"jsonrpc":"2.0","id":13,"method":"shutdown"})";
    bytes += "content-length: " + std::to_string(body.size()) +
             "\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n" + body;
    client.send_bytes(bytes);
    for (long long id : {10, 11, 12})
        EXPECT_EQ(client.next(), error_answer(id, -32601, "unknown method bw/unknown"));
    EXPECT_EQ(client.next(), answer(13, nullptr));
}

struct MalformedCase {
    std::string_view name;
    std::string bytes;    // sent as they are
    json answers;         // the error answer, or an array of them
    std::string_view log; // the line the server logs ("" for none)
};

// A message's bytes with a correct header.
std::string with_header(std::string_view body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

const MalformedCase malformed_cases[] = {
    {"not JSON", with_header(R"({"jsonrpc":"2.0","id":3,"method":)"),
     error_answer(nullptr, -32700, "the message is not JSON"), "a message that is not JSON"},
    {"an array", with_header(R"([{"jsonrpc":"2.0","id":3,"method":"shutdown"}])"),
     error_answer(nullptr, -32600, "the message must be an object"), "a message that is no object"},
    {"a number", with_header("42"), error_answer(nullptr, -32600, "the message must be an object"),
     "a message that is no object"},
    {"no jsonrpc", with_header(R"({"id":3,"method":"shutdown"})"),
     error_answer(3, -32600, "the message's jsonrpc must be \"2.0\""),
     "the message's jsonrpc must be \"2.0\""},
    {"method a number", with_header(R"({"jsonrpc":"2.0","id":3,"method":12})"),
     error_answer(3, -32600, "the message's method must be a string"),
     "the message's method must be a string"},
    {"no method", with_header(R"({"jsonrpc":"2.0","id":3})"),
     error_answer(3, -32600, "the message has no method"), "the message has no method"},
    {"id an object", with_header(R"({"jsonrpc":"2.0","id":{"a":1},"method":"shutdown"})"),
     error_answer(nullptr, -32600, "the message's id must be a number or a string"),
     "the message's id must be a number or a string"},
    {"params a string", with_header(R"({"jsonrpc":"2.0","id":3,"method":"shutdown","params":"x"})"),
     error_answer(3, -32602, "shutdown: params must be an object or an array"), ""},
    {"no Content-Length", "Content-Type: x\r\n\r\n{}",
     error_answer(nullptr, -32700, "bad header: header without Content-Length"),
     "bad header: header without Content-Length"},
    {"length no number", "Content-Length: ten\r\n\r\n{}",
     error_answer(nullptr, -32700, "bad header: Content-Length is no number: \"ten\""),
     "bad header: Content-Length is no number: \"ten\""},
    {"length negative", "Content-Length: -2\r\n\r\n{}",
     error_answer(nullptr, -32700, "bad header: Content-Length is no number: \"-2\""),
     "bad header: Content-Length is no number: \"-2\""},
    {"header line without colon", "Content-Length 2\r\n\r\n{}",
     error_answer(nullptr, -32700,
                  "bad header: header line without a name and value: "
                  "\"Content-Length 2\""),
     "bad header: header line without a name and value: \"Content-Length 2\""},
    // The second header is read again, with its three bytes.
    {"two lengths", "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}}",
     json::array({error_answer(nullptr, -32700, "bad header: two different Content-Length headers"),
                  error_answer(nullptr, -32700, "the message is not JSON")}),
     "bad header: two different Content-Length headers\nbw --lsp: a message that is not JSON"},
    {"length too large", "Content-Length: 99999999999\r\n\r\n{}",
     error_answer(nullptr, -32700, "bad header: Content-Length too large: 99999999999"),
     "bad header: Content-Length too large: 99999999999"},
    {"request without textDocument",
     with_header(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/foldingRange","params":{}})"),
     error_answer(3, -32602, "params.textDocument is missing"), ""},
    {"uri a number",
     with_header(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/documentSymbol",)"
                 R"("params":{"textDocument":{"uri":5}}})"),
     error_answer(3, -32602, "params.textDocument.uri must be a string"), ""},
    {"indent wider than 32",
     with_header(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/formatting","params":)"
                 R"({"textDocument":{"uri":"file:///a.prg"},)"
                 R"("options":{"tabSize":4000000000,"insertSpaces":true}}})"),
     error_answer(3, -32602, "params.options.tabSize must be at most 32"), ""},
    {"position negative",
     with_header(
         R"({"jsonrpc":"2.0","id":3,"method":"textDocument/documentHighlight","params":)"
         R"({"textDocument":{"uri":"file:///a.prg"},"position":{"line":-1,"character":0}}})"),
     error_answer(3, -32602, "params.position.line must be a whole number from 0 up"), ""},
    {"document not open",
     with_header(R"({"jsonrpc":"2.0","id":3,"method":"textDocument/documentSymbol",)"
                 R"("params":{"textDocument":{"uri":"file:///none.prg"}}})"),
     error_answer(3, -32602, "document not open: file:///none.prg"), ""},
};

// Each malformed message gets its error answer and is logged as the table
// says; the server then still answers a request sent after it.
TEST(LspMalformed, EachGetsAnErrorAnswerAndTheServerGoesOn) {
    for (const MalformedCase& row : malformed_cases) {
        SCOPED_TRACE(row.name);
        LspClient client;
        client.start();
        client.send_bytes(row.bytes);
        json expected = row.answers.is_array() ? row.answers : json::array({row.answers});
        for (const json& each : expected)
            EXPECT_EQ(client.next(), each);
        client.request(2, "shutdown", nullptr);
        EXPECT_EQ(client.next(), answer(2, nullptr));
        client.notify("exit", nullptr);
        EXPECT_EQ(client.finish(), 0);
        std::string expected_log =
            row.log.empty() ? "" : "bw --lsp: " + std::string(row.log) + "\n";
        EXPECT_EQ(client.log(), expected_log);
    }
}

// Garbage before a header, a header cut off by another: the server finds
// the next Content-Length header and reads on from there.
TEST(LspMalformed, ReadsOnFromTheNextHeaderAfterGarbage) {
    LspClient client;
    client.start();
    client.send_bytes("hello\r\n" + with_header(R"({"jsonrpc":"2.0","id":4,"method":"shutdown"})"));
    EXPECT_EQ(client.next(),
              error_answer(nullptr, -32700,
                           "bad header: header line without a name and value: \"hello\""));
    EXPECT_EQ(client.next(), answer(4, nullptr));
}

// Malformed notifications have no answer; they are logged, and the
// document store stays as it was.
TEST(LspMalformed, NotificationsAreLoggedOnly) {
    LspClient client;
    client.start();
    client.notify("textDocument/didOpen", {{"textDocument", {{"uri", "file:///a.prg"}}}});
    client.notify("textDocument/didChange",
                  {{"textDocument", {{"uri", "file:///b.prg"}, {"version", 2}}},
                   {"contentChanges", json::array()}});
    client.notify("textDocument/didClose", {{"textDocument", {{"uri", 7}}}});
    client.send_bytes(with_header(R"({"jsonrpc":"2.0","method":"initialized","params":3})"));
    client.request(2, "shutdown", nullptr);
    EXPECT_EQ(client.next(), answer(2, nullptr));
    EXPECT_EQ(client.log(),
              "bw --lsp: textDocument/didOpen: params.textDocument.text is missing\n"
              "bw --lsp: textDocument/didChange: document not open: file:///b.prg\n"
              "bw --lsp: textDocument/didClose: params.textDocument.uri must be a string\n"
              "bw --lsp: initialized: params must be an object or an array\n");
}

} // namespace
