// Command line parsing: the classic command tail and the Unix-style modes.
#include "blocker/command_line.h"

#include "blocker/named_values.h"
#include "blocker/word_scan.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace {

constexpr std::size_t max_name_length = 13;
constexpr std::size_t max_base_length = 8;

// The source name formed from the first word: ".PRG" added when no
// extension is given, a base name longer than 8 characters cut to 8.
std::string source_name(const std::string& word) {
    std::size_t dot = word.find('.');
    std::string name;
    if (dot == std::string::npos)
        name = word.substr(0, max_base_length) + ".PRG";
    else if (dot > max_base_length)
        name = word.substr(0, max_base_length) + word.substr(dot, 4);
    else
        name = word;
    return name.substr(0, max_name_length);
}

} // namespace

// The classic dialect options: the letter after "/" and its dialect.
constexpr std::array<NamedValue<Dialect>, 4> dialect_options{{
    {"C", Dialect::clipper},
    {"H", Dialect::harbour},
    {"X", Dialect::foxpro},
    {"V", Dialect::vfp},
}};

// Lower case, as the user is told to type an option.
std::string lower_case(std::string_view word) {
    std::string lower(word);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Reads the names and options off the tail.
CommandLine parse_command_tail(std::string tail) {
    CommandLine result;
    RunSettings& settings = result.settings;
    to_upper_case(tail);
    WordScan scan;
    start_scan(scan, tail);
    if (!next_word(scan, name_chars_with_dot()) || scan.current_word == "/") {
        result.show_usage = true;
        return result;
    }
    std::string word(scan.current_word);
    settings.input_name = source_name(word);
    settings.copy_name = word.substr(0, std::min(word.find('.'), max_base_length)) + ".TAB";

    if (next_word(scan, name_chars_with_dot()) && scan.current_word != "/") {
        settings.output_name = scan.current_word.substr(0, max_name_length);
        next_word(scan, name_chars());
    }
    std::string dialect_word; // the dialect option given first
    while (!scan.end_flag) {
        if (scan.current_word == "/") {
            if (next_word(scan, name_chars())) {
                if (scan.current_word == "P") {
                    settings.printer_option = true;
                    settings.output_name = "$LST";
                } else if (scan.current_word == "F") {
                    settings.format_option = true;
                } else if (scan.current_word == "G") {
                    settings.graphic_option = true;
                } else if (const NamedValue<Dialect>* dialect =
                               named_entry(dialect_options, scan.current_word)) {
                    if (!dialect_word.empty() && dialect->value != settings.dialect &&
                        result.error.empty())
                        result.error = "/" + lower_case(dialect_word) + " and /" +
                                       lower_case(scan.current_word) +
                                       " name two dialects; give one";
                    if (dialect_word.empty())
                        dialect_word = scan.current_word;
                    settings.dialect = dialect->value;
                } else {
                    result.messages.push_back("INVALID OPTION SPECIFIED");
                }
            }
        } else {
            result.messages.push_back("INVALID OPTION:  " + std::string(scan.current_word));
        }
        next_word(scan, name_chars());
    }
    return result;
}

namespace {

// A long option of a Unix-style mode.
struct LongOption {
    std::string_view name; // without its "--"
    BwMode mode;
    bool takes_value;
    bool repeatable;
    std::string_view sample; // a value to show in an example
};

// The options of every mode. An option of several modes has a row for each;
// the first row names the mode that an example shows.
constexpr std::array<LongOption, 18> long_options{{
    {"dialect", BwMode::check, true, false, "clipper"},
    {"format", BwMode::check, true, false, "json"},
    {"jobs", BwMode::check, true, false, "4"},
    {"exclude", BwMode::check, true, true, "old/*"},
    {"sarif-root", BwMode::check, true, false, "."},
    {"no-ignore", BwMode::check, false, false, ""},
    {"verbose", BwMode::check, false, false, ""},
    {"warnings-as-errors", BwMode::check, false, false, ""},
    {"dialect", BwMode::format, true, false, "clipper"},
    {"indent", BwMode::format, true, false, "3"},
    {"check", BwMode::format, false, false, ""},
    {"diff", BwMode::format, false, false, ""},
    {"stdout", BwMode::format, false, false, ""},
    {"trim", BwMode::format, false, false, ""},
    {"verbose", BwMode::format, false, false, ""},
    {"stdio", BwMode::lsp, false, false, ""},
    {"exclude", BwMode::format, true, true, "old/*"},
    {"jobs", BwMode::format, true, false, "4"},
}};

// The modes, as the first argument names them.
struct ModeName {
    std::string_view option;
    BwMode mode;
    std::string_view described; // as a message names it
    std::string_view operands;  // what follows the options in an example
};
constexpr std::array<ModeName, 3> mode_names{{
    {"--check", BwMode::check, "the check mode", " FILE"},
    {"--format", BwMode::format, "the format mode", " FILE"},
    {"--lsp", BwMode::lsp, "the language server", ""},
}};

// The mode that a word names, if it names one.
const ModeName* mode_named(std::string_view word) {
    for (const ModeName& name : mode_names)
        if (name.option == word)
            return &name;
    return nullptr;
}

// The name of a mode.
const ModeName& name_of(BwMode mode) {
    for (const ModeName& name : mode_names)
        if (name.mode == mode)
            return name;
    return mode_names.front();
}

// The option `name` of `mode`, or of the first mode that has it when `mode`
// is classic.
const LongOption* long_option(std::string_view name, BwMode mode) {
    for (const LongOption& option : long_options)
        if (option.name == name && (option.mode == mode || mode == BwMode::classic))
            return &option;
    return nullptr;
}

// A long option split at its "=": the name without "--", and the value.
struct OptionWord {
    std::string_view name;
    std::optional<std::string_view> value;
};

OptionWord split_option(std::string_view word) {
    word.remove_prefix(2);
    std::size_t equals = word.find('=');
    if (equals == std::string_view::npos)
        return {word, std::nullopt};
    return {word.substr(0, equals), word.substr(equals + 1)};
}

// "--dialect belongs to the check mode: bw --check --dialect=clipper FILE".
std::string belongs_elsewhere(const LongOption& option, std::optional<std::string_view> value) {
    const ModeName& mode = name_of(option.mode);
    std::string example = "bw " + std::string(mode.option) + " --" + std::string(option.name);
    if (option.takes_value)
        example += "=" + std::string(value && !value->empty() ? *value : option.sample);
    return "--" + std::string(option.name) + " belongs to " + std::string(mode.described) + ": " +
           example + std::string(mode.operands);
}

// Why a word of the classic form that starts with "-" cannot stand there;
// `next` is the word after it, which may be its value.
std::string classic_form_error(std::string_view word, std::optional<std::string_view> next) {
    if (word == "-")
        return "- (standard input) is read by the check and format modes: bw --check -";
    if (!word.starts_with("--"))
        return "unknown option " + std::string(word);
    OptionWord option = split_option(word);
    std::string named = "--" + std::string(option.name);
    const ModeName* mode = mode_named(named);
    if (mode != nullptr && !option.value)
        return named + " is a mode of its own and comes first: bw " + named +
               std::string(mode->operands);
    if (const LongOption* known = long_option(option.name, BwMode::classic))
        return belongs_elsewhere(*known, option.value ? option.value : next);
    return "unknown option " + std::string(word);
}

// Reads the options and paths of a Unix-style mode.
void read_mode_arguments(const std::vector<std::string>& arguments, BwCommand& command) {
    std::vector<std::string> options;
    std::vector<std::string> paths;
    std::vector<std::string> given; // options met so far, by name
    std::string dialect;            // the --dialect value given first
    bool options_ended = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string_view word = arguments[i];
        if (options_ended || word == "-" || !word.starts_with("-")) {
            // A path that starts with "-" after "--" is made one that cannot
            // be taken for an option.
            std::string path(word);
            if (path == "-") {
                if (command.mode == BwMode::check)
                    path = "/dev/stdin";
            } else if (path.starts_with("-")) {
                path = "./" + path;
            }
            paths.push_back(path);
            continue;
        }
        if (word == "--") {
            options_ended = true;
            continue;
        }
        if (!word.starts_with("--")) {
            command.error = "unknown option " + std::string(word);
            return;
        }
        OptionWord option = split_option(word);
        const LongOption* known = long_option(option.name, command.mode);
        if (known == nullptr) {
            std::string named = "--" + std::string(option.name);
            if (const ModeName* mode = mode_named(named))
                command.error =
                    named + " is a mode of its own: bw " + named + std::string(mode->operands);
            else if (const LongOption* elsewhere = long_option(option.name, BwMode::classic))
                command.error = belongs_elsewhere(*elsewhere, option.value);
            else
                command.error = "unknown option " + std::string(word);
            return;
        }
        std::string name = "--" + std::string(option.name);
        std::string value;
        if (known->takes_value) {
            if (option.value) {
                value = *option.value;
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                command.error = name + " needs a value: " + name + "=" + std::string(known->sample);
                return;
            }
        } else if (option.value) {
            command.error = name + " takes no value";
            return;
        }
        if (!known->repeatable && std::ranges::find(given, name) != given.end()) {
            command.error = option.name == "dialect"
                                ? "--dialect=" + dialect + " and --dialect=" + value +
                                      " name two dialects; give one"
                                : name + " is given twice";
            return;
        }
        given.push_back(name);
        if (option.name == "dialect")
            dialect = value;
        options.push_back(known->takes_value ? name + "=" + value : name);
    }
    if (command.mode == BwMode::lsp && !paths.empty()) {
        command.error = "the language server takes no files; the editor sends them";
        return;
    }
    command.arguments = std::move(options);
    command.arguments.insert(command.arguments.end(), paths.begin(), paths.end());
}

} // namespace

// Finds the mode and reads the arguments for it.
BwCommand read_command_line(const std::vector<std::string>& arguments) {
    BwCommand command;
    if (arguments.empty()) {
        command.mode = BwMode::help;
        command.status = 2;
        return command;
    }
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help") {
            command.mode = BwMode::help;
            return command;
        }
        if (argument == "--version") {
            command.mode = BwMode::version;
            return command;
        }
    }
    if (const ModeName* mode = mode_named(arguments.front())) {
        command.mode = mode->mode;
        read_mode_arguments(arguments, command);
        return command;
    }
    std::string tail;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i].starts_with("-")) {
            command.error = classic_form_error(
                arguments[i], i + 1 < arguments.size()
                                  ? std::optional<std::string_view>(arguments[i + 1])
                                  : std::nullopt);
            return command;
        }
        tail += (tail.empty() ? "" : " ") + arguments[i];
    }
    command.error = parse_command_tail(tail).error;
    command.arguments = arguments;
    return command;
}
