// JSON-RPC answers and the checked reading of parameters.
#include "blocker/lsp_protocol.h"

namespace {

// The name of a member for a message: its path and key.
std::string member_path(std::string_view path, std::string_view key) {
    return std::string(path) + "." + std::string(key);
}

// A ProtocolError for a member of the wrong type.
ProtocolError wrong_type(std::string_view path, std::string_view key, std::string_view type) {
    return {invalid_params, member_path(path, key) + " must be " + std::string(type)};
}

} // namespace

// {"jsonrpc":"2.0","id":...,"result":...}
json result_message(const json& id, json result) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

// {"jsonrpc":"2.0","id":...,"error":{"code":...,"message":...}}
json error_message(const json& id, int code, std::string_view message) {
    return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

// {"jsonrpc":"2.0","method":...,"params":...}
json notification_message(std::string_view method, json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

// Looks the key up in the object.
const json& member(const json& object, std::string_view key, std::string_view path) {
    if (!object.is_object())
        throw ProtocolError{invalid_params, std::string(path) + " must be an object"};
    auto found = object.find(key);
    if (found == object.end())
        throw ProtocolError{invalid_params, member_path(path, key) + " is missing"};
    return *found;
}

const std::string& string_member(const json& object, std::string_view key, std::string_view path) {
    const json& value = member(object, key, path);
    if (!value.is_string())
        throw wrong_type(path, key, "a string");
    return value.get_ref<const std::string&>();
}

// Whole numbers from 0 up, as JSON parsers mark them.
std::size_t unsigned_member(const json& object, std::string_view key, std::string_view path) {
    const json& value = member(object, key, path);
    if (!value.is_number_unsigned())
        throw wrong_type(path, key, "a whole number from 0 up");
    return value.get<std::size_t>();
}

bool bool_member(const json& object, std::string_view key, std::string_view path) {
    const json& value = member(object, key, path);
    if (!value.is_boolean())
        throw wrong_type(path, key, "true or false");
    return value.get<bool>();
}

// {"line":...,"character":...}
Position position_member(const json& object, std::string_view key, std::string_view path) {
    const json& value = member(object, key, path);
    std::string inner = member_path(path, key);
    return {unsigned_member(value, "line", inner), unsigned_member(value, "character", inner)};
}

// {"start":...,"end":...}
Range range_member(const json& object, std::string_view key, std::string_view path) {
    const json& value = member(object, key, path);
    std::string inner = member_path(path, key);
    return {position_member(value, "start", inner), position_member(value, "end", inner)};
}

json position_json(Position position) {
    return {{"line", position.line}, {"character", position.character}};
}

json range_json(Position start, Position end) {
    return {{"start", position_json(start)}, {"end", position_json(end)}};
}
