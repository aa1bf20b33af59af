// File names as on the PC's file system: an existing file is found whatever
// the letter case of its name. Only the letters A-Z and a-z are folded;
// every other byte (é and É, for one) must match as it is.
#pragma once

#include <optional>
#include <string>

// The path of an existing file or folder whose every part matches `name`'s
// regardless of the case of A-Z: `name` itself when it exists as typed,
// else in each folder the first matching entry in byte order; none when
// nothing matches.
std::optional<std::string> existing_path(const std::string& name);

// The path existing_path gives; where a part matches nothing, the
// folders found before it and the rest of `name` as it is (so that a new
// file gets its name as the program forms it).
std::string find_file(const std::string& name);
