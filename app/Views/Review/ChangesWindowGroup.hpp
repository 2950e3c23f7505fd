// The app's Changes windows: at most one per session. Opening a session that has a window brings
// that window to the front; any other opens a new window of its own. It answers the app model's
// requests for a session's Changes window. GUI thread; the model, the focused-actions registry
// and the services must outlive the group.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

#include "Model/SessionSelection.hpp"
#include "Views/Review/ChangesWindow.hpp"

class AppModel;
class FocusedSessionActions;

class ChangesWindowGroup : public QObject {
    Q_OBJECT
  public:
    // `prepare` runs once for every new window before it shows (the app adds its menus there).
    ChangesWindowGroup(AppModel& model, FocusedSessionActions* focused,
                       ChangesBrowser::Services services = {},
                       std::function<void(ChangesWindow&)> prepare = {}, QObject* parent = nullptr);
    ~ChangesWindowGroup() override;

    ChangesWindow* open(const SessionSelection& selection);
    // The open window of a session, or none.
    ChangesWindow* window(const SessionSelection& selection) const;
    QList<ChangesWindow*> windows() const;

  private:
    AppModel& m_model;
    FocusedSessionActions* m_focused;
    ChangesBrowser::Services m_services;
    std::function<void(ChangesWindow&)> m_prepare;
    QHash<SessionSelection, QPointer<ChangesWindow>> m_windows;
};
