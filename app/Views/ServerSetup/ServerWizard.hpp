// The sheet that adds an SSH server or checks and repairs one: a header with the step strip
// (About, Server, Check, Ready; About left out when repairing), the current step's page in a
// scrolling area, and a footer with Back, Cancel and the step's primary action (Continue, Check
// Connection, Checking…, Retry, or Done and Start a Session…). Return presses the primary action,
// Escape cancels (or closes the Ready step like Done). The state lives in `ServerWizardModel`.
//
// While a check runs the keyboard rests on the check's page; when it ends, the keyboard goes to
// where the user acts next (the fix's button, Retry, or "Start a Session…") and the outcome is
// said to assistive tools. "Start a Session…" closes the sheet and asks the root model for the
// new-session sheet on the checked host. Window-modal; GUI thread; the root model must outlive the
// sheet.
#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

#include "Model/ServerSetup/ConnectionCheck.hpp"
#include "Model/ServerSetup/ServerWizardMode.hpp"

class AppModel;
class CheckListPage;
class QPushButton;
class QStackedWidget;
class ServerPage;
class ServerWizardModel;
class SymbolText;

class ServerWizard : public QDialog {
    Q_OBJECT

  public:
    // `configured` are the aliases of the user's SSH configuration; read from ~/.ssh/config when
    // none.
    ServerWizard(AppModel& model, const ServerWizardMode& mode, QWidget* parent = nullptr,
                 std::optional<QStringList> configured = std::nullopt);

    ServerWizardModel& wizard() const { return *m_wizard; }
    ServerPage* serverPage() const { return m_serverPage; }
    CheckListPage* checkListPage() const { return m_checkList; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    class StepStrip;

    QWidget* buildHeader();
    QWidget* buildAbout();
    QWidget* buildReady();
    QWidget* buildFooter();
    QPushButton* footerButton(const QString& text, bool primary);
    void refresh();
    // After a check: the keyboard to where the user acts next, and the outcome said.
    void finishCheck();
    // The fix's button came: it takes the keyboard if that waited on the fix.
    void fixActionChanged();
    void startSession();

    AppModel& m_model;
    ServerWizardModel* m_wizard;
    bool m_started = false;
    int m_shownStep = -1;
    bool m_wasChecking = false;
    // The stop of the check and the installation error last told, if any.
    std::optional<CheckState> m_toldCheck;
    std::optional<QString> m_toldInstallError;
    StepStrip* m_strip;
    QStackedWidget* m_pages;
    ServerPage* m_serverPage;
    CheckListPage* m_checkList;
    SymbolText* m_readyTitle;
    SymbolText* m_readyText;
    SymbolText* m_readyHost;
    QPushButton* m_back;
    QPushButton* m_cancel;
    QPushButton* m_continue;
    QPushButton* m_checkConnection;
    QPushButton* m_checking;
    QPushButton* m_retry;
    QPushButton* m_done;
    QPushButton* m_startSession;
};
