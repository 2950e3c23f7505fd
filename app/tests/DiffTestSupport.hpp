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
#include "HostConnectionTestSupport.hpp"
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

// A host whose daemon holds every request (a slow git), on a clock moved by hand: it connects like
// a daemon with no sessions, then answers its n-th further request only once the test has called
// `release(n, result)`, with that result.
struct HeldHost {
    HeldHost() {
        const QString at = dir.path() + u'/';
        LinkTools tools;
        tools.daemonPath = linktest::scriptedBridge(
            dir,
            linktest::answer(linktest::infoReply(1)) + linktest::answer(R"({"id":2,"result":[]})") +
                "n=0\nwhile read line; do\n  n=$((n+1))\n  id=${line#*'\"id\":'}; "
                "id=${id%%,*}\n  while [ ! -e '" +
                at +
                "go'$n ]; do sleep 0.02; done\n  printf '{\"id\":%s,\"result\":' \"$id\"; cat '" +
                at + "body'$n; printf '}\\n'\ndone\n");
        tools.clock = &clock;
        test = std::make_unique<linktest::TestHost>(Host::local(), tools);
    }

    // Connects; false when that failed.
    bool connect() {
        (*test)->connectToDaemon();
        return test->waitFor(HostConnection::State::Connected);
    }

    bool release(int n, const QByteArray& result) {
        const QString at = dir.path() + u'/';
        return writeFile(at + QStringLiteral("body%1").arg(n), result) &&
               writeFile(at + QStringLiteral("go%1").arg(n), {});
    }

    HostConnection* host() const { return test->connection.get(); }
    DaemonConnection& connection() const { return *test->connection->requireConnection().value(); }

    QTemporaryDir dir;
    linktest::ManualClock clock;
    std::unique_ptr<linktest::TestHost> test;
};

// A `DiffResult` as the daemon sends it: `count` modified files under `root`, each with a patch
// of about `patchBytes` bytes.
inline QByteArray diffJson(const QString& root, int count, int patchBytes = 40) {
    QByteArray files;
    const QByteArray patch =
        "@@ -1 +1 @@\\n-old\\n+" + QByteArray(std::max(1, patchBytes - 24), 'x') + "\\n";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            files += ',';
        files +=
            R"({"path":"src/f)" + QByteArray::number(i) +
            R"(.txt","change":"modified","additions":1,"deletions":1,"binary":false,"patch":")" +
            patch + R"("})";
    }
    return R"({"root":")" + root.toUtf8() + R"(","base":"HEAD","files":[)" + files +
           R"(],"truncated":false})";
}

}  // namespace difftest
