// Shared pieces of the diff tests: real git repositories in temporary folders, and sessions of the
// real daemon that run in them.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <gtest/gtest.h>

#include "Connection/DaemonCalls.hpp"
#include "LinkTestSupport.hpp"
#include "Model/Hosts/HostConnection.hpp"

namespace difftest {

// Runs git in `dir` with a fixed identity; false (with git's output in the test log) on failure.
inline bool git(const QString& dir, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("git"),
                  QStringList{"-c", "user.name=Test", "-c", "user.email=test@example.com", "-c",
                              "commit.gpgsign=false"} +
                      args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << "git " << args.join(' ').toStdString() << ": "
                      << process.readAll().toStdString();
        return false;
    }
    return true;
}

inline bool writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// A repository in `dir` (created) whose one commit holds `files` (path to content).
inline bool makeRepository(const QString& dir, const QMap<QString, QByteArray>& files) {
    if (!QDir().mkpath(dir) || !git(dir, {"init", "-q", "-b", "main"}))
        return false;
    for (auto it = files.begin(); it != files.end(); ++it) {
        if (!writeFile(QDir(dir).filePath(it.key()), it.value()))
            return false;
    }
    return git(dir, {"add", "-A"}) && git(dir, {"commit", "-q", "-m", "start"});
}

// Starts `/bin/sh` as a session in `cwd` through `host`; the session, or none.
inline std::optional<SessionInfo> createSession(HostConnection& host, const QString& cwd) {
    auto connection = host.requireConnection();
    if (!connection)
        return std::nullopt;
    CreateSessionParams params;
    params.name = QStringLiteral("diff");
    params.cwd = cwd;
    params.command = QStringLiteral("/bin/sh");
    params.cols = 80;
    params.rows = 24;
    std::optional<LinkResult<SessionInfo>> created;
    callDaemon<SessionInfo>(*connection.value(), QStringLiteral("session.create"), params,
                            [&](LinkResult<SessionInfo> r) { created = std::move(r); });
    if (!linktest::waitUntil([&] { return created.has_value(); }) || !created->ok())
        return std::nullopt;
    return created->value();
}

}  // namespace difftest
