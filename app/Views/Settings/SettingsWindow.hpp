// The settings window: one top-level window of eight tabs (General, Terminal, Keyboard, Agents,
// Languages, Servers, Background, Command Line), 760 by 600 pixels on every tab. It opens on the
// tab stored under "settingsTab" (SettingsTabs), stores the tab the user picks, and switches when
// the key is written while it is open, so any view opens it on a tab by storing the tab first and
// then asking for the window (AppModel::openSettings). A stored value that names no tab shows
// General and stays stored until the user picks a tab.
//
// Each pane is made with the window and keeps its own state for the window's life; the panes
// store every change at once, so closing the window loses nothing. The model must outlive the
// window. GUI thread.
#pragma once

#include <QSize>
#include <QWidget>

#include <array>
#include <functional>

#include "Model/Settings/SettingsTab.hpp"

class AppModel;
class QStackedWidget;
class QTabBar;

class SettingsWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr QSize kSize{760, 600};

    // `relaunch` restarts the app (the General pane's "Restart Pivra").
    SettingsWindow(AppModel& model, std::function<void()> relaunch, QWidget* parent = nullptr);

    // Shows the window on the stored tab, in front and active (also when it was open already).
    void present();

    SettingsTab currentTab() const;
    QWidget* pane(SettingsTab tab) const;
    QWidget* currentPane() const;
    // The row of tabs: a symbol above each label, centred, reached with Tab and the arrow keys.
    QTabBar* tabs() const { return m_bar; }

  private:
    QWidget* makePane(SettingsTab tab, const std::function<void()>& relaunch);
    static QWidget* named(QWidget* pane, const QString& name);
    void showStoredTab();
    void placeOnScreen();

    AppModel& m_model;
    QTabBar* m_bar;
    QStackedWidget* m_stack;
    std::array<QWidget*, 8> m_panes{};
    bool m_showingStored = false;
    bool m_placed = false;
};
