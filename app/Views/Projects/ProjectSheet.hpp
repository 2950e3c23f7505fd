// The sheet that creates a project (optionally linked to a git repository, optionally taking one
// session along) or links an existing project to a repository: the name (new projects only), the
// server and the folder in the repository, with Browse… (the desktop's folder dialog for this
// computer, the folder picker for a server). Its state and the confirmation live in
// `ProjectForm`; this is the form's view. It closes itself after a success (accepted) and on Cancel
// or Escape (rejected), at any time.
//
// The sidebar creates one per mode identity and presents it. A window-modal dialog; the root model
// must outlive it. GUI thread.
#pragma once

#include <QDialog>

#include "Model/Projects/ProjectForm.hpp"
#include "Views/Folders/FolderChooser.hpp"

class FolderPicker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SheetMessage;

class ProjectSheet : public QDialog {
    Q_OBJECT
  public:
    using Mode = ProjectSheetMode;

    ProjectSheet(AppModel& model, Mode mode, QWidget* parent = nullptr,
                 FolderChooser::LocalDialog chooseFolder = {});

    ProjectForm& form() { return *m_form; }
    QLineEdit* nameField() const { return m_name; }
    QComboBox* serverMenu() const { return m_server; }
    QLineEdit* repositoryField() const { return m_directory; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* confirmButton() const { return m_confirm; }
    SheetMessage* errorMessage() const { return m_error; }
    FolderPicker* folderPicker() const { return m_folders.picker(); }

    void browse();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();
    void refreshHosts();

    AppModel& m_model;
    ProjectForm* m_form;
    FolderChooser m_folders;
    bool m_prefilled = false;
    QLineEdit* m_name = nullptr;
    QComboBox* m_server = nullptr;
    QLineEdit* m_directory = nullptr;
    QPushButton* m_browse = nullptr;
    SheetMessage* m_error = nullptr;
    QPushButton* m_confirm = nullptr;
};
