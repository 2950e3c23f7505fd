// The banners of one session, stacked in a fixed order between the session's header and its
// terminal: the host's connection is down (Retry), the session's process exited (Resume or
// Restart, and Remove), an action failed, a transfer failed (each with Dismiss). A banner shows
// only while its condition holds; with none the group takes no space.
//
// It follows the host's state and its listing of the session by itself, and it keeps the two error
// messages: the detail view that places it reports failures through `setTransferError()` and runs
// its actions through `perform()`, whose failure becomes the action-error banner. The buttons send
// their requests through the host connection and the root model.
//
// Holds the host weakly; the model must outlive it. An action's answer arriving after the banners
// are gone is dropped. GUI thread.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/AppModel.hpp"

class Banner;
class HostConnection;

class SessionBanners : public QWidget {
    Q_OBJECT
  public:
    SessionBanners(AppModel& model, HostConnection* host, const SessionInfo& session,
                   QWidget* parent = nullptr);

    // The session as the detail view has it now; the banners also follow the host's list.
    void setSession(const SessionInfo& session);
    const SessionInfo& session() const { return m_session; }

    const std::optional<QString>& actionError() const { return m_actionError; }
    const std::optional<QString>& transferError() const { return m_transferError; }
    void setActionError(const std::optional<QString>& message);
    void setTransferError(const std::optional<QString>& message);

    // Runs an action that answers through `done`: its failure's description becomes the action
    // error, its success clears it. Returns at once.
    using Action = std::function<void(AppModel::StatusCallback done)>;
    void perform(Action action);

    // The banners shown now, top to bottom.
    QList<Banner*> shownBanners() const;

  signals:
    void actionErrorChanged();
    void transferErrorChanged();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void build();
    void refresh();
    void followHostList();
    void retry();
    void restart();
    void remove();

    AppModel& m_model;
    QPointer<HostConnection> m_host;
    SessionInfo m_session;
    std::optional<QString> m_actionError;
    std::optional<QString> m_transferError;
    Banner* m_connection = nullptr;
    Banner* m_exited = nullptr;
    Banner* m_action = nullptr;
    Banner* m_transfer = nullptr;
};
