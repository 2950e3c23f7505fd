// The sheet that starts one agent session: the server, the agent preset, the folder (with Browse…
// and the host's recent folders), the task choice with its branch, the session's name and project,
// and Start. Its state and the start live in `NewSessionForm`; this is the form's view. It closes
// itself after a successful start (accepted) and on Cancel or Escape (rejected), also while a
// start waits for the daemon: an answer that comes after the sheet closed lists the session it
// made, but neither selects it nor gives it the keys (the user has moved on).
//
// Browse… asks `FolderChooser`. Whoever presents the sheet clears `AppModel::newSessionRequest`
// when it closes
// (`finished`). A window-modal dialog; the root model must outlive it. GUI thread.
#pragma once

#include <QDialog>

#include "Model/Sessions/NewSessionForm.hpp"
#include "Views/Folders/FolderChooser.hpp"

class AgentPresetGrid;
class BusyIndicator;
class FolderPicker;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class SheetMessage;

class NewSessionSheet : public QDialog {
    Q_OBJECT
  public:
    struct Options {
        FolderChooser::LocalDialog chooseFolder;  // the desktop's dialog when empty
        NewSessionForm::Clock clock;              // the user's date and locale when empty
    };

    NewSessionSheet(AppModel& model, NewSessionRequest request, QWidget* parent = nullptr,
                    Options options = {});

    NewSessionForm& form() { return *m_form; }
    QLabel* titleLabel() const { return m_title; }
    QComboBox* serverMenu() const { return m_server; }
    SheetMessage* notConnectedLabel() const { return m_notConnected; }
    AgentPresetGrid* agentGrid() const { return m_agents; }
    QToolButton* otherAgentsButton() const { return m_otherAgents; }
    QLineEdit* directoryField() const { return m_directory; }
    QPushButton* browseButton() const { return m_browse; }
    QList<QPushButton*> recentButtons() const { return m_recentButtons; }
    QCheckBox* taskBox() const { return m_task; }
    QLineEdit* taskNameField() const { return m_branch; }
    QLineEdit* nameField() const { return m_name; }
    QComboBox* projectMenu() const { return m_project; }
    SheetMessage* errorMessage() const { return m_error; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The remote folder picker while it is shown.
    FolderPicker* folderPicker() const { return m_folders.picker(); }

    // Browse…: the desktop's folder dialog for this computer, the folder picker for a server.
    void browse();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* buildHeader();
    QWidget* buildFields();
    QWidget* buildFooter();
    QLabel* rowLabel(const QString& text, int topOffset);
    void addRow(QGridLayout* grid, const QString& label, QWidget* content, int topOffset = 0);
    void refresh();
    void refreshHosts();
    void refreshAgents();
    void refreshRecents();
    void refreshProjects();
    void refreshFooter();
    void orderTabStops();
    // Sizes the sheet to its fields, within the height of the window it opens over.
    void fitHeight();

    NewSessionForm* m_form;
    FolderChooser m_folders;
    bool m_setUp = false;
    int m_fittedHeight = -1;
    QLabel* m_title = nullptr;
    QWidget* m_fields = nullptr;
    QComboBox* m_server = nullptr;
    SheetMessage* m_notConnected = nullptr;
    AgentPresetGrid* m_agents = nullptr;
    QToolButton* m_otherAgents = nullptr;
    QLineEdit* m_directory = nullptr;
    QPushButton* m_browse = nullptr;
    QWidget* m_recents = nullptr;
    QVBoxLayout* m_recentColumn = nullptr;
    QList<QPushButton*> m_recentButtons;
    QString m_shownRecents;
    QCheckBox* m_task = nullptr;
    QWidget* m_taskDetails = nullptr;
    QLineEdit* m_branch = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_projectLabel = nullptr;
    QComboBox* m_project = nullptr;
    SheetMessage* m_error = nullptr;
    QWidget* m_errorRow = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_start = nullptr;
    BusyIndicator* m_starting = nullptr;
};
