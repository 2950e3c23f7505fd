// The link that makes the command-line tool reachable from the user's shells: `~/.local/bin/pivra`,
// a symbolic link to the `pivra` in the app folder. It reports whether the link is there and right,
// treats a link into another copy of the app (one whose folder carries the same identifier in its
// Info.json, or has the same folder name) as its own and repairs it, never removes or replaces
// anything else, and offers the shell command that makes the link by hand.
//
// Nothing watches the file system: the owner calls `refresh()` when it is shown and whenever its
// window becomes active again. GUI thread only.
#pragma once

#include <QObject>
#include <QString>

#include "Platform/Result.hpp"

class CLIToolInstaller : public QObject {
    Q_OBJECT
  public:
    struct Status {
        enum class Kind { Conflict, Missing, Installed };
        Kind kind = Kind::Missing;
        // For a conflict: the link's target text, or the destination's own path when the item
        // there is not a symbolic link.
        QString path;

        friend bool operator==(const Status&, const Status&) = default;
    };

    // `appFolder` holds the tool; `identifier` is the app's own (from its Info.json).
    CLIToolInstaller(QString appFolder, const QString& homeFolder, QString identifier,
                     QObject* parent = nullptr);

    const Status& status() const { return m_status; }
    const QString& destinationPath() const { return m_destination; }
    const QString& helperPath() const { return m_helper; }
    bool canInstall() const;
    // mkdir -p '<folder>' && ln -s '<helper>' '<destination>', each path single-quoted for POSIX
    // shells; it makes a missing link and never overwrites anything.
    QString installationCommand() const;

    void refresh();
    // Creates the link, or repairs one of ours; refreshes afterwards.
    Result<void> install();

    static QString shellQuoted(const QString& text);

  signals:
    void statusChanged();

  private:
    bool isOwned(const QString& resolvedTarget) const;
    void setStatus(Status status, bool owned);

    QString m_appFolder;
    QString m_identifier;
    QString m_destination;
    QString m_helper;
    Status m_status;
    bool m_ownedLink = false;
};
