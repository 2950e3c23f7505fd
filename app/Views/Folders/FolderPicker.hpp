// The sheet that chooses a folder on a server: the enclosing-folder and home buttons and the path
// field, the listed folder's subfolders (repositories marked), the problem in place of the list
// with Retry or the update of a daemon too old for folders, a status line, and New Folder…, the
// hidden-folders switch, Cancel and Choose. Choose hands one absolute path to `onChoose` and
// closes the sheet. The update asks first, naming the sessions a daemon restart ends.
//
// A window-modal dialog over the sheet that opened it; it lists the start folder when first
// shown. The host connection is held weakly. GUI thread.
#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

#include "Model/Folders/FolderBrowser.hpp"

class BusyIndicator;
class NewFolderPopover;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMessageBox;
class QPushButton;
class QStackedWidget;
class QToolButton;

class FolderPicker : public QDialog {
    Q_OBJECT
  public:
    using ChooseHandler = std::function<void(const QString& path)>;

    FolderPicker(HostConnection& host, const QString& startPath, ChooseHandler onChoose,
                 QWidget* parent = nullptr);

    FolderBrowser& browser() { return *m_browser; }
    QLineEdit* pathField() const { return m_path; }
    QListWidget* folderList() const { return m_list; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* newFolderButton() const { return m_newFolder; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* homeButton() const { return m_home; }
    QCheckBox* hiddenSwitch() const { return m_hidden; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* problemTitle() const { return m_problemTitle; }
    QLabel* problemMessage() const { return m_problemMessage; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* retryButton() const { return m_retry; }
    // The open new-folder popover, or none.
    NewFolderPopover* newFolderPopover() const;
    // The open question before an update, or none.
    QMessageBox* updateQuestion() const;
    // What the browser box shows: "problem", "list" or "loading".
    QString shownPage() const;

    // Presses Choose: hands back the path and closes, when something is listed.
    void choose();
    void openNewFolder();
    // Asks before updating (or restarting) the daemon.
    void askToUpdate();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildHeader();
    QWidget* buildNavigation();
    QWidget* buildBrowserBox();
    QWidget* buildProblemPage();
    QWidget* buildListPage();
    QWidget* buildFooter();
    void refresh();
    void fillList();

    FolderBrowser* m_browser;
    ChooseHandler m_onChoose;
    bool m_opened = false;
    quint64 m_shownListVersion = 0;
    QToolButton* m_up = nullptr;
    QToolButton* m_home = nullptr;
    QLineEdit* m_path = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_problemPage = nullptr;
    QLabel* m_problemIcon = nullptr;
    QLabel* m_problemTitle = nullptr;
    QLabel* m_problemMessage = nullptr;
    QPushButton* m_update = nullptr;
    BusyIndicator* m_updateBusy = nullptr;
    QPushButton* m_retry = nullptr;
    QWidget* m_listPage = nullptr;
    QListWidget* m_list = nullptr;
    QWidget* m_emptyNote = nullptr;
    BusyIndicator* m_listBusy = nullptr;
    QWidget* m_loadingPage = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_newFolder = nullptr;
    QCheckBox* m_hidden = nullptr;
    QPushButton* m_choose = nullptr;
    QPointer<NewFolderPopover> m_popover;
    QPointer<QMessageBox> m_question;
};
