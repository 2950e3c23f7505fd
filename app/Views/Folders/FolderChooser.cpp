/*
 * Routes a folder request one of two ways. A local request goes to a blocking dialog function that
 * answers at once. A remote request opens a `FolderPicker` that answers later through `onChoose`.
 * `m_picker` is a QPointer, and the picker deletes itself on close, so the pointer clears and the
 * next `choose` can open a fresh one.
 */
#include "Views/Folders/FolderChooser.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

#include "Model/Hosts/HostConnection.hpp"
#include "Views/Folders/FolderPicker.hpp"

FolderChooser::FolderChooser(LocalDialog localDialog)
    : m_localDialog(localDialog ? std::move(localDialog) : LocalDialog(&systemDialog)) {}

void FolderChooser::choose(QWidget* sheet, HostConnection* host, const QString& start,
                           ChooseHandler onChoose) {
    // A null host counts as this computer. Here `onChoose` runs before `choose` returns, or not at
    // all when the dialog is cancelled.
    if (!host || host->host().isLocal()) {
        if (const auto chosen = m_localDialog(sheet, expandHome(start)))
            onChoose(*chosen);
        return;
    }
    // While a picker is still alive, a second request is dropped along with its `onChoose`.
    if (m_picker)
        return;
    m_picker = new FolderPicker(*host, start, std::move(onChoose), sheet);
    m_picker->setAttribute(Qt::WA_DeleteOnClose);
    m_picker->open();
}

FolderPicker* FolderChooser::picker() const {
    return m_picker;
}

std::optional<QString> FolderChooser::systemDialog(QWidget* parent, const QString& start) {
    const QString chosen = QFileDialog::getExistingDirectory(
        parent, QCoreApplication::translate("LocalFolderDialog", "Choose a Folder"), start,
        QFileDialog::ShowDirsOnly);
    // getExistingDirectory returns an empty string on cancel.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

// Only a bare "~" or a leading "~/" is expanded, so "~other/x" stays as it is. For "~/src", mid(1)
// keeps the slash and gives home + "/src".
QString FolderChooser::expandHome(const QString& path) {
    if (path == QStringLiteral("~"))
        return QDir::homePath();
    if (path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}
