// The editor server's answer to typing: a generated program of 10,000
// lines (routines with nested blocks, continued statements, TEXT bodies,
// umlauts in strings and comments) is opened in `bw --lsp`, then changed
// 1,000 times by one character, alternately typed and deleted in the
// middle of the program; after each change the benchmark waits for the
// diagnostics of the new version. Prints the median and worst latency of
// the 1,000 answers, the server's CPU time per change, and its peak memory
// after 100 such documents are open.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using json = nlohmann::json;

namespace {

constexpr int document_lines = 10000;
constexpr int changes = 1000;
constexpr int open_documents = 100;

// One routine of fifty lines; "#" stands for the routine's number.
const char* const routine[] = {
    "PROCEDURE kunde#",
    "* Kundenübersicht und Zahlungseingänge, Straße und Größe",
    "PARAMETERS mkunde, mmodus",
    "PRIVATE mname, mstrasse, mort, mplz, mbetrag, mdatum",
    "STORE SPACE(40) TO mname, mstrasse, mort, mplz",
    "STORE 0 TO mbetrag, msumme, mrabatt, mskonto",
    "@ 1, 0 SAY \"╔══════════════════════════════════════╗\"",
    "@ 3, 5 SAY \"Kundennummer ........:\" GET mkunde PICTURE \"@! XXXXXXXX\"",
    "DO WHILE .T.",
    "   @ 5, 5 SAY \"Name ................:\" GET mname",
    "   READ",
    "   IF LASTKEY() = 27",
    "      EXIT",
    "   ENDIF",
    "   DO CASE",
    "   CASE mmodus = 1",
    "      STORE mbetrag * 1.16 TO mbrutto",
    "   CASE mmodus = 2",
    "      STORE mbetrag * 0.97 TO mnetto",
    "   OTHERWISE",
    "      STORE 0 TO mbrutto",
    "   ENDCASE",
    "   IF mbetrag > 1000 .AND. ;",
    "      mrabatt = 0",
    "      STORE 3 TO mrabatt",
    "   ELSE",
    "      STORE 0 TO mrabatt",
    "   ENDIF",
    "   USE kunden INDEX kundnr",
    "   SEEK mkunde",
    "   IF FOUND()",
    "      REPLACE name WITH mname, strasse WITH mstrasse, ;",
    "              ort WITH mort, plz WITH mplz",
    "   ENDIF",
    "   SKIP",
    "ENDDO",
    "TEXT",
    "   Zahlungseingänge für Kunde # wurden geprüft.",
    "   Bitte Beleg ablegen.",
    "ENDTEXT",
    "DO WHILE .NOT. EOF()",
    "   ? name, strasse, ort",
    "   SKIP",
    "ENDDO",
    "STORE msumme + mbetrag TO msumme",
    "? \"Summe: \", msumme",
    "CLOSE DATABASES",
    "RETURN",
    "",
    "* ----------------------------------------------------------",
};

// The program: routines until it has `lines` lines.
std::string generated_program(int lines) {
    std::string text;
    int line = 0;
    for (int number = 1; line < lines; ++number) {
        for (const char* source : routine) {
            if (line == lines)
                break;
            std::string row = source;
            for (std::size_t at = row.find('#'); at != std::string::npos; at = row.find('#'))
                row.replace(at, 1, std::to_string(number));
            text += row + "\n";
            ++line;
        }
    }
    return text;
}

struct Server {
    pid_t pid = -1;
    int to = -1;
    int from = -1;
    std::string received;
};

Server start_server() {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        std::exit(1);
    Server server;
    server.pid = fork();
    if (server.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]})
            close(fd);
        execl(BW_PATH, "bw", "--lsp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    server.to = in[1];
    server.from = out[0];
    return server;
}

void send(Server& server, const json& message) {
    std::string body = message.dump();
    std::string bytes = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        ssize_t written = write(server.to, rest.data(), rest.size());
        if (written <= 0)
            std::exit(1);
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

json next_message(Server& server) {
    for (;;) {
        std::size_t end = server.received.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::size_t length = std::stoul(server.received.substr(16, end - 16));
            if (server.received.size() >= end + 4 + length) {
                json message = json::parse(server.received.substr(end + 4, length));
                server.received.erase(0, end + 4 + length);
                return message;
            }
        }
        char buffer[65536];
        ssize_t got = read(server.from, buffer, sizeof buffer);
        if (got <= 0) {
            std::fprintf(stderr, "the server ended\n");
            std::exit(1);
        }
        server.received.append(buffer, static_cast<std::size_t>(got));
    }
}

// Waits for the diagnostics of a document's version.
void wait_for_diagnostics(Server& server, const std::string& uri, long long version) {
    for (;;) {
        json message = next_message(server);
        if (message.value("method", "") == "textDocument/publishDiagnostics" &&
            message["params"]["uri"] == uri && message["params"]["version"] == version)
            return;
    }
}

// The server's CPU time so far, in seconds, from /proc.
double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; fields >> field; ++index)
        if (index == 14 || index == 15)
            ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status, in kB.
long status_kilobytes(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(name + ":"))
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

void open_document(Server& server, const std::string& uri, const std::string& text) {
    send(server, {{"jsonrpc", "2.0"},
                  {"method", "textDocument/didOpen"},
                  {"params",
                   {{"textDocument",
                     {{"uri", uri}, {"languageId", "xbase"}, {"version", 1}, {"text", text}}}}}});
    wait_for_diagnostics(server, uri, 1);
}

void finish(Server& server) {
    send(server, {{"jsonrpc", "2.0"}, {"id", 99}, {"method", "shutdown"}});
    send(server, {{"jsonrpc", "2.0"}, {"method", "exit"}});
    close(server.to);
    int status = 0;
    waitpid(server.pid, &status, 0);
}

} // namespace

int main() {
    std::string text = generated_program(document_lines);
    Server server = start_server();
    send(server, {{"jsonrpc", "2.0"},
                  {"id", 1},
                  {"method", "initialize"},
                  {"params", {{"capabilities", json::object()}}}});
    next_message(server);
    send(server, {{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
    const std::string uri = "file:///bench/PROGRAM.PRG";
    open_document(server, uri, text);

    // In the comment line of the routine in the middle of the program.
    const int line = document_lines / 2 + 1;
    std::vector<double> latencies;
    double cpu_before = cpu_seconds(server.pid);
    for (int change = 0; change < changes; ++change) {
        bool typing = change % 2 == 0;
        json range = {{"start", {{"line", line}, {"character", 10}}},
                      {"end", {{"line", line}, {"character", typing ? 10 : 11}}}};
        json params = {
            {"textDocument", {{"uri", uri}, {"version", change + 2}}},
            {"contentChanges", json::array({{{"range", range}, {"text", typing ? "x" : ""}}})}};
        auto start = std::chrono::steady_clock::now();
        send(server,
             {{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"}, {"params", params}});
        wait_for_diagnostics(server, uri, change + 2);
        std::chrono::duration<double, std::milli> elapsed =
            std::chrono::steady_clock::now() - start;
        latencies.push_back(elapsed.count());
    }
    double cpu_per_change = (cpu_seconds(server.pid) - cpu_before) / changes * 1000;
    std::sort(latencies.begin(), latencies.end());
    std::printf("one-character change in a %d-line document (%zu bytes), %d changes:\n",
                document_lines, text.size(), changes);
    std::printf("  latency until fresh diagnostics: median %.2f ms, worst %.2f ms\n",
                latencies[latencies.size() / 2], latencies.back());
    std::printf("  server CPU time per change: %.2f ms\n", cpu_per_change);

    for (int document = 2; document <= open_documents; ++document)
        open_document(server, "file:///bench/PROGRAM" + std::to_string(document) + ".PRG", text);
    std::printf("%d documents of %d lines open: peak memory %ld kB (now %ld kB)\n", open_documents,
                document_lines, status_kilobytes(server.pid, "VmHWM"),
                status_kilobytes(server.pid, "VmRSS"));
    finish(server);
    return 0;
}
