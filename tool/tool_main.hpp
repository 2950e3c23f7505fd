// The whole of `pivra`: parses the command line, reaches the daemon of this host (starting it
// when needed) and runs `list`, `new` or `attach`. Runs on the process's only thread.
//
// Exit statuses: 0 on success, 1 when the daemon cannot be reached or refuses (the reason on
// standard error after "pivra: "), 2 for a command-line error.
#pragma once

namespace pivra {

int tool_main(int argc, char** argv);

}  // namespace pivra
