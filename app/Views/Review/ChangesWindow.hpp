// A window of its own that reviews one session's changes: the `ChangesBrowser` while its host
// lists the session (whatever the host's state), "Can't Reach <host>" with the failure while the
// host failed and the session is unknown, "Connecting…" while the host is on its way, and nothing
// once the session is gone: the window then closes by itself (also when its host was removed or it
// was opened without a session). A gone session that holds unsent review comments or drafts keeps
// its window instead: a banner says the session is gone, the last diff stays, and the comments can
// be copied but not sent; should the session be listed again, the browser goes on as before.
// Whatever happens to the connection, the window shows and sends only its own session's comments
// and drafts (the app's store keeps them by session).
//
// Its toolbar holds the browser's items; it publishes "Close Window" as its only session action.
// It deletes itself when closed. GUI thread; the app model, the focused-actions registry and the
// services must outlive it.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <optional>

#include "Model/SessionSelection.hpp"
#include "Views/Review/ChangesBrowser.hpp"

class AppModel;
class Banner;
class EmptyStateView;
class FocusedSessionActions;
class HostConnection;
class QStackedWidget;
class QToolBar;

class ChangesWindow : public QMainWindow {
    Q_OBJECT
  public:
    enum class Content { Browser, Gone, Unreachable, Connecting, Closing };

    // The window's content size when it first opens, and the smallest it may get.
    static constexpr QSize kDefaultSize{1100, 750};
    static constexpr QSize kMinimumSize{640, 400};

    ChangesWindow(AppModel& model, std::optional<SessionSelection> selection,
                  FocusedSessionActions* focused, ChangesBrowser::Services services = {},
                  QWidget* parent = nullptr);
    ~ChangesWindow() override;

    const std::optional<SessionSelection>& selection() const { return m_selection; }
    Content content() const { return m_content; }
    ChangesBrowser* browser() const { return m_browser; }
    EmptyStateView* unreachableView() const { return m_unreachable; }
    Banner* goneBanner() const { return m_gone; }
    // The key of the session's comments and drafts; empty without a selection.
    QString sessionKey() const;
    // The comments and drafts only this window still reaches: its session's, once it is gone.
    int unsentOnlyHere() const;
    // Lets them go: the user agreed to close the window without them.
    void discardUnsent();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    HostConnection* host() const;
    void watchHosts();
    void refreshContent();
    void showBrowser(HostConnection* host, const SessionInfo& session);
    void dropBrowser();
    void updateGoneBanner();
    bool holdsUnsent() const;

    AppModel& m_model;
    std::optional<SessionSelection> m_selection;
    FocusedSessionActions* m_focused;
    ChangesBrowser::Services m_services;
    Content m_content = Content::Connecting;
    QToolBar* m_toolbar = nullptr;
    QStackedWidget* m_stack = nullptr;
    Banner* m_gone = nullptr;
    EmptyStateView* m_unreachable = nullptr;
    QWidget* m_connecting = nullptr;
    QPointer<ChangesBrowser> m_browser;
    QPointer<HostConnection> m_watched;
    bool m_closing = false;
};
