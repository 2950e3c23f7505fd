// The row of a task branch in whose worktree no session works: the branch symbol, the task's
// short name, its marks (commits ahead, uncommitted changes, an open merge request) and a finish
// button. GUI thread.
#pragma once

#include "Views/Sidebar/SidebarRowWidget.hpp"

class ElidedLabel;
class QLabel;
class QToolButton;

class TaskRow : public SidebarRowWidget {
    Q_OBJECT

  public:
    TaskRow(SidebarRowActions actions, QWidget* parent = nullptr);

    void setRow(const SidebarTree::Row& row) override;
    QToolButton* finishButton() const { return m_finish; }

  protected:
    void selectionChanged() override;

  private:
    SidebarRowActions m_actions;
    SidebarTree::Row m_row;
    QLabel* m_symbol;
    ElidedLabel* m_name;
    QLabel* m_ahead;
    QLabel* m_dirty;
    QLabel* m_review;
    QToolButton* m_finish;
};
