// The export command: NAME[.TXT]... [--format=png|html|ansi]
// [--display=colour|mono] [-o FILE]. Each stored screen is read as the
// painter loads it and drawn as the painter's picture; a picture goes
// beside its screen as NAME.PNG or NAME.HTML, ANSI text to standard output,
// or all of it to the file named after -o ("-" for standard output).
#include "painter/export_command.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "generators/stored_screen.h"
#include "pictures/picture_files.h"

namespace {

struct ExportRequest {
    std::vector<std::string> stems; // names without ".TXT"
    PictureFormat format = PictureFormat::png;
    PictureDisplay display = PictureDisplay::colour;
    std::optional<std::string> output;
};

const char* const export_usage =
    "Usage: panelix --export NAME[.TXT]... [--format=png|html|ansi] [--display=colour|mono]\n"
    "                        [-o FILE]\n";

// Whether text ends with the suffix, whatever the case of its letters a-z.
bool ends_with_folded(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char ch = text[text.size() - suffix.size() + i];
        const char lower = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        if (lower != suffix[i])
            return false;
    }
    return true;
}

// The request of the words, or none after a message.
std::optional<ExportRequest> parse_request(const std::vector<std::string>& words) {
    ExportRequest request;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--format=png")
            request.format = PictureFormat::png;
        else if (word == "--format=html")
            request.format = PictureFormat::html;
        else if (word == "--format=ansi")
            request.format = PictureFormat::ansi;
        else if (word == "--display=colour" || word == "--display=color")
            request.display = PictureDisplay::colour;
        else if (word == "--display=mono")
            request.display = PictureDisplay::mono;
        else if (word == "-o" && i + 1 < words.size())
            request.output = words[++i];
        else if (word.starts_with("-") && word != "-") {
            std::fprintf(stderr, "panelix: unknown export option '%s'\n%s", word.c_str(),
                         export_usage);
            return std::nullopt;
        } else
            request.stems.push_back(ends_with_folded(word, ".txt") ? word.substr(0, word.size() - 4)
                                                                   : word);
    }
    if (request.stems.empty() || (request.output && request.stems.size() > 1)) {
        std::fputs(request.stems.empty() ? "panelix: --export needs the name of a stored screen\n"
                                         : "panelix: -o takes the picture of one screen only\n",
                   stderr);
        std::fputs(export_usage, stderr);
        return std::nullopt;
    }
    return request;
}

// The base name of a path, for a page's title.
std::string base_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all bytes to standard output; false when that fails.
bool write_standard_output(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
           std::fflush(stdout) == 0;
}

// One screen's picture to its place; false after a message.
bool export_screen(Console& console, const ExportRequest& request, const std::string& stem,
                   const PcFont& font) {
    PanelixState state;
    state.screen_lines.fill(std::string(work_cols, ' '));
    try {
        load_stored_screen(console, state, stem);
    } catch (const RunError& error) {
        close_all_files(console);
        std::fprintf(stderr, "panelix: %s.TXT: %s\n", stem.c_str(), error.what());
        return false;
    }
    const std::string bytes =
        picture_of(state.screen_lines, request.format, request.display, base_name(stem), font);
    // The picture takes the stored screen's name as it stands on the disk.
    const std::string found = find_file(stem + ".TXT");
    const std::string target =
        request.output ? *request.output
        : request.format == PictureFormat::ansi
            ? std::string("-")
            : found.substr(0, found.size() - 4) + picture_extension(request.format);
    if (target == "-") {
        if (write_standard_output(bytes))
            return true;
        std::fputs("panelix: the picture could not be written to standard output\n", stderr);
        return false;
    }
    try {
        write_whole_file(console, target, bytes, Durability::renamed);
    } catch (const RunError& error) {
        std::fprintf(stderr, "panelix: %s: %s\n", target.c_str(), error.what());
        return false;
    }
    return true;
}

} // namespace

// Reads the font once for PNG pictures, then draws every screen named.
int run_export_command(const std::vector<std::string>& words) {
    const std::optional<ExportRequest> request = parse_request(words);
    if (!request)
        return 2;
    PcFont font;
    if (request->format == PictureFormat::png) {
        std::string why;
        std::optional<PcFont> loaded = load_pc_font(pc_font_path, why);
        if (!loaded) {
            std::fprintf(stderr,
                         "panelix: the PC font %s %s; it comes with Debian's console-data "
                         "package\n",
                         pc_font_path.c_str(), why.c_str());
            return 1;
        }
        font = std::move(*loaded);
    }
    Console console; // its files only: nothing is shown
    int status = 0;
    for (const std::string& stem : request->stems) {
        if (!export_screen(console, *request, stem, font))
            status = 1;
    }
    return status;
}
