/*
 * Wraps sendmsg and recvmsg with an SCM_RIGHTS control message so descriptors travel with stream
 * bytes, and uses fstat and /proc/self/fd to classify and reopen descriptors. Both directions size
 * their control buffer for kMaxDescriptors descriptors.
 */
#include "base/fd_passing.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pivrad {

namespace {

// Sizes both control buffers, so a send with more descriptors than this is refused.
constexpr std::size_t kMaxDescriptors = 16;

}  // namespace

Status send_with_descriptors(int socket_fd, std::string_view bytes, std::span<const int> fds) {
    // Descriptors must ride on at least one data byte, so an empty payload is refused even when
    // fds is empty.
    if (bytes.empty() || fds.size() > kMaxDescriptors)
        return Error("nothing to carry the descriptors");
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxDescriptors)] = {};
    iovec data{const_cast<char*>(bytes.data()), bytes.size()};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    if (!fds.empty()) {
        message.msg_control = control;
        // The length covers only the descriptors actually sent, not the whole buffer: 3
        // descriptors give CMSG_SPACE(3 * sizeof(int)).
        message.msg_controllen = CMSG_SPACE(sizeof(int) * fds.size());
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * fds.size());
        std::memcpy(CMSG_DATA(header), fds.data(), sizeof(int) * fds.size());
    }
    ssize_t n = 0;
    // Only this first call carries the control message; on a stream socket it may take fewer bytes
    // than it was given.
    do {
        n = ::sendmsg(socket_fd, &message, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return Error::from_errno(errno);
    // The rest goes out with plain send, so the descriptors are attached once; MSG_NOSIGNAL turns
    // a closed peer into EPIPE instead of SIGPIPE.
    for (bytes.remove_prefix(static_cast<std::size_t>(n)); !bytes.empty();) {
        n = ::send(socket_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error::from_errno(errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

ssize_t receive_with_descriptors(int socket_fd, char* buffer, std::size_t size,
                                 std::vector<UniqueFd>& fds) {
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMaxDescriptors)] = {};
    iovec data{buffer, size};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t n = 0;
    do {
        // MSG_DONTWAIT makes this call non-blocking whatever the socket's flags; MSG_CMSG_CLOEXEC
        // sets close-on-exec on the received descriptors as they arrive.
        n = ::recvmsg(socket_fd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return n;
    // Descriptors beyond the room given are closed by the kernel (MSG_CTRUNC).
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
            continue;
        // The count is the payload length over the size of an int: 2 descriptors give cmsg_len
        // CMSG_LEN(8), so (CMSG_LEN(8) - CMSG_LEN(0)) / 4 is 2.
        const std::size_t count = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            // Copied with memcpy rather than read through an int pointer, which assumes nothing
            // about the alignment of the control data.
            std::memcpy(&fd, CMSG_DATA(header) + i * sizeof(int), sizeof fd);
            fds.emplace_back(fd);
        }
    }
    return n;
}

bool is_pipe_or_socket(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

bool is_socket(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

Result<UniqueFd> reopen_pipe(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return Error::from_errno(errno);
    // Opening the /proc/self/fd link of a FIFO makes a new open file description, unlike dup,
    // which shares the old one and its flags.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    int reopened = -1;
    do {
        // Only the access mode is taken from the old flags; O_NONBLOCK and O_CLOEXEC are set anew.
        reopened = ::open(path.c_str(), (flags & O_ACCMODE) | O_NONBLOCK | O_CLOEXEC);
    } while (reopened < 0 && errno == EINTR);
    if (reopened < 0)
        return Error::from_errno(errno);
    return UniqueFd(reopened);
}

}  // namespace pivrad
