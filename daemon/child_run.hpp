// Running an outside program to its end and collecting what it printed: the one way the
// repository tools start git, gh and glab.
//
// The program gets an argument vector (no shell), exactly the environment it is given, an
// explicit working folder, standard input on /dev/null and no descriptor of the daemon beyond its
// two output pipes. The child is always reaped, also when collecting fails part-way. Blocking:
// call it from the blocking pool. Any thread; no shared state.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "error.hpp"

namespace pivrad {

struct ChildOutput {
    bool exited = false;  // false: ended by a signal
    int status = -1;      // the exit status, or the signal number
    std::string out;
    std::string err;
    bool success() const { return exited && status == 0; }
};

// Runs `program` (an absolute path) with `argv` (argv[0] included) in `dir` with exactly `env`.
// Fails with the system's error when the program cannot be started (a missing program or folder
// included) or its output cannot be read.
Result<ChildOutput> run_child(const std::string& program, const std::vector<std::string>& argv,
                              const std::map<std::string, std::string>& env,
                              const std::string& dir);

}  // namespace pivrad
