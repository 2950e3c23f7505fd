// The command line of `pivra`: a global `--socket` option and one of `list`, `new` and `attach`.
//
// Parsing prints help and errors itself (to the streams it is given) and says which exit status
// then ends the process: 0 for help, 2 for a command-line error. Runs on the main thread first.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace pivra {

enum class ToolCommand { List, Create, Attach };

struct ToolArgs {
    std::optional<std::string> socket;  // `--socket`, else the daemon's default rule
    ToolCommand command = ToolCommand::List;
    std::optional<std::string> name;   // `new --name`
    std::vector<std::string> program;  // `new -- COMMAND ARGS...`; empty: the login shell
    std::string id;                    // `attach ID`
};

struct ToolParse {
    std::optional<ToolArgs> args;
    int exit_status = 0;
};

ToolParse parse_tool_command_line(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err);

}  // namespace pivra
