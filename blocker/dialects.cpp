// The dialects' names.
#include "blocker/dialects.h"

#include <array>

namespace {

struct DialectName {
    Dialect dialect;
    std::string_view name;
    std::string_view title;
};

constexpr std::array<DialectName, 4> names{{
    {Dialect::dbase3, "dbase3", "DBASE III"},
    {Dialect::clipper, "clipper", "CLIPPER 5"},
    {Dialect::foxpro, "foxpro", "FOXPRO 2"},
    {Dialect::harbour, "harbour", "HARBOUR"},
}};

// The row of a dialect.
const DialectName& row_of(Dialect dialect) {
    for (const DialectName& row : names)
        if (row.dialect == dialect)
            return row;
    return names[0];
}

} // namespace

// Looks the name up.
std::optional<Dialect> dialect_named(std::string_view name) {
    for (const DialectName& row : names)
        if (row.name == name)
            return row.dialect;
    return std::nullopt;
}

// The command line's name.
std::string_view dialect_name(Dialect dialect) {
    return row_of(dialect).name;
}

// The option report's name.
std::string_view dialect_title(Dialect dialect) {
    return row_of(dialect).title;
}

// Every name, for messages.
std::string_view dialect_names() {
    return "dbase3, clipper, harbour or foxpro";
}
