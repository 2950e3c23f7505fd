// The state of the remote folder picker: the folder listed last through the host's daemon
// (`folder.list`), the path field, the selected row, the hidden-folders switch, the problem shown
// in place of the list, and the update of a daemon too old to list or create folders (an update
// of a server's daemon, a restart of this computer's).
//
// Listings are neither serialised nor cancelled, but only the reply of the newest listing is
// applied, and only that reply ends `loading`: an older reply that arrives late changes nothing.
// Calls have no time-out of their own; a listing waits until the daemon answers or the connection
// ends. The host connection must outlive the browser, or be gone (a held pointer is weak).
//
// GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "Connection/FolderRecords.hpp"
#include "Connection/LinkError.hpp"

class HostConnection;

class FolderBrowser : public QObject {
    Q_OBJECT
  public:
    FolderBrowser(HostConnection& host, QString startPath, QObject* parent = nullptr);

    HostConnection* host() const { return m_host; }
    QString hostName() const;
    bool isLocalHost() const;
    const QString& startPath() const { return m_startPath; }

    const std::optional<FolderList>& list() const { return m_list; }
    // Grows by one with every applied listing.
    quint64 listVersion() const { return m_listVersion; }
    const QString& typed() const { return m_typed; }
    void setTyped(const QString& text);
    const std::optional<FolderEntry>& selection() const { return m_selection; }
    void select(const std::optional<FolderEntry>& entry);
    bool showsHidden() const { return m_showsHidden; }
    // Lists the current folder again with the new setting.
    void setShowsHidden(bool shows);
    const std::optional<QString>& error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    bool needsUpdate() const { return m_needsUpdate; }
    bool isUpdating() const { return m_updating; }

    // Lists `path` exactly as given; `done` runs when its reply came, whether it was applied.
    void load(const QString& path, std::function<void()> done = nullptr);
    // The first listing: the start path, or "~" when it is empty.
    void open();
    void goUp();
    void goHome();
    // Lists the typed path (Return in the path field, and Retry).
    void listTyped();
    void enter(const FolderEntry& entry);
    // Escape in the path field: the listed folder's path back into it.
    void resetTyped();
    // The folder Choose hands back: the selected row's, else the listed folder; none unlisted.
    std::optional<QString> chosenPath() const;
    // Updates a server's daemon or restarts this computer's, then lists again.
    void update(std::function<void()> done = nullptr);
    // The new-folder popover created `path`: it becomes the listed folder.
    void folderCreated(const QString& path);
    // The daemon does not know `folder.create`.
    void createNeedsUpdate();

    bool canGoUp() const;
    bool canNavigate() const { return !m_loading && !m_updating; }
    // New Folder… and Choose.
    bool canChoose() const;
    QString childPath(const FolderEntry& entry) const;
    QString status() const;
    QString updateTitle() const;
    QString problemTitle() const;

  signals:
    void changed();

  private:
    void applyFailure(const LinkError& error);
    void listAgain(std::function<void()> done = nullptr);

    QPointer<HostConnection> m_host;
    QString m_hostName;
    bool m_isLocal = false;
    QString m_startPath;
    std::optional<FolderList> m_list;
    QString m_typed;
    std::optional<FolderEntry> m_selection;
    bool m_showsHidden = false;
    std::optional<QString> m_error;
    bool m_loading = false;
    bool m_needsUpdate = false;
    bool m_updating = false;
    quint64 m_latest = 0;
    quint64 m_listVersion = 0;
};
