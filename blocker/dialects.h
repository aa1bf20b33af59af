// The dialects' names, as the command line and the editor's settings give
// them, and as the option report and the notes show them.
#pragma once

#include "blocker/keywords.h"

#include <optional>
#include <string_view>

// The dialect a name stands for ("auto", "dbase3", "clipper", "harbour",
// "foxpro", "vfp"); none for a name bw does not know.
std::optional<Dialect> dialect_named(std::string_view name);

// The dialect's name as the command line takes it.
std::string_view dialect_name(Dialect dialect);

// The dialect as the classic option report names it: "CLIPPER 5".
std::string_view dialect_title(Dialect dialect);

// The dialect's name in prose: "dBASE III", "Visual FoxPro".
std::string_view dialect_full_name(Dialect dialect);

// The names bw knows, for messages: "auto, dbase3, clipper, harbour, foxpro or vfp".
std::string_view dialect_names();
