// What assistive tools read of the settings window's row of tabs: a page tab list under the
// bar's own name ("Settings Tabs") whose children are its tabs, each a page tab named by its
// label, selectable, and selected while it is the current one (focused as well while the bar has
// the keyboard focus); a tab's press action switches to it. Qt's own reading of a tab bar names
// the list after the current tab, which assistive tools kept from the switch before, and tells
// of no selected tab.
//
// GUI thread. Made by the factory for tab bars with the object name `kObjectName`.
#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QTabBar;

class SettingsTabsAccessible : public QAccessibleWidget {
  public:
    static const char* const kObjectName;
    // The factory for `QAccessible::installFactory`.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    explicit SettingsTabsAccessible(QTabBar* bar);
    ~SettingsTabsAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

  private:
    QTabBar* bar() const;

    // The tabs' interfaces by index, made when first asked for and kept as long as this one.
    mutable QHash<int, QAccessible::Id> m_tabs;
};
