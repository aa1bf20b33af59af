// Tables of values by the names the user gives them on the command line,
// and the look-ups over them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A value by the name that chooses it.
template <class Value> struct NamedValue {
    std::string_view name;
    Value value;
};

// The entry of `table` named `name`, or nullptr.
template <class Value, std::size_t N>
const NamedValue<Value>* named_entry(const std::array<NamedValue<Value>, N>& table,
                                     std::string_view name) {
    for (const NamedValue<Value>& entry : table)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// The names of a table's entries, for a message: "text, json or sarif".
template <class Value, std::size_t N>
std::string entry_names(const std::array<NamedValue<Value>, N>& table) {
    std::string names;
    for (std::size_t i = 0; i < N; ++i)
        names += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(table[i].name);
    return names;
}
