// The companion shell of one agent session: whether its panel is wanted and shown, and the toggle
// that opens it (creating the shell on the daemon, or replacing one that ended while hidden) and
// hides it (the shell keeps running). The root model's `shownCompanions` holds the agent sessions
// whose panel is wanted; this controller is its only writer for its session.
//
// A session detail view owns one controller for as long as it shows its session. Holds the host
// weakly; the model must outlive it. Requests go through the `Perform` it is given, so their
// failures reach the view's action-error banner. GUI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "Connection/SessionRecords.hpp"
#include "Model/AppModel.hpp"
#include "Model/SessionSelection.hpp"

class HostConnection;

class CompanionController : public QObject {
    Q_OBJECT
  public:
    using Action = std::function<void(AppModel::StatusCallback done)>;
    using Perform = std::function<void(Action action)>;

    // `agent` is the agent session; `perform` runs the daemon work of a toggle and reports its
    // failure (the detail view's action runner).
    CompanionController(AppModel& model, HostConnection* host, const SessionInfo& agent,
                        Perform perform, QObject* parent = nullptr);

    // The agent session's companion on its host, if any (the first in the host's list).
    std::optional<SessionInfo> companion() const;
    // Shown: the companion exists and the agent session's panel is wanted.
    bool showsCompanion() const;
    // Whether the companion's terminal takes the focus when it attaches: true from the first
    // opening on, for the controller's life.
    bool focusCompanion() const { return m_focusCompanion; }

    // Hides a shown panel (no request), or shows it, creating the shell when there is none and
    // replacing one that has exited.
    void toggle();
    // The panel's shell ended or was hidden: the agent's terminal takes the focus back.
    void requestAgentFocus() { emit agentFocusRequested(); }

    SessionSelection selection() const;

  signals:
    // `showsCompanion` or the companion itself may have changed.
    void companionChanged();
    // The agent's terminal should take the keyboard focus.
    void agentFocusRequested();

  private:
    void show();
    QString agentCwd() const;

    AppModel& m_model;
    QPointer<HostConnection> m_host;
    SessionInfo m_agent;
    Perform m_perform;
    bool m_focusCompanion = false;
};
