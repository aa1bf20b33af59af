// The options, refusals and file errors the check and format modes share.
#include "blocker/mode_run.h"

#include "blocker/file_names.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

bool option_value(std::string_view word, std::string_view name, std::string_view& value) {
    if (!word.starts_with(name) || word.size() <= name.size() || word[name.size()] != '=')
        return false;
    value = word.substr(name.size() + 1);
    return true;
}

std::string read_mode_word(const std::string& argument, ModeOptions& options) {
    std::string_view word = argument;
    std::string_view value;
    if (option_value(word, "--dialect", value)) {
        std::optional<Dialect> dialect = dialect_named(value);
        if (!dialect)
            return "unknown dialect " + std::string(value) + " (" + std::string(dialect_names()) +
                   ")";
        options.dialect = *dialect;
    } else if (option_value(word, "--jobs", value)) {
        unsigned jobs = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
        if (error != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > 1024)
            return "--jobs takes a number from 1 to 1024, not " + std::string(value);
        options.jobs = jobs;
    } else if (option_value(word, "--exclude", value)) {
        options.excludes.emplace_back(value);
    } else if (word == "--verbose") {
        options.verbose = true;
    } else if (word.starts_with("--")) {
        return "unknown option " + argument;
    } else {
        options.paths.push_back(argument);
    }
    return "";
}

int refuse(const std::string& refusal) {
    std::fprintf(stderr, "bw: %s\n", refusal.c_str());
    return 2;
}

std::string cannot_be_read(int error) {
    return std::string("cannot be read: ") + std::strerror(error);
}

std::string file_error(const std::string& path, const std::string& what) {
    return path + ": error: " + what + "\n";
}

UniqueFd open_entry(const TreeEntry& entry, int& error) {
    error = entry.error;
    if (error != 0)
        return UniqueFd();
    UniqueFd file(open_named_file(entry.path));
    if (!file.is_open())
        error = errno;
    return file;
}
