// The real `bw --lsp` driven through pipes as an editor drives it: bytes
// written in pieces of the test's choosing, messages read back one by one
// with their headers checked, the exit status and the log at the end.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <sys/types.h>

using json = nlohmann::json;

struct LspClient {
    pid_t pid = -1;
    int to_server = -1;   // the server's standard input
    int from_server = -1; // its standard output
    int log_fd = -1;      // its standard error, kept in a file
    std::string received; // bytes read and not yet taken as messages

    LspClient();
    ~LspClient();
    LspClient(const LspClient&) = delete;
    LspClient& operator=(const LspClient&) = delete;

    // Writes bytes as they are.
    void send_bytes(std::string_view bytes) const;
    // Writes a message with its Content-Length header.
    void send(const json& message) const;
    // A request, a notification.
    void request(long long id, std::string_view method, const json& params) const;
    void notify(std::string_view method, const json& params) const;

    // The next message; the test fails (and null comes back) when none
    // arrives within five seconds or its header is not exactly
    // "Content-Length: N" and the empty line.
    json next();
    // The next message that is not a publishDiagnostics notification.
    json next_answer();
    // Whether no message arrives within `milliseconds`.
    bool quiet_for(int milliseconds);

    // initialize and initialized, the first answer checked only for its id.
    void start(const json& initialization_options = nullptr);
    // Opens a document; returns its publishDiagnostics params.
    json open(std::string_view uri, std::string_view text);

    // Closes the server's input and waits for it to end; its exit status,
    // -1 when it did not exit by itself within five seconds.
    int finish();
    // What the server logged.
    std::string log() const;
};

// A message as its header and its body.
std::string framed_message(const json& message);
