// The signal state that a daemon's own threads may have and that no child may inherit: SIGPIPE
// ignored, SIGUSR1 blocked in the calling thread. Restored when the object goes.
#pragma once

#include <signal.h>

#include <stdexcept>

namespace pivrad::testing {

class DisturbedSignals {
  public:
    DisturbedSignals() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigset_t block;
        sigemptyset(&block);
        sigaddset(&block, SIGUSR1);
        if (::sigaction(SIGPIPE, &ignore, &old_action_) != 0 ||
            ::pthread_sigmask(SIG_BLOCK, &block, &old_mask_) != 0)
            throw std::runtime_error("disturbing the signals failed");
    }
    ~DisturbedSignals() {
        ::pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
        ::sigaction(SIGPIPE, &old_action_, nullptr);
    }
    DisturbedSignals(const DisturbedSignals&) = delete;
    DisturbedSignals& operator=(const DisturbedSignals&) = delete;

  private:
    struct sigaction old_action_ {};
    sigset_t old_mask_{};
};

}  // namespace pivrad::testing
