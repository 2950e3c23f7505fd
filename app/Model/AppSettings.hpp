// The user's app-wide settings, backed by the user defaults: each setting under a key equal to
// its name, read from the store and written through at every assignment, with a change signal
// per setting. For now it holds what the daemon link needs; the app core adds the rest here.
// Holds a reference to the defaults store, which must outlive it; GUI thread.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

class DefaultsStore;

class AppSettings : public QObject {
    Q_OBJECT

  public:
    explicit AppSettings(DefaultsStore& defaults, QObject* parent = nullptr);

    DefaultsStore& defaults() const { return m_defaults; }

    // The stamp of the app build and daemon whose login service was last registered
    // ("launchAgentRegisteredFor"); none until a registration succeeded.
    std::optional<QString> launchAgentRegisteredFor() const;
    void setLaunchAgentRegisteredFor(const QString& stamp);

  Q_SIGNALS:
    void launchAgentRegisteredForChanged();

  private:
    DefaultsStore& m_defaults;
};
