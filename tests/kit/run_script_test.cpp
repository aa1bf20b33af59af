// run.sh as a user meets it, on a stand-in kit beside a copy of the script:
// the same CMake options, a panelix that tells the folder it was started
// in, and a source that does not build with warnings as errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// A kit of the real one's shape: the options of the test command, the four
// targets run.sh builds, and a panelix whose unused variable stops a build
// with warnings as errors.
void make_stand_in_kit(const fs::path& kit) {
    fs::create_directories(kit / "painter");
    fs::copy_file(RUN_SCRIPT, kit / "run.sh");
    write_file(kit / "CMakeLists.txt", "cmake_minimum_required(VERSION 3.20)\n"
                                       "project(stand_in CXX)\n"
                                       "option(KIT_WARNINGS_AS_ERRORS \"\" OFF)\n"
                                       "set(KIT_TESTS AUTO CACHE STRING \"\")\n"
                                       "if(KIT_WARNINGS_AS_ERRORS)\n"
                                       "  add_compile_options(-Wall -Werror)\n"
                                       "endif()\n"
                                       "add_subdirectory(painter)\n"
                                       "add_custom_target(bw)\n"
                                       "add_custom_target(headmend)\n"
                                       "add_custom_target(console_probe)\n");
    write_file(kit / "painter" / "CMakeLists.txt", "add_executable(panelix panelix.cpp)\n");
    write_file(kit / "painter" / "panelix.cpp",
               "#include <cstdio>\n"
               "#include <unistd.h>\n"
               "int main() {\n"
               "    int unused = 0;\n"
               "    char folder[4096];\n"
               "    std::printf(\"panelix in %s\\n\", getcwd(folder, sizeof folder));\n"
               "}\n");
}

// The value of a variable in a CMake cache, "" when it is not there.
std::string cached(const fs::path& build, const std::string& name) {
    const std::string cache = file_bytes(build / "CMakeCache.txt");
    const std::size_t at = cache.find("\n" + name + ":");
    if (at == std::string::npos)
        return "";
    const std::size_t value = cache.find('=', at) + 1;
    return cache.substr(value, cache.find('\n', value) - value);
}

// After the test command has left the build strict and with tests, run.sh
// builds without either, and panelix starts in the caller's folder; the
// kit's folder gets nothing but its build.
TEST(RunScript, BuildsPlainlyAndStartsPanelixWhereItIsCalled) {
    const TempFolder root("kit-run");
    const fs::path kit = root.path / "kit";
    const fs::path user = root.path / "work";
    make_stand_in_kit(kit);
    fs::create_directories(user);
    const CommandResult strict = run_command(
        "cmake -S '" + kit.string() + "' -B '" + kit.string() +
        "/build' -DKIT_TESTS=ON -DKIT_WARNINGS_AS_ERRORS=ON >/dev/null 2>&1 && cmake --build '" +
        kit.string() + "/build' --target panelix >/dev/null 2>&1");
    ASSERT_NE(strict.status, 0) << "the stand-in builds with warnings as errors";

    const CommandResult run = run_command("cd '" + user.string() + "' && ../kit/run.sh 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.output.ends_with("panelix in " + user.string() + "\n")) << run.output;
    EXPECT_EQ(cached(kit / "build", "KIT_WARNINGS_AS_ERRORS"), "OFF");
    EXPECT_EQ(cached(kit / "build", "KIT_TESTS"), "OFF");
    EXPECT_EQ(file_names(kit),
              (std::vector<std::string>{"CMakeLists.txt", "build", "painter", "run.sh"}));
}

} // namespace
