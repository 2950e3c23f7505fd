/*
 * Asks the desktop's file manager over the session D-Bus to show and select the path. If there is
 * no bus, or the call comes back with an error, it opens the parent folder through
 * QDesktopServices instead. The call is asynchronous, and a heap watcher handles the reply and
 * then deletes itself.
 */
#include "Views/Components/RevealInFileManager.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

void RevealInFileManager::reveal(const QString& path) {
    const QFileInfo info(path);
    const QUrl parent = QUrl::fromLocalFile(info.absolutePath());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id; the empty string sends no startup id.
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no session bus there is nothing to ask, so it goes straight to the fallback.
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(parent);
        return;
    }
    // The watcher has no parent and is freed by deleteLater in its own finished handler. Because
    // the watcher is also the connection's context, the handler cannot outlive it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [parent](QDBusPendingCallWatcher* finished) {
                         // An error reply, for example when no service owns the name, falls back
                         // to opening the parent folder.
                         if (QDBusPendingReply<>(*finished).isError())
                             QDesktopServices::openUrl(parent);
                         finished->deleteLater();
                     });
}
