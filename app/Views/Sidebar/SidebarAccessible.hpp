// What screen readers read of the sidebar: its rows' column as a list, and each row as a list item
// with its name, its details as the description (the row's tooltip: folder, branch, command,
// status), and whether it is selectable and selected (sessions), expandable and expanded (project
// headers), and focused (the list's current row while the list has the keyboard focus). The list
// tells of moves of its current row and of the selection (`SidebarList`).
//
// GUI thread. Made by the accessibility factory that `SidebarList` installs.
#pragma once

#include <QAccessibleWidget>

class SidebarRowWidget;

class SidebarAccessible {
  public:
    // The object name of the widget that holds the rows.
    static const char* const kRowsName;
    // The factory for `QAccessible::installFactory`: an interface for the rows' column or a row,
    // else none.
    static QAccessibleInterface* create(const QString& className, QObject* object);
};

class SidebarRowAccessible : public QAccessibleWidget {
  public:
    explicit SidebarRowAccessible(SidebarRowWidget* row);
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

  private:
    SidebarRowWidget* row() const;
};
