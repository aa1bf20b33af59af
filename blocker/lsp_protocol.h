// JSON-RPC 2.0 as the editor protocol uses it: the error codes, answers and
// notifications as JSON, and the reading of a request's parameters, which
// throws a ProtocolError when they are missing or of the wrong type.
#pragma once

#include "blocker/lsp_documents.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

using json = nlohmann::json;

// The protocol's error codes.
enum ErrorCode : int {
    parse_error = -32700,
    invalid_request = -32600,
    method_not_found = -32601,
    invalid_params = -32602,
    internal_error = -32603,
    server_not_initialized = -32002,
    request_cancelled = -32800,
};

// A message that cannot be answered as asked: the code and message of the
// error answer, or of the log line for a notification.
struct ProtocolError {
    int code;
    std::string message;
};

// The answer to request `id`.
json result_message(const json& id, json result);

// The error answer to request `id` (null when the id is not known).
json error_message(const json& id, int code, std::string_view message);

// A notification from the server.
json notification_message(std::string_view method, json params);

// The member `key` of an object; a ProtocolError naming `path` when the
// value is no object or lacks it.
const json& member(const json& object, std::string_view key, std::string_view path);

// Members of given types.
const std::string& string_member(const json& object, std::string_view key, std::string_view path);
std::size_t unsigned_member(const json& object, std::string_view key, std::string_view path);
bool bool_member(const json& object, std::string_view key, std::string_view path);

// A Position or Range object.
Position position_member(const json& object, std::string_view key, std::string_view path);
struct Range {
    Position start;
    Position end;
};
Range range_member(const json& object, std::string_view key, std::string_view path);

// Positions and ranges as JSON.
json position_json(Position position);
json range_json(Position start, Position end);
