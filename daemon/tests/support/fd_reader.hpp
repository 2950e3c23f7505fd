// Reading what a child or a daemon sends on one descriptor (a pipe, a socket or a terminal), with
// deadlines: the one reader under PipedProcess, PtyProcess and the harness's Client.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace pivrad::testing {

// Milliseconds from now until `deadline`, rounded up, for poll; 0 once it has passed.
inline int remaining_ms(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The bytes read so far from one descriptor, kept until they are taken.
class FdReader {
  public:
    // Waits until `deadline` for bytes on `fd` and keeps them; false on time-out, at the end of
    // input (a terminal reports EIO once its last program has gone) and when `fd` is -1.
    bool fill(int fd, std::chrono::steady_clock::time_point deadline) {
        if (ended_ || fd < 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, remaining_ms(deadline)) <= 0)
            return false;
        char buf[65536];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        text_.append(buf, static_cast<size_t>(n));
        return true;
    }

    // The next line (without its line feed); nothing at the end of input or on time-out.
    std::optional<std::string> next_line(int fd, std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            size_t nl = text_.find('\n');
            if (nl != std::string::npos) {
                std::string line = text_.substr(0, nl);
                text_.erase(0, nl + 1);
                return line;
            }
            if (!fill(fd, deadline))
                return std::nullopt;
        }
    }

    bool ended() const { return ended_; }
    const std::string& text() const { return text_; }
    std::string take() { return std::exchange(text_, ""); }

  private:
    std::string text_;
    bool ended_ = false;
};

}  // namespace pivrad::testing
