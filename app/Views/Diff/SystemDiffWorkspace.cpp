#include "Views/Diff/SystemDiffWorkspace.hpp"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

DiffWorkspace& DiffWorkspace::system() {
    static SystemDiffWorkspace workspace;
    return workspace;
}

bool SystemDiffWorkspace::wouldRun(const QString& path) {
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
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return;
    // No file manager on the bus: its folder, which never runs anything.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void SystemDiffWorkspace::copyText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}
