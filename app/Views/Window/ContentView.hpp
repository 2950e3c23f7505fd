// The main window's content: the sidebar column beside the detail column, which shows the
// selected session's detail view, "Select a session" while some host lists sessions but none is
// selected, or the welcome view while no host lists any. It presents what belongs to the window
// rather than to one session, each from one piece of state that any part of the app may set: the
// new-session sheet (`AppModel::newSessionRequest`), the server wizard (`serverWizard`), a host's
// diagnostics, the question whether a removed session's worktree goes too (`worktreeRemoval`),
// and the alert of a failed removal. Closing a presentation by any choice clears its state. Above
// both columns it shows the window's notices until they are dismissed.
//
// It decides where the keyboard goes as a session shows: where it was in that session's view when
// another was shown (its agent's terminal, its companion shell or its side panel; the terminal the
// first time, and whenever the session is opened for it), nowhere new while the sidebar is being
// browsed. When the view that goes had the keyboard and no session takes its place, the sidebar's
// list takes it.
//
// The model and the focused-actions registry must outlive the view. GUI thread.
#pragma once

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "Model/AppModel.hpp"
#include "Views/ServerSetup/DoctorView.hpp"
#include "Views/Sessions/NewSessionSheet.hpp"
#include "Views/Sessions/SessionDetailView.hpp"

class FocusedSessionActions;
class NoticeBanners;
class QAction;
class QDialog;
class QLabel;
class QStackedWidget;
class SidebarSheets;
class SidebarView;
class WelcomeView;

class ContentView : public QWidget {
    Q_OBJECT

  public:
    enum class Detail { Session, SelectHint, Welcome };

    ContentView(AppModel& model, FocusedSessionActions* focused, QWidget* parent = nullptr);
    ~ContentView() override;

    SidebarView* sidebar() const { return m_sidebar; }
    NoticeBanners* notices() const { return m_notices; }
    // The toolbar's "New Session" action.
    QAction* newSessionAction() const { return m_newSessionAction; }
    Detail detail() const;
    SessionDetailView* sessionDetail() const { return m_sessionDetail; }
    WelcomeView* welcome() const { return m_welcome; }

    // What is presented now (none when closed).
    NewSessionSheet* newSessionSheet() const;
    QDialog* serverWizard() const { return m_serverWizard; }
    DoctorView* doctor() const { return m_doctor; }
    QMessageBox* worktreeQuestion() const { return m_worktreeQuestion; }
    QMessageBox* removalAlert() const { return m_removalAlert; }

    // Opens the diagnostics of `host`.
    void showDoctor(HostConnection* host);
    // Moves the keyboard focus from anywhere to the sidebar, and from the sidebar back to where
    // it last was in the shown session's view (its terminal when it was never there or that
    // control is gone).
    void switchPane();
    // Focuses the shown session's terminal.
    void focusSessionTerminal();
    // A new-session request with nothing preset.
    static NewSessionRequest freshRequest();

  private:
    QWidget* makeHint();
    void scheduleUpdate();
    void updateDetail();
    void watchHosts();
    void presentNewSession();
    void presentServerWizard();
    void presentWorktreeQuestion();
    void finish(const AppModel::WorktreeRemoval& removal, bool deleteWorktree, bool force);
    void showRemovalError(const QString& message);

    AppModel& m_model;
    FocusedSessionActions* m_focused;
    std::unique_ptr<SidebarSheets> m_sheets;
    SidebarView* m_sidebar = nullptr;
    NoticeBanners* m_notices = nullptr;
    QAction* m_newSessionAction = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_hint = nullptr;
    WelcomeView* m_welcome = nullptr;
    QPointer<SessionDetailView> m_sessionDetail;
    // The control of the session's view that last had the keyboard.
    QPointer<QWidget> m_lastInDetail;
    // Where the keyboard was last in each session's view, by its identity.
    QHash<QString, SessionDetailView::KeysPlace> m_keysPlaces;
    QString m_detailIdentity;
    bool m_updatePending = false;

    QPointer<NewSessionSheet> m_newSession;
    QPointer<QDialog> m_serverWizard;
    QPointer<DoctorView> m_doctor;
    QPointer<QMessageBox> m_worktreeQuestion;
    std::optional<AppModel::WorktreeRemoval> m_askedRemoval;
    QPointer<QMessageBox> m_removalAlert;
};
