// The program's two options and its refusal of any other argument.
#include "headmend_test_support.h"

#include <sys/wait.h>

namespace {

struct OptionCase {
    std::string arguments;
    std::string output_start; // of standard output and standard error together
    int exit_status;
};

TEST(HeadmendOptions, HelpVersionAndOtherArguments) {
    for (const OptionCase& c : std::vector<OptionCase>{
             {"--help", "Usage: headmend\n", 0},
             {"--version", "headmend " KIT_VERSION "\n", 0},
             {"data.dbf", "headmend: unexpected argument 'data.dbf'\nUsage: headmend\n", 2},
         }) {
        const std::string command = "'" HEADMEND_PATH "' " + c.arguments + " 2>&1 </dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 4096> buffer{};
        std::size_t got = 0;
        while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
            output.append(buffer.data(), got);
        }
        const int status = pclose(pipe);
        EXPECT_EQ(output.substr(0, c.output_start.size()), c.output_start) << c.arguments;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exit_status) << c.arguments;
    }
}

} // namespace
