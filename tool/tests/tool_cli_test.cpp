// The command line of `pivra`.
#include "tool_cli.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace pivra::testing {
namespace {

// Each call adds the program name as argv[0], and its help or error output goes to throwaway
// streams.
TEST(ToolCommandLine, ReadsTheSubcommandsTheirOptionsAndTheCommandAfterDashes) {
    auto parse = [](std::vector<const char*> argv) {
        argv.insert(argv.begin(), "pivra");
        std::ostringstream out;
        std::ostringstream err;
        return parse_tool_command_line(static_cast<int>(argv.size()), argv.data(), out, err);
    };
    // Everything after "--" is the program, including "echo --x", which looks like an option.
    ToolParse created = parse({"new", "--name", "n", "--", "sh", "-c", "echo --x"});
    ASSERT_TRUE(created.args);
    EXPECT_EQ(created.args->command, ToolCommand::Create);
    EXPECT_EQ(created.args->name, "n");
    EXPECT_EQ(created.args->program, (std::vector<std::string>{"sh", "-c", "echo --x"}));

    ToolParse attached = parse({"attach", "1234abcd", "--socket", "/s"});
    ASSERT_TRUE(attached.args);
    EXPECT_EQ(attached.args->command, ToolCommand::Attach);
    EXPECT_EQ(attached.args->id, "1234abcd");
    EXPECT_EQ(attached.args->socket, "/s");

    ToolParse listed = parse({"list"});
    ASSERT_TRUE(listed.args);
    EXPECT_EQ(listed.args->program, std::vector<std::string>{});
    EXPECT_EQ(listed.args->socket, std::nullopt);

    // No subcommand, attach without an id and an unknown subcommand all fail with status 2, while
    // --help succeeds with status 0 and no command to run.
    for (std::vector<const char*> bad : {std::vector<const char*>{}, {"attach"}, {"frob"}}) {
        ToolParse failed = parse(bad);
        EXPECT_FALSE(failed.args);
        EXPECT_EQ(failed.exit_status, 2);
    }
    EXPECT_EQ(parse({"--help"}).exit_status, 0);
}

}  // namespace
}  // namespace pivra::testing
