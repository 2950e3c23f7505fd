// The look of the app's windows: the app's style (Fusion, `AppStyle`) with the theme's light and
// dark palettes. "System" follows the desktop's colour-scheme preference
// (org.freedesktop.appearance color-scheme, read from the settings portal and followed while it
// changes); without a portal or a preference, the theme's palette as light or dark as the one the
// platform gave the app at start.
// GUI thread only.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPalette>

#include "Model/Settings/AppSettings.hpp"

class Appearance : public QObject {
    Q_OBJECT
  public:
    // Sets the app's style; `bus` is where the settings portal is asked.
    explicit Appearance(QDBusConnection bus, QObject* parent = nullptr);

    void apply(AppAppearance appearance);
    AppAppearance applied() const { return m_applied; }
    // Whether the palette in use now is dark.
    bool isDark() const;

  signals:
    void changed();

  private slots:
    void onSettingChanged(const QDBusMessage& message);

  private:
    // 0 no preference, 1 dark, 2 light (the portal's values).
    void follow(uint scheme);
    void setPalette(const QPalette& palette);
    void readPortal();

    QDBusConnection m_bus;
    QPalette m_platform;
    AppAppearance m_applied = AppAppearance::System;
    uint m_scheme = 0;
};
