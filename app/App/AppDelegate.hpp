// The application's delegate: starts the background work once the app has launched (the login
// service, then every host's connection, then the notification answers and the launcher badge) and
// answers clicks on session notifications by selecting the session and bringing the app to the
// front. The desktop's notification service shows every notification with its sound, also while
// the app is in front, so nothing decides that here. Holds the root model weakly. GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class AppModel;

class AppDelegate : public QObject {
    Q_OBJECT
  public:
    explicit AppDelegate(QObject* parent = nullptr) : QObject(parent) {}

    void setModel(AppModel* model);
    // Brings the app's window to the front.
    void setActivate(std::function<void()> activate) { m_activate = std::move(activate); }

    // Once, after launch: registers the login service if needed, then connects every host,
    // listens for notification clicks and starts the badge. `done` follows the start (tests).
    void applicationDidFinishLaunching(std::function<void()> done = nullptr);
    // Closing the last window quits the app.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    // A click on the notification of this session.
    void notificationActivated(const QString& hostID, const QString& sessionID);

  private:
    QPointer<AppModel> m_model;
    std::function<void()> m_activate;
};
