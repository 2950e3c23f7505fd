/*
 * Wraps the desktop's folder dialog and maps a cancel to no value. orSystem falls back to that
 * dialog when no chooser is given, and expandHome replaces a leading tilde with the home folder.
 */
#include "Views/Sheets/LocalFolderDialog.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

std::optional<QString> LocalFolderDialog::choose(QWidget* parent, const QString& start) {
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("LocalFolderDialog", "Choose a Folder"), start,
        QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

LocalFolderDialog::Chooser LocalFolderDialog::orSystem(Chooser chooser) {
    return chooser ? std::move(chooser) : Chooser(&LocalFolderDialog::choose);
}

QString LocalFolderDialog::expandHome(const QString& path) {
    if (path == QStringLiteral("~"))
        return QDir::homePath();
    // Only "~" on its own or "~/" expands. A path like "~name" is returned as it is.
    if (path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}
