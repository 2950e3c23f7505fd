// How the sheets choose a folder on this computer: the desktop's folder dialog, behind a function
// that tests replace with their own answer. GUI thread.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct LocalFolderDialog {
    // The chosen folder's path, or none when the user cancelled. `start` is where the dialog
    // opens (empty: its own choice).
    using Chooser = std::function<std::optional<QString>(QWidget* parent, const QString& start)>;

    // QFileDialog::getExistingDirectory: folders only, modal.
    static std::optional<QString> choose(QWidget* parent, const QString& start);
    // `chooser`, or the desktop's dialog when it is empty.
    static Chooser orSystem(Chooser chooser);
    // "~" and "~/…" with the user's home folder in place of "~".
    static QString expandHome(const QString& path);
};
