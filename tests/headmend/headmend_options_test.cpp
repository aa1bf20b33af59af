// The program's options and its refusal of any other argument.
#include "headmend_test_support.h"

namespace {

struct OptionCase {
    std::string arguments;
    std::string output_start; // of standard output and standard error together
    int exit_status;
};

TEST(HeadmendOptions, HelpVersionAndOtherArguments) {
    for (const OptionCase& c : std::vector<OptionCase>{
             {"--help",
              "Usage: headmend\n"
              "       headmend --check [--format=text|json] FILE.DBF...\n"
              "       headmend --repair FILE.DBF\n"
              "       headmend --repair DAMAGED.DBF SOUND.DBF [--records N] [--header-length H]\n",
              0},
             {"--version", "headmend Ver 1.0 (dBASE kit " KIT_VERSION ")\n", 0},
             {"", "headmend: needs a terminal (Device Unavailable)\n", 1},
             {"data.dbf", "headmend: unexpected argument 'data.dbf'\nUsage: headmend\n", 2},
         }) {
        const std::string command = "'" HEADMEND_PATH "' " + c.arguments + " 2>&1 </dev/null";
        const CommandResult result = run_command(command);
        EXPECT_EQ(result.output.substr(0, c.output_start.size()), c.output_start) << c.arguments;
        ASSERT_NE(result.status, -1) << c.arguments;
        EXPECT_EQ(result.status, c.exit_status) << c.arguments;
    }
}

} // namespace
