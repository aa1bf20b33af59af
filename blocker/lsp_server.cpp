// The editor server's loop: messages read and framed, dispatched by their
// method through a table, answered in order; the checks of changed
// documents wait until no message is waiting, so that changes arriving
// faster than a check takes are merged and only the newest text is checked.
#include "blocker/lsp_server.h"

#include "blocker/dialects.h"

#include "blocker/dialect_choice.h"
#include "blocker/lsp_dialect.h"
#include "blocker/lsp_features.h"
#include "blocker/lsp_framing.h"
#include "blocker/lsp_outline.h"
#include "blocker/lsp_positions.h"
#include "blocker/lsp_protocol.h"
#include "console/descriptor_io.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The widest indent level accepted.
constexpr std::size_t max_indent_width = 32;

// Most bytes read in one turn before the messages read are handled.
constexpr std::size_t turn_bytes = 16 * 1024 * 1024;

struct OpenDocument {
    Document document;
    Outline outline;
    bool outline_current = false;  // the outline is of the text as it is
    std::optional<Dialect> chosen; // the dialect chosen for the text, when bw chooses
    bool diagnostics_due = false;  // the editor has not seen this text's findings
};

struct ServerState {
    bool initialized = false; // initialize answered
    bool shut_down = false;   // shutdown answered
    bool exited = false;      // exit received
    Dialect dialect = Dialect::automatic;
    std::map<std::string, OpenDocument, std::less<>> documents;
    std::vector<json> cancelled; // ids of requests cancelled before they were answered
    std::string output;          // framed messages not yet written
};

// A line on standard error, where editors keep a server's log.
void log_line(std::string_view text) {
    std::string line = "bw --lsp: " + std::string(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Queues a message for the editor.
void send(ServerState& state, const json& message) {
    state.output += framed(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

// The dialect named in the settings; none for a name bw does not know.
std::optional<Dialect> settings_dialect(std::string_view name) {
    return dialect_named(name);
}

// Takes the dialect from a settings object holding "dialect"; a name bw
// does not know is logged and changes nothing.
void take_dialect(ServerState& state, const json& settings) {
    if (!settings.is_object() || !settings.contains("dialect"))
        return;
    const json& name = settings["dialect"];
    std::optional<Dialect> dialect =
        name.is_string() ? settings_dialect(name.get_ref<const std::string&>()) : std::nullopt;
    if (!dialect) {
        log_line("unknown dialect " + name.dump() + " (" + std::string(dialect_names()) + ")");
        return;
    }
    if (*dialect != state.dialect) {
        state.dialect = *dialect;
        for (auto& [uri, open] : state.documents) {
            open.outline_current = false;
            open.diagnostics_due = true;
        }
    }
}

// The open document a request names by params.textDocument.uri.
OpenDocument& named_document(ServerState& state, const json& params) {
    const json& identifier = member(params, "textDocument", "params");
    const std::string& uri = string_member(identifier, "uri", "params.textDocument");
    auto found = state.documents.find(uri);
    if (found == state.documents.end())
        throw ProtocolError{invalid_params, "document not open: " + uri};
    return found->second;
}

// The document's outline, checked again when its text has changed.
const Outline& current_outline(ServerState& state, OpenDocument& open) {
    if (!open.outline_current) {
        Dialect dialect = state.dialect;
        if (dialect == Dialect::automatic) {
            if (!open.chosen)
                open.chosen = choose_dialect(open.document.text).dialect;
            dialect = *open.chosen;
        }
        open.outline = outline_text(open.document.text, dialect);
        open.outline_current = true;
    }
    return open.outline;
}

// The document has new text: its outline is old, its findings are due.
void changed(OpenDocument& open) {
    open.outline_current = false;
    open.diagnostics_due = true;
}

// --- Requests ---

// The server's capabilities: incremental changes, UTF-16 positions.
json initialize(ServerState& state, const json& params) {
    if (state.initialized)
        throw ProtocolError{invalid_request, "initialize was received before"};
    if (params.is_object() && params.contains("initializationOptions"))
        take_dialect(state, params["initializationOptions"]);
    state.initialized = true;
    json capabilities = {
        {"positionEncoding", "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
        {"foldingRangeProvider", true},
        {"documentSymbolProvider", true},
        {"documentFormattingProvider", true},
        {"documentRangeFormattingProvider", true},
        {"documentHighlightProvider", true},
    };
    return {{"capabilities", capabilities},
            {"serverInfo", {{"name", "bw"}, {"version", KIT_VERSION}}}};
}

json shutdown(ServerState& state, const json&) {
    state.shut_down = true;
    return nullptr;
}

json folding_range(ServerState& state, const json& params) {
    OpenDocument& open = named_document(state, params);
    return folding_ranges_json(open.document, current_outline(state, open));
}

json document_symbol(ServerState& state, const json& params) {
    OpenDocument& open = named_document(state, params);
    return document_symbols_json(open.document, current_outline(state, open));
}

json document_highlight(ServerState& state, const json& params) {
    Position position = position_member(params, "position", "params");
    OpenDocument& open = named_document(state, params);
    return highlights_json(open.document, current_outline(state, open), position);
}

// The indentation asked for in params.options.
IndentOptions indent_options(const json& params) {
    const json& options = member(params, "options", "params");
    std::size_t width = unsigned_member(options, "tabSize", "params.options");
    if (width > max_indent_width)
        throw ProtocolError{invalid_params, "params.options.tabSize must be at most " +
                                                std::to_string(max_indent_width)};
    bool spaces = bool_member(options, "insertSpaces", "params.options");
    return {width, spaces};
}

json formatting(ServerState& state, const json& params) {
    IndentOptions options = indent_options(params);
    OpenDocument& open = named_document(state, params);
    return indentation_edits_json(open.document, current_outline(state, open), options, 0,
                                  open.document.line_starts.size() - 1);
}

// Re-indents the lines the range touches; a range that ends at the start
// of a line leaves that line alone.
json range_formatting(ServerState& state, const json& params) {
    IndentOptions options = indent_options(params);
    OpenDocument& open = named_document(state, params);
    Range range = range_member(params, "range", "params");
    std::size_t last = range.end.line;
    if (range.end.character == 0 && last > range.start.line)
        --last;
    return indentation_edits_json(open.document, current_outline(state, open), options,
                                  range.start.line, last);
}

// --- Notifications ---

void initialized(ServerState&, const json&) {}

void exit_notification(ServerState& state, const json&) {
    state.exited = true;
}

// Ids of requests the editor no longer wants answered.
void cancel_request(ServerState& state, const json& params) {
    const json& id = member(params, "id", "params");
    if (!id.is_number_integer() && !id.is_string())
        throw ProtocolError{invalid_params, "params.id must be a number or a string"};
    state.cancelled.push_back(id);
}

void did_open(ServerState& state, const json& params) {
    const json& item = member(params, "textDocument", "params");
    const std::string& uri = string_member(item, "uri", "params.textDocument");
    const std::string& text = string_member(item, "text", "params.textDocument");
    const json& version = member(item, "version", "params.textDocument");
    if (!version.is_number_integer())
        throw ProtocolError{invalid_params, "params.textDocument.version must be a number"};
    OpenDocument& open = state.documents[uri];
    set_text(open.document, text);
    open.chosen.reset();
    open.document.version = version.get<long long>();
    changed(open);
}

// Applies the changes in order: a change without a range is the whole text.
void did_change(ServerState& state, const json& params) {
    OpenDocument& open = named_document(state, params);
    const json& item = member(params, "textDocument", "params");
    const json& version = member(item, "version", "params.textDocument");
    if (!version.is_number_integer())
        throw ProtocolError{invalid_params, "params.textDocument.version must be a number"};
    const json& changes = member(params, "contentChanges", "params");
    if (!changes.is_array())
        throw ProtocolError{invalid_params, "params.contentChanges must be an array"};
    Document& document = open.document;
    for (const json& change : changes) {
        const std::string& text = string_member(change, "text", "params.contentChanges[]");
        if (!change.contains("range")) {
            set_text(document, text);
            open.chosen.reset();
            continue;
        }
        Range range = range_member(change, "range", "params.contentChanges[]");
        if (lines_may_change_dialect(document, range.start.line, range.end.line))
            open.chosen.reset();
        if (!edit_text(document, range.start, range.end, text)) {
            log_line("a change whose range ends before it starts was left out");
            continue;
        }
        std::size_t new_lines = 0;
        for (char c : text)
            new_lines += c == '\n' || c == '\r' ? 1 : 0;
        if (lines_may_change_dialect(document, range.start.line, range.start.line + new_lines))
            open.chosen.reset();
    }
    document.version = version.get<long long>();
    changed(open);
}

// A closed document is forgotten and its findings taken back.
void did_close(ServerState& state, const json& params) {
    const json& item = member(params, "textDocument", "params");
    const std::string& uri = string_member(item, "uri", "params.textDocument");
    if (state.documents.erase(uri) == 0)
        throw ProtocolError{invalid_params, "document not open: " + uri};
    send(state, notification_message("textDocument/publishDiagnostics",
                                     {{"uri", uri}, {"diagnostics", json::array()}}));
}

// settings.bw.dialect, as an editor sends its workspace settings.
void did_change_configuration(ServerState& state, const json& params) {
    const json& settings = member(params, "settings", "params");
    if (settings.is_object() && settings.contains("bw"))
        take_dialect(state, settings["bw"]);
}

using RequestHandler = json (*)(ServerState&, const json&);
using NotificationHandler = void (*)(ServerState&, const json&);

struct RequestEntry {
    std::string_view method;
    RequestHandler handler;
};

struct NotificationEntry {
    std::string_view method;
    NotificationHandler handler;
};

constexpr RequestEntry request_table[] = {
    {"initialize", initialize},
    {"shutdown", shutdown},
    {"textDocument/foldingRange", folding_range},
    {"textDocument/documentSymbol", document_symbol},
    {"textDocument/documentHighlight", document_highlight},
    {"textDocument/formatting", formatting},
    {"textDocument/rangeFormatting", range_formatting},
};

constexpr NotificationEntry notification_table[] = {
    {"initialized", initialized},
    {"exit", exit_notification},
    {"$/cancelRequest", cancel_request},
    {"textDocument/didOpen", did_open},
    {"textDocument/didChange", did_change},
    {"textDocument/didClose", did_close},
    {"workspace/didChangeConfiguration", did_change_configuration},
};

// Whether a request was cancelled; the id is taken off the list.
bool take_cancelled(ServerState& state, const json& id) {
    for (auto at = state.cancelled.begin(); at != state.cancelled.end(); ++at) {
        if (*at == id) {
            state.cancelled.erase(at);
            return true;
        }
    }
    return false;
}

// Answers a request: by the life cycle first, then by its handler.
void handle_request(ServerState& state, const json& id, std::string_view method,
                    const json& params) {
    if (take_cancelled(state, id)) {
        send(state, error_message(id, request_cancelled, "the request was cancelled"));
        return;
    }
    const RequestEntry* entry = nullptr;
    for (const RequestEntry& candidate : request_table)
        if (candidate.method == method)
            entry = &candidate;
    try {
        if (!state.initialized && method != "initialize")
            throw ProtocolError{server_not_initialized, "initialize was not received"};
        if (state.shut_down)
            throw ProtocolError{invalid_request, "shutdown was received"};
        if (!entry)
            throw ProtocolError{method_not_found, "unknown method " + std::string(method)};
        send(state, result_message(id, entry->handler(state, params)));
    } catch (const ProtocolError& error) {
        send(state, error_message(id, error.code, error.message));
    } catch (const json::exception& error) {
        send(state, error_message(id, invalid_params, error.what()));
    } catch (const std::exception& error) {
        // Out of memory and the like: this request fails, the server goes on.
        send(state, error_message(id, internal_error, error.what()));
    }
}

// Handles a notification; before initialize and after shutdown only exit.
// What cannot be done is logged, as a notification has no answer.
void handle_notification(ServerState& state, std::string_view method, const json& params) {
    if (method != "exit" && (!state.initialized || state.shut_down))
        return;
    for (const NotificationEntry& entry : notification_table) {
        if (entry.method != method)
            continue;
        try {
            entry.handler(state, params);
        } catch (const ProtocolError& error) {
            log_line(std::string(method) + ": " + error.message);
        } catch (const std::exception& error) {
            log_line(std::string(method) + ": " + error.what());
        }
        return;
    }
}

// Handles one message: a request, a notification, or an answer to a
// request of the server's, which it never sends and so ignores. A message
// that is not JSON arrives discarded.
void handle_message(ServerState& state, const json& message) {
    if (message.is_discarded()) {
        log_line("a message that is not JSON");
        send(state, error_message(nullptr, parse_error, "the message is not JSON"));
        return;
    }
    if (!message.is_object()) {
        log_line("a message that is no object");
        send(state, error_message(nullptr, invalid_request, "the message must be an object"));
        return;
    }
    auto id_at = message.find("id");
    bool has_id = id_at != message.end();
    json id = has_id ? *id_at : json(nullptr);
    bool id_sound = has_id && (id.is_number_integer() || id.is_string());
    auto invalid = [&](std::string_view why) {
        log_line(why);
        if (has_id)
            send(state, error_message(id_sound ? id : json(nullptr), invalid_request, why));
    };
    auto version = message.find("jsonrpc");
    if (version == message.end() || *version != "2.0")
        return invalid("the message's jsonrpc must be \"2.0\"");
    auto method = message.find("method");
    if (method == message.end()) {
        if (has_id && (message.contains("result") || message.contains("error")))
            return; // an answer: the server sends no requests
        return invalid("the message has no method");
    }
    if (!method->is_string())
        return invalid("the message's method must be a string");
    if (has_id && !id_sound)
        return invalid("the message's id must be a number or a string");
    static const json no_params = json::object();
    // Clients send null for the requests without parameters, too.
    auto params_at = message.find("params");
    const json& params =
        params_at == message.end() || params_at->is_null() ? no_params : *params_at;
    const std::string& name = method->get_ref<const std::string&>();
    if (!params.is_object() && !params.is_array()) {
        std::string why = name + ": params must be an object or an array";
        if (!has_id)
            return log_line(why);
        return send(state, error_message(id, invalid_params, why));
    }
    if (has_id)
        handle_request(state, id, name, params);
    else if (name != "$/cancelRequest") // noted before the turn's messages were handled
        handle_notification(state, name, params);
}

// Publishes the findings of every document whose text the editor has not
// had them for.
void publish_due_diagnostics(ServerState& state) {
    for (auto& [uri, open] : state.documents) {
        if (!open.diagnostics_due)
            continue;
        open.diagnostics_due = false;
        try {
            const Outline& outline = current_outline(state, open);
            send(state, notification_message("textDocument/publishDiagnostics",
                                             diagnostics_json(uri, open.document, outline)));
        } catch (const std::exception& error) {
            log_line("checking " + uri + " failed: " + error.what());
        }
    }
}

// Whether bytes wait to be read, without waiting.
bool input_waiting(int input) {
    pollfd waiting{input, POLLIN, 0};
    return poll(&waiting, 1, 0) > 0;
}

// Writes the queued messages whole; false when the editor is gone.
bool write_output(ServerState& state, int output) {
    if (!write_all(output, state.output.data(), state.output.size()))
        return false;
    state.output.clear();
    return true;
}

// Reads what has arrived, waiting for the first bytes; false at the end of
// the input or when it cannot be read.
bool read_input(FrameReader& reader, int input) {
    char buffer[65536];
    std::size_t total = 0;
    do {
        ssize_t got = read(input, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        feed_frames(reader, std::string_view(buffer, static_cast<std::size_t>(got)));
        total += static_cast<std::size_t>(got);
    } while (total < turn_bytes && input_waiting(input));
    return true;
}

// The messages framed so far, in order, read as JSON (discarded when they
// are not); bad headers are answered.
std::vector<json> take_messages(ServerState& state, FrameReader& reader) {
    std::vector<json> messages;
    for (;;) {
        Frame frame = next_frame(reader);
        if (frame.kind == FrameKind::need_more)
            return messages;
        if (frame.kind == FrameKind::message) {
            messages.push_back(json::parse(protocol_text(frame.body), nullptr, false));
        } else {
            log_line("bad header: " + frame.problem);
            send(state, error_message(nullptr, parse_error, "bad header: " + frame.problem));
        }
    }
}

// Notes the cancellations among the messages before any is handled, so
// that a request cancelled in the same read is answered as cancelled.
void note_cancellations(ServerState& state, const std::vector<json>& messages) {
    for (const json& message : messages) {
        if (message.is_object() && !message.contains("id") &&
            message.value("method", json()) == "$/cancelRequest")
            handle_notification(state, "$/cancelRequest", message.value("params", json()));
    }
}

} // namespace

// Turn by turn: read what has arrived, handle its messages in order, and
// when nothing more waits, publish the findings that are due.
int run_language_server(int input, int output) {
    ServerState state;
    FrameReader reader;
    bool input_open = true;
    while (input_open && !state.exited) {
        input_open = read_input(reader, input);
        std::vector<json> messages = take_messages(state, reader);
        note_cancellations(state, messages);
        for (const json& message : messages) {
            if (state.exited)
                break;
            handle_message(state, message);
        }
        state.cancelled.clear();
        if (!state.exited && !input_waiting(input))
            publish_due_diagnostics(state);
        if (!write_output(state, output))
            return 1;
    }
    return state.shut_down ? 0 : 1;
}
