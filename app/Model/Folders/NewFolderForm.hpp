// The state of the new-folder popover: the name to create inside the listed folder, whether a
// `folder.create` request is under way, and its last failure. A created folder and a daemon that
// does not know `folder.create` are handed to the folder picker through the two callbacks, which
// also run when the popover was closed while the request was under way.
//
// GUI thread only; the host connection is held weakly.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class HostConnection;

class NewFolderForm : public QObject {
    Q_OBJECT
  public:
    struct Callbacks {
        std::function<void(const QString& path)> created;
        std::function<void()> needsUpdate;
    };

    NewFolderForm(HostConnection* host, QString parent, Callbacks callbacks,
                  QObject* parentObject = nullptr);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    bool isWorking() const { return m_working; }
    const std::optional<QString>& error() const { return m_error; }
    // Blank, ".", ".." or holding a "/" (after trimming spaces and tabs).
    bool isInvalid() const;
    // Only a slash earns a hint; the other invalid names just disable Create.
    bool showsSlashHint() const;
    QString trimmedName() const;

    // Asks the daemon to create the folder; nothing while invalid or working.
    void create();

  signals:
    void changed();

  private:
    QPointer<HostConnection> m_host;
    QString m_parent;
    Callbacks m_callbacks;
    QString m_name;
    bool m_working = false;
    std::optional<QString> m_error;
};
