// What the app tells the user in the main window and keeps there until the user dismisses it:
// that the settings were reset because their file could not be read (and where the old file is
// now) or could not be opened at all (and that changes are not saved), which sessions ended
// when a host's background service stopped, and that it keeps stopping (with its log to open).
// Each is told once: a notice lives until it is dismissed, the app quits or the root model takes
// it back (stops that turn out to be none), and nothing brings it back.
//
// Owned by the root model, which adds the notices; the window shows them. GUI thread.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>

#include "Connection/SessionRecords.hpp"
#include "Platform/DefaultsStore.hpp"

class WindowNotices : public QObject {
    Q_OBJECT

  public:
    struct Notice {
        quint64 id = 0;
        QString text;
        QString logPath;  // a log the notice offers to open; empty for none
        friend bool operator==(const Notice&, const Notice&) = default;
    };

    explicit WindowNotices(QObject* parent = nullptr) : QObject(parent) {}

    // Oldest first.
    const QList<Notice>& notices() const { return m_notices; }
    // Adds a notice with `text` (shown as plain text), offering to open `logPath` when one is
    // given, and answers its id.
    quint64 add(const QString& text, const QString& logPath = QString());
    // Changes the text of a notice still shown; false (and nothing changes) for one that is not.
    bool setText(quint64 id, const QString& text);
    // Takes the notice away; an unknown id does nothing.
    void dismiss(quint64 id);

    // "Your settings couldn't be read, so Pivra started with new ones. …"
    static QString settingsReset(const QString& setAsidePath);
    // "Pivra can't open your settings file …: …" in the app's words, that changes are not saved
    // meanwhile, and how to set it right.
    static QString settingsUnopenable(const QString& filePath,
                                      const DefaultsStore::OpenFailure& failure);
    // "3 sessions ended when the background service stopped: a, b, c" (of this computer), or
    // "… on <host> …" for a server.
    static QString sessionsEnded(const QList<SessionInfo>& ended, const QString& hostName,
                                 bool local);

  signals:
    void noticesChanged();

  private:
    QList<Notice> m_notices;
    quint64 m_nextID = 1;
};
