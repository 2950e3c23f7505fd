// Another user of this machine, for the tests of what the daemon and its clients accept from one.
//
// Each helper forks a child that becomes user 65534 ("nobody") but keeps the right to open any
// file, so that only our own ownership checks can turn it away, and that acts as that user until
// the helper is destroyed (the child is then killed and reaped). Only root can do this: tests
// skip without it. The child makes system calls only (the test process may have threads).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace pivrad::testing {

inline constexpr uid_t kOtherUid = 65534;

// Whether this process may act as another user.
bool can_act_as_other_user();

// A folder that every user may write to and nobody may remove others' files from, as /tmp.
std::string make_shared_sticky_folder(const std::string& parent);

// The other user listening on a Unix socket at `path`, answering every connection with `reply`.
class ForeignServer {
  public:
    ForeignServer(const std::string& path, const std::string& reply);
    ~ForeignServer();
    ForeignServer(const ForeignServer&) = delete;
    ForeignServer& operator=(const ForeignServer&) = delete;

    // The bytes every client has sent so far, once each has closed its connection.
    uint64_t received();

  private:
    pid_t pid_ = -1;
    int report_ = -1;  // the child writes one count per finished connection
    std::string path_;
};

// The other user holding an exclusive lock on `path`, a file of theirs that anyone may write.
class ForeignLock {
  public:
    explicit ForeignLock(const std::string& path);
    ~ForeignLock();
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

  private:
    pid_t pid_ = -1;
};

}  // namespace pivrad::testing
