// Shared pieces of the review tests: a root model over the real daemon with a session in a real
// repository, the session's screen as the daemon sees it ("session.screen"), and diff entries
// built by hand for the pure tests.
//
// Test thread only.
#pragma once

#include <nlohmann/json.hpp>

#include "AppModelTestSupport.hpp"
#include "DiffTestSupport.hpp"

namespace reviewtest {

using linktest::waitUntil;

struct ScreenText {
    QString text;
};

}  // namespace reviewtest

namespace Wire {
template <>
inline Result<reviewtest::ScreenText> decode<reviewtest::ScreenText>(const nlohmann::json& value) {
    if (!value.is_object() || !value.contains("text") || !value["text"].is_string())
        return Error(QStringLiteral("text: missing"));
    return reviewtest::ScreenText{QString::fromStdString(value["text"].get<std::string>())};
}
}  // namespace Wire

namespace reviewtest {

// A diff entry of `path` with `patch` and the counts it holds.
inline DiffFile entry(const QString& path, const QString& patch = QString(), qint64 additions = 0,
                      qint64 deletions = 0, DiffFile::Change change = DiffFile::Change::Modified) {
    DiffFile file;
    file.path = path;
    file.patch = patch;
    file.additions = additions;
    file.deletions = deletions;
    file.change = change;
    return file;
}

// A one-hunk git patch of `path` that replaces `removed` lines with `added` ones.
inline QString patchOf(const QString& path, const QStringList& removed, const QStringList& added,
                       const QString& index = QStringLiteral("index 1111111..2222222 100644\n")) {
    QString patch = QStringLiteral("diff --git a/%1 b/%1\n").arg(path) + index +
                    QStringLiteral("--- a/%1\n+++ b/%1\n@@ -1,%2 +1,%3 @@\n")
                        .arg(path)
                        .arg(removed.size())
                        .arg(added.size());
    for (const QString& line : removed)
        patch += u'-' + line + u'\n';
    for (const QString& line : added)
        patch += u'+' + line + u'\n';
    return patch;
}

// The real daemon with a model connected to this computer and a shell session in a repository.
class ReviewHarness {
  public:
    // Starts the daemon, builds the model and connects it; false when that fails. With `record`,
    // the model's bridge keeps every request line (`base.requests`).
    bool start(bool record = false) {
        if (record)
            base.recordRequests();
        if (!base.startDaemon())
            return false;
        base.build();
        return base.connectLocal();
    }
    // A repository named `name` below the daemon's folder whose one commit holds `files`.
    QString repository(const QString& name, const QMap<QString, QByteArray>& files) {
        const QString path = QDir(base.daemon.root()).filePath(name);
        return difftest::makeRepository(path, files) ? path : QString();
    }
    std::optional<SessionInfo> session(const QString& cwd,
                                       const QString& command = QStringLiteral("/bin/sh")) {
        return base.create(QStringLiteral("review"), cwd, std::nullopt, std::nullopt, command);
    }
    // What the session's screen shows now.
    QString screen(const QString& id) {
        auto reply = base.request<ScreenText>(QStringLiteral("session.screen"), SessionRef{id});
        return reply ? reply->text : QString();
    }
    // The file's diff with the whole file as context, as the daemon answers it.
    std::optional<DiffFile> wholeFile(const QString& sessionID, const QString& path) {
        auto reply = base.request<DiffFile>(QStringLiteral("git.file_diff"),
                                            FileDiffParams{sessionID, path, std::nullopt});
        return reply ? std::optional<DiffFile>(reply.value()) : std::nullopt;
    }
    AppModel& model() { return base.model(); }
    HostConnection* local() { return base.local(); }
    QString key(const QString& sessionID) const { return QStringLiteral("local|") + sessionID; }

    apptest::ModelHarness base;
};

}  // namespace reviewtest
