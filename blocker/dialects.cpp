// The dialects' names.
#include "blocker/dialects.h"

#include <array>

namespace {

struct DialectName {
    Dialect dialect;
    std::string_view name;
    std::string_view title;
    std::string_view full_name;
};

constexpr std::array<DialectName, 6> names{{
    {Dialect::dbase3, "dbase3", "DBASE III", "dBASE III"},
    {Dialect::clipper, "clipper", "CLIPPER 5", "Clipper 5"},
    {Dialect::harbour, "harbour", "HARBOUR", "Harbour"},
    {Dialect::foxpro, "foxpro", "FOXPRO 2", "FoxPro 2"},
    {Dialect::vfp, "vfp", "VISUAL FOXPRO", "Visual FoxPro"},
    {Dialect::automatic, "auto", "AUTOMATIC", "the dialect its constructs show"},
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

// The name in prose.
std::string_view dialect_full_name(Dialect dialect) {
    return row_of(dialect).full_name;
}

// The option report's name.
std::string_view dialect_title(Dialect dialect) {
    return row_of(dialect).title;
}

// Every name, for messages.
std::string_view dialect_names() {
    return "auto, dbase3, clipper, harbour, foxpro or vfp";
}
