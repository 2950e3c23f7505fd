// How the terminal fuzz driver reports a fault that its own checks find (the sanitizers report
// theirs themselves): the fault, and the input that showed it, so that one run reproduces it.
#pragma once

namespace pivrad {

[[noreturn]] void fuzz_failure(const char* what);

}  // namespace pivrad
