/*
 * Drives a private daemon's session for the benchmark. start brings up the daemon, a connection
 * whose event handler decodes each "session.output" event into m_output, and a 120 x 36 session;
 * type, runUntil and echo then use the connection and id that start set, so start must succeed
 * first. runUntil and echo subscribe on first use, clear m_output, write to the session and wait
 * until the awaited bytes show up in m_output, timing the wait.
 */
#include "terminal_session.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>

#include "Connection/DaemonCalls.hpp"

namespace terminalbench {
namespace {

// Waits for `done`, looking again after every event (the tests' wait looks every 10 ms, too
// coarse for an echo).
bool waitPrecisely(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QDeadlineTimer deadline(limit);
    QTimer wake;
    // The 5 ms timer makes sure an event always arrives, so processEvents(WaitForMoreEvents)
    // cannot block past the deadline when the session is silent.
    wake.start(std::chrono::milliseconds(5));
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace

bool BenchSession::start(const QString& script) {
    if (!m_daemon.start())
        return false;
    auto made = DaemonConnection::create(Transport::local(), linktest::toolsFor(m_daemon, nullptr));
    if (!made)
        return false;
    m_connection = made.value();
    m_connection->onEvent = [this](const QString& name, const QByteArray& line) {
        if (name != QLatin1String("session.output"))
            return;
        auto parsed = Wire::parse(line);
        if (!parsed)
            return;
        const auto data = parsed->value("params", nlohmann::json::object()).value("data", "");
        if (auto bytes = Wire::decodeBase64(QString::fromStdString(data))) {
            m_output += bytes.value();
            // Past 64 KiB only the last 1024 bytes are kept. For example, 70000 bytes become their
            // final 1024, so the contains() searches in runUntil and echo stay cheap during a
            // flood.
            if (m_output.size() > (1 << 16))
                m_output.remove(0, m_output.size() - 1024);
        }
    };
    if (!m_connection->start())
        return false;
    CreateSessionParams params;
    params.cwd = m_daemon.root();
    if (!script.isEmpty()) {
        params.command = QStringLiteral("/bin/sh");
        params.args = {QStringLiteral("-c"), script};
    }
    params.cols = 120;
    params.rows = 36;
    std::optional<LinkResult<SessionInfo>> created;
    callDaemon<SessionInfo>(*m_connection, QStringLiteral("session.create"), params,
                            [&](LinkResult<SessionInfo> r) { created = std::move(r); });
    // created is filled by the callback; a time-out or an error result both make start fail.
    if (!linktest::waitUntil([&] { return created.has_value(); }) || !created->ok())
        return false;
    m_id = created->value().id;
    return true;
}

void BenchSession::type(const QString& text) {
    (void)sendDaemon(*m_connection, QStringLiteral("session.write"),
                     WriteParams{m_id, Wire::encodeBase64(text.toUtf8())});
}

void BenchSession::subscribe() {
    if (m_subscribed)
        return;
    // The flag is set before the call, so the subscription is asked for at most once, even when
    // the wait below runs out.
    m_subscribed = true;
    std::optional<LinkResult<SubscribeResult>> subscribed;
    callDaemon<SubscribeResult>(*m_connection, QStringLiteral("session.subscribe"),
                                SessionRef{m_id},
                                [&](LinkResult<SubscribeResult> r) { subscribed = std::move(r); });
    linktest::waitUntil([&] { return subscribed.has_value(); });
}

std::optional<double> BenchSession::runUntil(const QString& command, const QByteArray& marker) {
    subscribe();
    m_output.clear();
    QElapsedTimer clock;
    clock.start();
    type(command);
    // The leading line feed means the marker must start a line, so the terminal's echo of the
    // typed command, where the marker follows "echo ", cannot match.
    const QByteArray line = '\n' + marker;
    if (!linktest::waitUntil([&] { return m_output.contains(line); }, std::chrono::minutes(5)))
        return std::nullopt;
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

std::optional<double> BenchSession::echo(char byte) {
    subscribe();
    m_output.clear();
    QElapsedTimer clock;
    clock.start();
    (void)sendDaemon(*m_connection, QStringLiteral("session.write"),
                     WriteParams{m_id, Wire::encodeBase64(QByteArray(1, byte))});
    if (!waitPrecisely([&] { return m_output.contains(byte); }, std::chrono::seconds(5)))
        return std::nullopt;
    // Unlike runUntil, this answers milliseconds.
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace terminalbench
