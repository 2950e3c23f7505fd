// Errors as values for every module of the daemon.
//
// An `Error` is a chain of messages: the outermost context first, then each underlying cause.
// The wire carries either the outermost message or the full text (all joined by ": "); the log
// always carries the full text. `Result<T>` holds either a value or an `Error` and must be looked
// at. Nothing here throws; nothing here is thread-affine.
#pragma once

#include <cerrno>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pivrad {

class Error {
  public:
    explicit Error(std::string message) { chain_.push_back(std::move(message)); }

    // The operating system's description of `err` (an errno value).
    static Error from_errno(int err);

    // Adds `outer` as the new outermost message; the old chain becomes its causes.
    [[nodiscard]] Error context(std::string outer) && {
        chain_.insert(chain_.begin(), std::move(outer));
        return std::move(*this);
    }
    [[nodiscard]] Error context(std::string outer) const& {
        return Error(*this).context(std::move(outer));
    }

    const std::string& message() const { return chain_.front(); }
    const std::vector<std::string>& chain() const { return chain_; }
    std::string full_text() const;

  private:
    std::vector<std::string> chain_;
};

// The text of errno value `err`, as the system words it.
std::string os_error_text(int err);

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : v_(std::move(value)) {}      // NOLINT: implicit by design
    Result(Error error) : v_(std::move(error)) {}  // NOLINT: implicit by design

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const& { return std::get<1>(v_); }
    Error&& error() && { return std::get<1>(std::move(v_)); }

  private:
    std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT: implicit by design

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const& { return error_; }
    Error&& error() && { return std::move(error_); }

  private:
    Error error_{""};
    bool failed_ = false;
};

using Status = Result<void>;

}  // namespace pivrad
