// Driving `bw --lsp` through pipes.
#include "lsp_client.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int wait_milliseconds = 5000;

// Reads what arrives within the time; false when nothing did.
bool read_some(int fd, std::string& into, int milliseconds) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, milliseconds) <= 0)
        return false;
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0)
        return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
}

} // namespace

std::string framed_message(const json& message) {
    std::string body = message.dump();
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Starts the server with its three standard streams on pipes and a file.
LspClient::LspClient() {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        std::abort();
    std::FILE* log = std::tmpfile();
    log_fd = dup(fileno(log));
    std::fclose(log);
    pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(log_fd, 2);
        for (int fd : {in[0], in[1], out[0], out[1], log_fd})
            close(fd);
        execl(BW_PATH, "bw", "--lsp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_server = in[1];
    from_server = out[0];
    std::signal(SIGPIPE, SIG_IGN);
}

// Ends a server that is still running.
LspClient::~LspClient() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    for (int fd : {to_server, from_server, log_fd})
        if (fd >= 0)
            close(fd);
}

void LspClient::send_bytes(std::string_view bytes) const {
    while (!bytes.empty()) {
        ssize_t written = write(to_server, bytes.data(), bytes.size());
        if (written <= 0) {
            ADD_FAILURE() << "the server does not read its input";
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void LspClient::send(const json& message) const {
    send_bytes(framed_message(message));
}

void LspClient::request(long long id, std::string_view method, const json& params) const {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
}

void LspClient::notify(std::string_view method, const json& params) const {
    send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

// Reads until a whole header and body are there.
json LspClient::next() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_milliseconds);
    for (;;) {
        std::size_t end = received.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::string header = received.substr(0, end);
            constexpr std::string_view name = "Content-Length: ";
            if (header.substr(0, name.size()) != name ||
                header.find_first_not_of("0123456789", name.size()) != std::string::npos) {
                ADD_FAILURE() << "a header that is not one Content-Length: " << header;
                return nullptr;
            }
            std::size_t length = std::stoul(header.substr(name.size()));
            if (received.size() >= end + 4 + length) {
                json message = json::parse(received.substr(end + 4, length), nullptr, false);
                received.erase(0, end + 4 + length);
                if (message.is_discarded())
                    ADD_FAILURE() << "a body that is not JSON";
                return message;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0 || !read_some(from_server, received, static_cast<int>(left))) {
            ADD_FAILURE() << "no message from the server; it logged:\n" << log();
            return nullptr;
        }
    }
}

json LspClient::next_answer() {
    for (;;) {
        json message = next();
        if (!message.is_object() ||
            message.value("method", "") != "textDocument/publishDiagnostics")
            return message;
    }
}

bool LspClient::quiet_for(int milliseconds) {
    if (!received.empty())
        return false;
    return !read_some(from_server, received, milliseconds);
}

void LspClient::start(const json& initialization_options) {
    json params = {{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}};
    if (!initialization_options.is_null())
        params["initializationOptions"] = initialization_options;
    request(1, "initialize", params);
    EXPECT_EQ(next().value("id", 0), 1);
    notify("initialized", json::object());
}

json LspClient::open(std::string_view uri, std::string_view text) {
    notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", uri}, {"languageId", "xbase"}, {"version", 1}, {"text", text}}}});
    json message = next();
    EXPECT_EQ(message.value("method", ""), "textDocument/publishDiagnostics") << message;
    return message.value("params", json());
}

// Waits for the server to end by itself.
int LspClient::finish() {
    close(to_server);
    to_server = -1;
    for (int waited = 0; waited < wait_milliseconds; waited += 10) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// The log file from its start.
std::string LspClient::log() const {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    off_t at = 0;
    while ((got = pread(log_fd, buffer, sizeof buffer, at)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    return text;
}
