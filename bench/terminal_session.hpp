// A private daemon with one session, driven through a bridge of the benchmark's own: the session
// the app attaches to, and the baseline of the daemon's echo. GUI thread of the benchmark.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

#include "Connection/DaemonConnection.hpp"
#include "LinkTestSupport.hpp"

namespace terminalbench {

class BenchSession {
  public:
    // Starts the daemon and a session running `script` with /bin/sh -c, or the login shell when
    // it is empty; 120 x 36.
    bool start(const QString& script);
    // Types into the session.
    void type(const QString& text);
    // Sends one byte and waits for it to come back as output; milliseconds, none on a time-out.
    std::optional<double> echo(char byte);
    // Types `command` and waits for `marker` at the start of an output line; seconds, none on a
    // time-out. The session's output is read as the app reads it, but goes nowhere.
    std::optional<double> runUntil(const QString& command, const QByteArray& marker);

    const linktest::TestDaemon& daemon() const { return m_daemon; }
    const QString& id() const { return m_id; }

  private:
    void subscribe();

    linktest::TestDaemon m_daemon;
    std::shared_ptr<DaemonConnection> m_connection;
    QString m_id;
    QByteArray m_output;  // what came since the last clear (its tail only, past 64 KiB)
    bool m_subscribed = false;
};

}  // namespace terminalbench
