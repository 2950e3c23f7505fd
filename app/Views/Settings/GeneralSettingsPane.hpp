// The General tab of the settings window: the interface language (with the offer to restart), the
// appearance, the agent and local folder new sessions start with, how the app draws attention
// (notifications, the summary in a done notification, the launcher count), and the local model
// server that summaries and assessments ask, with whether it can be used now.
//
// Every control writes its setting at once (a text field at every keystroke); the pane keeps only
// the language picked in it, read from the stored choice when the pane is made, so the restart row
// stays until the app has restarted. The desktop's notifications need no permission, so the
// permission row only says whether the desktop's notification service answered. There is no update
// section: the app has no update feed on Linux.
//
// The model must outlive the pane. GUI thread.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "Model/Settings/AppLanguage.hpp"
#include "Platform/LanguageModel.hpp"

class AppModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class SettingsForm;

class GeneralSettingsPane : public QWidget {
    Q_OBJECT

  public:
    // `relaunch` restarts the app (AppLanguage::relaunch in the app).
    GeneralSettingsPane(AppModel& model, std::function<void()> relaunch, QWidget* parent = nullptr);

    // Asks for a folder for "Browse…", starting at `start`; none when the user cancels.
    // Replaceable (tests).
    std::function<std::optional<QString>(QWidget* parent, const QString& start)> chooseFolder;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void buildLanguage(SettingsForm& form);
    void buildWorkspace(SettingsForm& form);
    void buildAttention(SettingsForm& form);
    void buildLocalModel(SettingsForm& form);
    void fillAgents();
    void refresh();
    void refreshModelStatus();
    void refreshAuthorization();

    AppModel& m_model;
    std::function<void()> m_relaunch;
    AppLanguage::Choice m_language;
    QComboBox* m_languagePicker = nullptr;
    QWidget* m_restartRow = nullptr;
    QComboBox* m_appearance = nullptr;
    QComboBox* m_defaultAgent = nullptr;
    QLineEdit* m_directory = nullptr;
    QCheckBox* m_notifyBlocked = nullptr;
    QCheckBox* m_notifyDone = nullptr;
    QCheckBox* m_summarize = nullptr;
    QLabel* m_authorization = nullptr;
    QCheckBox* m_badge = nullptr;
    QLineEdit* m_modelAddress = nullptr;
    QLineEdit* m_modelName = nullptr;
    QLabel* m_modelStatus = nullptr;
};
