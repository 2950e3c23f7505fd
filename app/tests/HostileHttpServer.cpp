/*
 * Runs a small HTTP/1.1 server on a loopback port whose answers, set per path, can misbehave:
 * stall, send one byte at a time, claim or stream huge bodies, or use chunked encoding. The
 * constructor binds and starts one accepting thread. Each accepted connection gets its own thread,
 * which reads the whole request, picks the answer registered through serve for its path, writes it
 * and closes. Every loop ends when the destructor sets m_stopping or the lifetime given to the
 * constructor runs out, and waits are cut into 50 ms polls to notice both. m_mutex guards the
 * answers, the recorded request heads and the set of open sockets.
 */
#include "HostileHttpServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Size of the piece that a made-up body length is sent in.
constexpr std::size_t kPiece = 64 * 1024;

QByteArray reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

// Port 0 lets the kernel pick a free port, which getsockname reads back; m_port is set only when
// bind, listen and getsockname all succeed.
HostileHttpServer::HostileHttpServer(std::chrono::milliseconds lifetime)
    : m_end(std::chrono::steady_clock::now() + lifetime) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(m_listener, 64) == 0 &&
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    // The accepting thread starts last, once the listener is ready.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

// Sets the stop flag under the lock and shuts down every open connection so threads blocked on
// them wake. The acceptor is joined before the handlers so no thread is added to m_threads while
// they are joined, and the listener is closed last.
HostileHttpServer::~HostileHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (int socket : m_sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    // Wakes any handler sleeping in pause so it sees the stop at once.
    m_stopped.notify_all();
    m_acceptor.join();
    for (std::thread& thread : m_threads)
        thread.join();
    ::close(m_listener);
}

// Registering a path again replaces its answer; requests are matched on the path without its query
// string.
void HostileHttpServer::serve(const QByteArray& path, Answer answer) {
    std::lock_guard lock(m_mutex);
    m_answers[path] = std::move(answer);
}

// Returns a first part to send once and a 13-byte part whose repeats continue the same unfinished
// block, so a reader unpacking the stream never reaches an end.
std::pair<QByteArray, QByteArray> HostileHttpServer::endlessGzip() {
    // One deflate block of fixed codes without an end: a literal 0, then copies of 258 bytes from
    // 1 back, 13 bits each, so that 13 bytes unpack to 2,064 zeros.
    std::vector<bool> bits{false, true, false};         // not the last block; fixed codes
    const auto code = [&](unsigned value, int count) {  // most significant bit first
        for (int i = count - 1; i >= 0; --i)
            bits.push_back((value >> i) & 1);
    };
    code(0x30, 8);  // the literal 0
    for (int pair = 0; pair < 8 * 3; ++pair) {
        code(0xC5, 8);  // length 258
        code(0, 5);     // distance 1
    }
    // 24 copies give 3 + 8 + 24 × 13 = 323 bits, or 41 bytes, enough for bytes 2 to 14 to lie
    // wholly inside the copies. Eight copies take 8 × 13 = 104 bits, exactly 13 bytes, which is
    // why the bytes repeat every 13.
    QByteArray deflate(qsizetype((bits.size() + 7) / 8), 0);
    // Deflate fills each byte from its lowest bit up, so bit i goes to position i % 8 of byte i /
    // 8.
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            deflate[qsizetype(i / 8)] = char(deflate[qsizetype(i / 8)] | (1 << (i % 8)));
    // The copies begin at bit 11: from the third byte on, the bytes repeat every 13.
    return {QByteArray::fromHex("1f8b0800000000000003") + deflate.left(2), deflate.mid(2, 13)};
}

QUrl HostileHttpServer::url(const QByteArray& path) const {
    // The path is appended as given, so it has to begin with a slash.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QString::fromUtf8(path)));
}

QList<QByteArray> HostileHttpServer::heads() const {
    std::lock_guard lock(m_mutex);
    return m_heads;
}

// Sleeps for the given time, cut short by the server's lifetime or by stop; the wait releases
// m_mutex. It returns true only while the server still runs, so callers give up on false.
bool HostileHttpServer::pause(std::chrono::milliseconds pause) {
    std::unique_lock lock(m_mutex);
    const auto until = std::min(std::chrono::steady_clock::now() + pause, m_end);
    m_stopped.wait_until(lock, until, [this] { return m_stopping.load(); });
    return !m_stopping && std::chrono::steady_clock::now() < m_end;
}

void HostileHttpServer::acceptLoop() {
    // Polling 50 ms at a time lets the loop see the stop flag and the end of the lifetime without
    // blocking in accept.
    while (!m_stopping && std::chrono::steady_clock::now() < m_end) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        std::lock_guard lock(m_mutex);
        m_sockets.insert(socket);
        ++m_open;
        // Socket and thread are recorded under the lock, so the destructor shuts down and joins
        // every connection accepted before it stopped.
        m_threads.emplace_back([this, socket] { handle(socket); });
    }
}

// Writes without blocking after a 50 ms poll; partial sends advance through the data, and EAGAIN
// or EINTR retries. Only body bytes count into m_sent, since callers pass false for heads and
// chunk lines.
bool HostileHttpServer::sendAll(int socket, const char* data, std::size_t size, bool counts) {
    while (size > 0) {
        if (m_stopping || std::chrono::steady_clock::now() >= m_end)
            return false;
        pollfd waiting{socket, POLLOUT, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            return false;
        }
        if (counts)
            m_sent += sent;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void HostileHttpServer::handle(int socket) {
    // The request head and its body (by its Content-Length): answers start once the request is in.
    QByteArray request;
    // The request is whole once the blank line after the head has arrived and Content-Length more
    // bytes follow it. The header name matches in any case, and mid(15) skips "content-length:".
    // For example, a head ending at index 100 with Content-Length 5 needs 109 bytes. A later
    // header line overrides an earlier one.
    const auto complete = [&request] {
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        qsizetype length = 0;
        for (const QByteArray& line : request.left(end).split('\n'))
            if (line.trimmed().toLower().startsWith("content-length:"))
                length = line.trimmed().mid(15).trimmed().toLongLong();
        return request.size() >= end + 4 + length;
    };
    // Reading stops at 16 MiB, at end of stream or a read error, at stop or at the end of the
    // lifetime, and whatever has arrived is still answered.
    while (!complete() && request.size() < 16 * 1024 * 1024 && !m_stopping &&
           std::chrono::steady_clock::now() < m_end) {
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.append(buffer, got);
    }
    // Without a full head or a registered path, the answer is a 404 with the body "not found".
    Answer answer;
    answer.status = 404;
    answer.body = "not found";
    if (request.contains("\r\n\r\n")) {
        ++m_requests;
        const QByteArray head = request.left(request.indexOf("\r\n\r\n"));
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        // The path is the second word of the request line without its query: "GET /a?x=1 HTTP/1.1"
        // gives "/a".
        const QByteArray path = words.value(1).split('?').value(0);
        std::lock_guard lock(m_mutex);
        // Every head is recorded, matched or not, for heads() to return.
        m_heads << head;
        if (const auto found = m_answers.find(path); found != m_answers.end())
            answer = found->second;
    }

    const auto body = [&](const char* data, std::size_t size) {
        // With a trickle set, each byte waits that long first, and the body stops as soon as pause
        // reports that the server is ending.
        if (answer.trickle.count() == 0)
            return sendAll(socket, data, size, true);
        for (std::size_t i = 0; i < size; ++i)
            if (!pause(answer.trickle) || !sendAll(socket, data + i, 1, true))
                return false;
        return true;
    };
    const auto run = [&] {
        if (answer.hang) {
            // A hanging answer sends nothing and waits an hour, cut short by stop or by the end of
            // the lifetime.
            pause(std::chrono::hours(1));
            return;
        }
        // madeUpBytes, when not negative, sets the body length in place of the real body's size;
        // Content-Length also counts the prefix.
        const qint64 length =
            answer.madeUpBytes >= 0 ? answer.madeUpBytes : qint64(answer.body.size());
        const qint64 whole = length + answer.prefix.size();
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status) + "\r\n";
        for (const auto& [name, value] : answer.headers)
            head += name + ": " + value + "\r\n";
        head += answer.chunked ? QByteArray("Transfer-Encoding: chunked\r\n")
                               : "Content-Length: " + QByteArray::number(whole) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (!sendAll(socket, head.constData(), std::size_t(head.size()), false))
            return;
        if (!answer.prefix.isEmpty()) {
            // In chunked mode the prefix goes out as a chunk of its own, headed by its size in
            // hex.
            if (answer.chunked) {
                const QByteArray line = QByteArray::number(answer.prefix.size(), 16) + "\r\n";
                if (!sendAll(socket, line.constData(), std::size_t(line.size()), false))
                    return;
            }
            if (!body(answer.prefix.constData(), std::size_t(answer.prefix.size())))
                return;
            if (answer.chunked && !sendAll(socket, "\r\n", 2, false))
                return;
        }
        // For a made-up length the piece is the body repeated to at least kPiece bytes, or kPiece
        // bytes of 'x' if the body is empty. For example, body "ab" grows to 65,536 bytes, so
        // 100,000 made-up bytes go out as 65,536 and then 34,464. Otherwise the piece is the body
        // itself and one pass sends it.
        QByteArray piece = answer.body;
        if (answer.madeUpBytes >= 0 && piece.isEmpty())
            piece = QByteArray(kPiece, 'x');
        if (answer.madeUpBytes >= 0)
            while (std::size_t(piece.size()) < kPiece)
                piece += answer.body;
        for (qint64 done = 0; done < length;) {
            const qint64 size = std::min<qint64>(length - done, piece.size());
            if (answer.chunked) {
                const QByteArray line = QByteArray::number(size, 16) + "\r\n";
                if (!sendAll(socket, line.constData(), std::size_t(line.size()), false))
                    return;
            }
            if (!body(piece.constData(), std::size_t(size)))
                return;
            if (answer.chunked && !sendAll(socket, "\r\n", 2, false))
                return;
            done += size;
        }
        // The zero-size chunk ends a chunked body; its result is not checked because the
        // connection is closed right after.
        if (answer.chunked)
            sendAll(socket, "0\r\n\r\n", 5, false);
    };
    run();
    {
        // Removing and closing the socket under the lock keeps the destructor from shutting down a
        // descriptor number that has already been closed.
        std::lock_guard lock(m_mutex);
        m_sockets.erase(socket);
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }
    // m_open drops only after the socket is closed, so it counts connections not yet closed.
    --m_open;
}
