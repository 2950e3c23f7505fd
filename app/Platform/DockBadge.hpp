// The count on the app's launcher icon: the Unity launcher-entry signal
// (com.canonical.Unity.LauncherEntry.Update with "count" and "count-visible"), which docks and
// panels of several desktops show as a badge. A count below 1 hides the badge. The signal goes out
// only when the shown value changes (and once at the first call). GUI thread only.
#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

class DockBadge {
  public:
    // `desktopEntry` names the app's .desktop file, without the extension.
    DockBadge(QDBusConnection bus, QString desktopEntry);

    void setCount(int count);
    // The count last sent; none before the first call.
    std::optional<int> count() const { return m_count; }
    QString objectPath() const;

  private:
    QDBusConnection m_bus;
    QString m_desktopEntry;
    std::optional<int> m_count;
};
