// A stand-in for `pivrad bridge` while it is not built: connects to the control socket given as
// the only argument and copies bytes both ways with 8 KiB buffers until either side closes, the
// relay the app's bridge child performs. It starts no daemon.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool write_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies what `from` has now to `to`; false when `from` ended or `to` is gone.
bool copy_once(int from, int to) {
    char buf[8192];
    ssize_t n = ::read(from, buf, sizeof buf);
    if (n < 0 && errno == EINTR) return true;
    return n > 0 && write_all(to, buf, static_cast<size_t>(n));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pivra_bench_relay <socket>\n");
        return 2;
    }
    int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, argv[1], sizeof addr.sun_path - 1);
    if (::connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::fprintf(stderr, "cannot connect to %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    pollfd fds[2] = {{0, POLLIN, 0}, {sock, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (fds[0].revents && !copy_once(0, sock)) break;
        if (fds[1].revents && !copy_once(sock, 1)) break;
    }
    return 0;
}
