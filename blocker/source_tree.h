// The files the check mode reads: the files named on the command line, and
// the .prg, .spr and .mpr files (in any letter case) of the folders named
// there, found by walking each folder depth first, in path order. Hidden
// entries (a name starting with a dot, such as .git) are skipped and
// symbolic links to folders are not followed, so a link loop ends nothing.
// The walk holds one folder's names per level it stands in, never the
// whole tree, so that it can hand out the files of any tree one by one.
#pragma once

#include <string>
#include <vector>

// One file to check, or a file or folder that could not be looked into.
struct TreeEntry {
    std::string path;            // as given, or the folder as given joined with the names below it
    int error = 0;               // errno of a failed stat or folder read, 0 for a file to check
    bool named = true;           // named on the command line, not found by a walk
    bool standard_input = false; // "-" named where it stands for standard input
};

// A name in a folder that the walk will hand out or enter. Its key is the
// name, with a "/" behind it for a folder, so that sorting the keys sorts
// the paths below them in byte order.
struct TreeName {
    std::string key;
    bool folder = false;
    int error = 0; // errno when a source name cannot be looked at (a broken link)
};

// A folder being read: its path and the names still to hand out.
struct TreeLevel {
    std::string path;
    std::vector<TreeName> names; // sorted in reverse order: the next name is the last
};

struct SourceTree {
    std::vector<std::string> arguments;  // the paths named on the command line
    std::vector<std::string> excludes;   // globs of paths the walk skips
    bool dash_is_standard_input = false; // "-" named is handed out as standard input
    std::size_t next_argument = 0;
    std::vector<TreeLevel> levels; // the folders the walk stands in, innermost last
};

// Whether `name` ends in .prg, .spr or .mpr, in any letter case.
bool is_source_name(const std::string& name);

// Whether a walked path matches an --exclude glob: the glob is matched
// (as the shell matches, "*" also across "/", but in any letter case, as
// names are found on the PC's file system) against the whole path and
// against every tail of it that starts after a "/", so "old" skips every
// folder or file named old and "src/gen/*" what lies in src/gen.
bool is_excluded(const SourceTree& tree, const std::string& path);

// Hands out the next entry; false when the tree is used up. A path named
// on the command line that is a folder (or a link to one) is walked; any
// other is handed out as a file to check, whatever its name, but "-" as
// standard input where the tree says so.
bool next_tree_entry(SourceTree& tree, TreeEntry& entry);
