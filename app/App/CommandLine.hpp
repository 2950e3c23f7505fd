// The options a Linux program answers without starting: `--help` and `--version` print to standard
// output and end the program, before any window or connection to the display exists (so they work
// over ssh and in scripts). Everything else (links, Qt's own options) is left to the app.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace CommandLine {

// The exit status when `arguments` (without the program's name) ask only for an answer, after
// writing it to `out`; nullopt when the app is to start.
std::optional<int> answer(const std::vector<std::string>& arguments, std::ostream& out);

}  // namespace CommandLine
