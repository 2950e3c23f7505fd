// The process entry of `pivrad`: prepares the process, parses the command line, settles the
// control-socket path, builds the runtime, sets up logging where the subcommand wants it, runs
// the subcommand to completion and turns its outcome into the exit status (0 success, 1 failure,
// 2 command-line error). Runs on the main thread; returns the status for `main` to return.
#pragma once

#include <iosfwd>

namespace pivrad {

class Error;

int pivrad_main(int argc, char** argv);

// Writes "Error: " with the error's message, then its causes under "Caused by:".
void report_error(const Error& error, std::ostream& err);

}  // namespace pivrad
