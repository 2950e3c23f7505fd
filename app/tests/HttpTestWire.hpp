// The bytes of HTTP/1.1 that the tests' loopback servers share: where a request's head ends and
// what one answer that closes its connection looks like.
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

namespace httptest {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// The request line and header lines of `bytes`, once the blank line that ends them has arrived.
inline std::optional<QByteArray> requestHead(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    return bytes.left(end);
}

// The method and target of a request's head.
inline std::pair<QByteArray, QByteArray> methodAndTarget(const QByteArray& head) {
    const QList<QByteArray> words = head.left(head.indexOf("\r\n")).trimmed().split(' ');
    return {words.value(0), words.value(1)};
}

// One answer, after which the server closes the connection.
inline QByteArray response(int status, const QByteArray& contentType, const Headers& headers,
                           const QByteArray& body, bool announcesLength = true) {
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\n";
    bytes += "Content-Type: " + contentType + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers)
        bytes += name + ": " + value + "\r\n";
    if (announcesLength)
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return bytes + "\r\n" + body;
}

}  // namespace httptest
