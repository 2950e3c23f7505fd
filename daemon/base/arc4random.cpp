// The C++ runtime that the programs for servers take in (daemon/CMakeLists.txt) was built against
// a C library with arc4random, which glibc has only since 2.36: servers with glibc 2.34 or 2.35
// would refuse to start the daemon for that one function. The programs define it themselves, as
// glibc does, from the kernel's random source.
#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

extern "C" uint32_t arc4random() noexcept {
    uint32_t value = 0;
    auto* next = reinterpret_cast<unsigned char*>(&value);
    std::size_t left = sizeof value;
    while (left > 0) {
        const ssize_t n = ::getrandom(next, left, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::abort();  // as glibc's: it never fails
        }
        next += n;
        left -= static_cast<std::size_t>(n);
    }
    return value;
}
