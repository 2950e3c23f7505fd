// The state of one changed file's page in the Changes window: the file's diff with the whole file
// as context ("git.file_diff"), fetched again whenever the connection comes up, anything the
// session's diff says of the file changes (its patch, counts, kind or flags) or the user refreshes;
// the uses of its changed symbols, searched again for every new whole-file diff; and, for a daemon
// too old to know the request (-32601), the offer to update it (a server) or restart it (this
// computer).
//
// A whole-file diff is shown only while it belongs to the file's current entry, so the page never
// shows an old whole file beside a new patch: a patch the daemon left out of the session's diff as
// too large stays empty through every edit, and only the counts beside it tell that the file
// changed. A file too large to send whole comes as its changes
// with git's usual context ("changes_only"); an older daemon cuts the whole file instead, and then
// the ordinary patch is shown when it holds at least as many changed lines, so that no change past
// the cut goes unseen. Each load supersedes the ones before it: a reply that arrives after a newer
// load started is dropped. Other failures are not shown; the ordinary patch stays. Binary files and
// untracked folders never ask.
//
// GUI thread only. The host connection is held weakly.
#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

#include "Connection/FileDiffReply.hpp"
#include "Model/Review/FileUsage.hpp"

class HostConnection;

class WholeFileModel : public QObject {
    Q_OBJECT
  public:
    // What a reply of "git.file_diff" is to the page: the whole file; a file too large to send
    // whole, as its changes; or an older daemon's whole file cut at its limit while the ordinary
    // patch holds at least as many changed lines (the page shows the ordinary patch).
    enum class Reply { WholeFile, Changes, TooLargeForOlderDaemon };
    static Reply replyKind(const FileDiffReply& reply, const DiffFile& ordinary);

    WholeFileModel(HostConnection* host, QString sessionID, QObject* parent = nullptr);
    ~WholeFileModel() override;

    // The file's entry in the session's current diff. Another entry (a new path, patch, counts,
    // kind or flag) or a connection that came up loads the whole-file diff again.
    void setFile(const DiffFile& file);
    const DiffFile& file() const { return m_file; }

    // The whole-file diff of the current patch, or none (also while the file is too large).
    const DiffFile* whole() const;
    // The file is too large to show whole: the page shows `changes()` instead.
    bool tooLarge() const;
    // The file's changes with git's usual context: the daemon's for a file too large to show
    // whole, else the ordinary patch.
    const DiffFile& changes() const;
    bool needsUpdate() const { return m_needsUpdate; }
    bool updating() const { return m_updating; }
    FileUsage& usage() { return m_usage; }
    const FileUsage& usage() const { return m_usage; }
    HostConnection* host() const;
    bool isRemote() const;

    // Asks for the whole-file diff once (nothing while not connected, for a binary file or a
    // folder entry). The user's Refresh calls it: an edit the session's diff cannot tell (a
    // left-out patch whose counts stayed) is then shown too.
    void load();
    // Updates (server) or restarts (this computer) the daemon, then loads again.
    void update();

    // The key of the file's on-device assessment: "file|", the path, "|", its review fingerprint
    // (always of the ordinary patch).
    QString assessmentKey() const;

  signals:
    void changed();

  private:
    bool connected() const;
    void reloadIfKeyChanged();
    void searchUsesIfNew();
    void setNeedsUpdate(bool needsUpdate);

    struct Whole {
        DiffFile entry;  // the file's entry in the session's diff the request was made for
        DiffFile file;
        Reply reply = Reply::WholeFile;
    };
    const Whole* current() const;

    QPointer<HostConnection> m_host;
    QString m_sessionID;
    DiffFile m_file;
    bool m_hasFile = false;
    // The entry and connection state of the last load asked for by a change.
    std::optional<std::pair<bool, DiffFile>> m_loadKey;
    std::optional<Whole> m_whole;
    std::optional<QString> m_searchedPatch;
    bool m_needsUpdate = false;
    bool m_updating = false;
    quint64 m_loadGeneration = 0;
    FileUsage m_usage;
};
