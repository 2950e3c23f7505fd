// The command line of `pivrad`: one global `--socket` option and exactly one of the subcommands
// `serve`, `bridge` and `doctor`.
//
// Parsing prints help, version and errors itself (to the streams it is given) and then says which
// exit status ends the process: 0 for help and version, 2 for a command-line error. Runs on the
// main thread before anything else exists.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace pivrad {

enum class Command { Serve, Bridge, Doctor };

struct Cli {
    std::optional<std::string> socket;  // the `--socket` value, when given
    Command command = Command::Serve;
};

// Either the parsed command line, or the status that ends the process after the parser printed
// its help, version or error text.
struct ParseOutcome {
    std::optional<Cli> cli;
    int exit_status = 0;
};

// The name in the parser's messages is the file name of `argv[0]`.
ParseOutcome parse_command_line(int argc, const char* const* argv, std::ostream& out,
                                std::ostream& err);

}  // namespace pivrad
