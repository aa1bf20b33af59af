// What the check and format modes share: the options both take, the
// refusal of a command line that cannot be run, the walk from the paths
// named to the files they stand for, the ordered run of those files on the
// workers, and the words of a file that cannot be read.
#pragma once

#include "blocker/dialects.h"
#include "blocker/ordered_runner.h"
#include "blocker/source_tree.h"
#include "console/unique_fd.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The options both modes take, and the paths named.
struct ModeOptions {
    Dialect dialect = Dialect::automatic; // each file's own unless --dialect names one
    unsigned jobs = 0;                    // 0: one per processor bw may run on
    bool verbose = false;                 // a note on standard error or output with each file
    std::vector<std::string> excludes;    // --exclude globs
    std::vector<std::string> paths;
};

// The value of "--name=value" when `word` is that option.
bool option_value(std::string_view word, std::string_view name, std::string_view& value);

// Reads a word that is none of the mode's own options: --dialect, --jobs,
// --exclude, --verbose, or a path. The reason when it cannot be run (an
// option no mode takes, a value out of range), else "".
std::string read_mode_word(const std::string& argument, ModeOptions& options);

// Writes why the command line cannot be run; the exit status for it.
int refuse(const std::string& refusal);

// "cannot be read: " and the reason, for a file_error line.
std::string cannot_be_read(int error);

// A line for standard error on a file: "path: error: what".
std::string file_error(const std::string& path, const std::string& what);

// Opens the file of a walked entry; when it cannot be, the descriptor is
// closed and `error` holds the errno.
UniqueFd open_entry(const TreeEntry& entry, int& error);

// What a worker keeps from file to file: the reader's buffer, which a
// small file would otherwise pay for in full.
struct WorkerState {
    std::vector<char> read_buffer;
};

// Runs the files the paths named stand for (a folder's files as the walk
// finds them, "-" as standard input where `dash_is_standard_input`), in the
// order named, on as many workers as --jobs asks: `Task` holds the walked
// entry as `entry`; `work`, `give_part`, `give` and `pause` as
// run_in_order takes them.
template <class Task, class Part, class Work, class GivePart, class Give, class Pause>
void run_named_files(ModeOptions& options, bool dash_is_standard_input, Work&& work,
                     GivePart&& give_part, Give&& give, Pause&& pause) {
    SourceTree tree;
    tree.arguments = std::move(options.paths);
    tree.excludes = std::move(options.excludes);
    tree.dash_is_standard_input = dash_is_standard_input;
    unsigned jobs = options.jobs > 0 ? options.jobs : processor_count();
    run_in_order<Task, Part, WorkerState>(
        jobs, [&](Task& task) { return next_tree_entry(tree, task.entry); },
        std::forward<Work>(work), std::forward<GivePart>(give_part), std::forward<Give>(give),
        std::forward<Pause>(pause));
}
