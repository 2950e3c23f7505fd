/*
 * Serves the single process-wide workspace and keeps opening a changed file from ever running it.
 * `open` checks `wouldRun` first and sends runnable items to `reveal`. Everything else goes to the
 * desktop's URL handler. `reveal` asks the session bus without waiting, and its watcher falls back
 * to the folder if the call errors.
 */
#include "Views/Diff/SystemDiffWorkspace.hpp"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

// A function-local static, so it is built on the first call and shared by every caller until exit.
DiffWorkspace& DiffWorkspace::system() {
    static SystemDiffWorkspace workspace;
    return workspace;
}

bool SystemDiffWorkspace::wouldRun(const QString& path) {
    // Directories are ruled out first because a searchable folder reports itself as executable.
    // Without this check, a folder such as "/usr/bin" would only be revealed and never opened.
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    return info.isExecutable() || info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0;
}

void SystemDiffWorkspace::open(const QString& path) {
    if (wouldRun(path))
        return reveal(path);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SystemDiffWorkspace::reveal(const QString& path) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id. One URI and an empty id are sent.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Asked without blocking; no file manager on the bus opens the item's folder instead, which
    // never runs anything.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    // The watcher is the connection's context and is freed with deleteLater on both outcomes. The
    // folder is computed now, so the lambda keeps its own copy.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, folder = QFileInfo(path).absolutePath()] {
                         if (watcher->isError())
                             QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
                         watcher->deleteLater();
                     });
}

void SystemDiffWorkspace::copyText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
