// Browse… of the sheets that take a folder: the desktop's folder dialog for this computer, behind
// a function that tests replace with their own answer, or a `FolderPicker` over the sheet for a
// server (one at a time). GUI thread.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class FolderPicker;
class HostConnection;
class QWidget;

class FolderChooser {
  public:
    // The chosen folder's path, or none when the user cancelled. `start` is where the dialog
    // opens (empty: its own choice).
    using LocalDialog =
        std::function<std::optional<QString>(QWidget* parent, const QString& start)>;
    using ChooseHandler = std::function<void(const QString& path)>;

    // `localDialog`, or the desktop's folder dialog when it is empty.
    explicit FolderChooser(LocalDialog localDialog = {});

    // Asks for a folder on `host` (this computer when none), starting at `start` ("~" is the
    // user's home folder on this computer); `onChoose` gets the chosen path. Does nothing while
    // a picker opened before is still shown.
    void choose(QWidget* sheet, HostConnection* host, const QString& start, ChooseHandler onChoose);
    // The server's folder picker while it is shown.
    FolderPicker* picker() const;

    // QFileDialog::getExistingDirectory: folders only, modal.
    static std::optional<QString> systemDialog(QWidget* parent, const QString& start);
    // "~" and "~/…" with the user's home folder in place of "~".
    static QString expandHome(const QString& path);

  private:
    LocalDialog m_localDialog;
    QPointer<FolderPicker> m_picker;
};
