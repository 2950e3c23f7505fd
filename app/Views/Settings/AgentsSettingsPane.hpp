// The Agents tab of the settings window: the agent presets in a list (add, delete, duplicate below
// it) beside the editor of the selected one (its name, command and arguments, one field per
// argument), and "Restore Built-ins…", which asks first. Every keystroke is stored at once
// (AgentPresetEditor); deleting the default agent moves the default to the first preset left and
// says so below the restore button until the pane is made again.
//
// The list and the editor follow the store as it changes; a field the user types in keeps its
// text. The settings and the store must outlive the pane. GUI thread.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "Model/Settings/AgentPresetEditor.hpp"

class AppSettings;
class AgentPresetStore;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMessageBox;
class QPushButton;
class QToolButton;
class QFormLayout;
class SettingsForm;

class AgentsSettingsPane : public QWidget {
    Q_OBJECT

  public:
    AgentsSettingsPane(AppSettings& settings, AgentPresetStore& store, QWidget* parent = nullptr);
    ~AgentsSettingsPane() override;

    AgentPresetEditor& editor() { return m_editor; }
    // The open restore question, or null.
    QMessageBox* restoreQuestion() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QWidget* buildList();
    QWidget* buildEditor();
    void fillList();
    void refreshEditor();
    void rebuildArguments(const AgentPreset& preset);
    void refreshIcons();
    void askToRestore();

    AgentPresetStore& m_store;
    AgentPresetEditor m_editor;
    QListWidget* m_list = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_remove = nullptr;
    QPushButton* m_duplicate = nullptr;
    QGroupBox* m_agentSection = nullptr;
    QLabel* m_agentFooter = nullptr;
    QGroupBox* m_argumentsSection = nullptr;
    QLabel* m_argumentsFooter = nullptr;
    QLabel* m_noSelection = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_command = nullptr;
    SettingsForm* m_form = nullptr;
    QFormLayout* m_argumentRows = nullptr;  // the argument rows, then "Add Argument"
    QList<QWidget*> m_arguments;            // the rows of the preset in `m_argumentsOf`
    QString m_argumentsOf;
    QLabel* m_message = nullptr;
    QPointer<QMessageBox> m_question;
};
