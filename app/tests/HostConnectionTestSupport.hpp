// Shared pieces of the host-connection tests: a host connection with test services and a record
// of what it reported, and scripted bridges that play a daemon in a few lines of shell.
#pragma once

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

#include "LinkTestSupport.hpp"
#include "Model/Hosts/HostConnection.hpp"

namespace linktest {

struct HostRecord {
    std::vector<std::pair<SessionInfo, std::optional<SessionStatus>>> statusChanges;
    int removedCalls = 0;
    int stateChanges = 0;
};

struct TestHost {
    TestHost(const Host& host, LinkTools tools) {
        HostConnection::Services services;
        services.tools = std::move(tools);
        services.bundledVersion = [this] { return bundled; };
        services.install = [this](const QString& alias, std::function<void(Status)> done) {
            installedAliases << alias;
            done(installResult);
        };
        connection = std::make_unique<HostConnection>(host, std::move(services));
        QObject::connect(
            connection.get(), &HostConnection::sessionStatusChanged,
            [this](HostConnection*, const SessionInfo& s, std::optional<SessionStatus> previous) {
                record.statusChanges.emplace_back(s, previous);
            });
        QObject::connect(connection.get(), &HostConnection::sessionsRemoved,
                         [this](HostConnection*) { ++record.removedCalls; });
        QObject::connect(connection.get(), &HostConnection::stateChanged,
                         [this] { ++record.stateChanges; });
    }
    HostConnection* operator->() { return connection.get(); }
    bool waitFor(HostConnection::State state, std::chrono::milliseconds limit = 30s) {
        return waitUntil([&] { return connection->state() == state; }, limit);
    }

    std::optional<QString> bundled = QStringLiteral("1.4.1+14");
    Status installResult;
    QStringList installedAliases;
    HostRecord record;
    std::unique_ptr<HostConnection> connection;
};

// A daemon's answer to `daemon.info` with the given session type (null when none).
inline QString infoReply(int id, const QString& sessionType = QString()) {
    return QStringLiteral(
               "{\"id\":%1,\"result\":{\"version\":\"1.4.1+14\",\"protocol\":1,\"hostname\":\"h\","
               "\"os\":\"linux\",\"arch\":\"x86_64\",\"pid\":1,\"session_type\":%2}}")
        .arg(id)
        .arg(sessionType.isEmpty() ? QStringLiteral("null") : "\"" + sessionType + "\"");
}

// A shell fragment that reads one request line and prints `reply`.
inline QString answer(const QString& reply) {
    QString quoted = reply;
    quoted.replace("'", "'\\''");
    return "read line\nprintf '%s\\n' '" + quoted + "'\n";
}

// A bridge script in `dir`, named "pivrad", that counts its runs in the file "runs".
inline QString scriptedBridge(const QTemporaryDir& dir, const QString& body) {
    const QString path = QDir(dir.path()).filePath("pivrad");
    writeScript(path,
                "#!/bin/sh\necho run >> '" + QDir(dir.path()).filePath("runs") + "'\n" + body);
    return path;
}

inline int runsOf(const QTemporaryDir& dir) {
    QFile file(QDir(dir.path()).filePath("runs"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
}

}  // namespace linktest
