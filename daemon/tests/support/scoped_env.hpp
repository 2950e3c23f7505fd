// Sets or unsets one variable of the test process's environment and puts the old value back
// when the test ends. Tests that use it must not run threads that read the environment.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace pivrad::testing {

class ScopedEnv {
  public:
    // `value` nullptr unsets the variable.
    ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str()))
            old_ = old;
        if (value)
            ::setenv(name_.c_str(), value, 1);
        else
            ::unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace pivrad::testing
