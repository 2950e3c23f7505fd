// The row of one session: its `SessionIcon`, its name (semibold when it needs the user), the
// subtitle, the git branch with the task's marks, the finish button of a task session, and the
// compact `StatusLabel` ("Status unknown" while its host is not connected). Dimmed while the
// session has exited. The row is one accessible element
// named "<name>, <subtitle>, <status>, on <host>". The root model must outlive it. GUI thread.
#pragma once

#include "Views/Sidebar/SidebarRowWidget.hpp"

class BranchLabel;
class ElidedLabel;
class QLabel;
class QToolButton;
class SessionIcon;
class StatusLabel;

class SessionRow : public SidebarRowWidget {
    Q_OBJECT

  public:
    SessionRow(AppModel& model, SidebarRowActions actions, QWidget* parent = nullptr);

    void setRow(const SidebarTree::Row& row) override;

    QToolButton* finishButton() const { return m_finish; }
    // The line with the git branch and the task's marks.
    QWidget* branchLine() const { return m_branchLine; }
    SessionIcon* icon() const { return m_icon; }
    StatusLabel* statusLabel() const { return m_status; }
    // At least 36 pixels high. A height given as the widget's minimum would let a crowded list
    // squeeze the row down to it, clipping its lines; a size hint keeps the row whole and the
    // list scrolls.
    QSize sizeHint() const override;

  protected:
    void selectionChanged() override;

  private:
    void recolour();

    SidebarRowActions m_actions;
    SidebarTree::Row m_row;
    SessionIcon* m_icon;
    ElidedLabel* m_name;
    ElidedLabel* m_subtitle;
    QWidget* m_branchLine;
    BranchLabel* m_branch;
    QLabel* m_ahead;
    QLabel* m_dirty;
    QLabel* m_review;
    QToolButton* m_finish;
    StatusLabel* m_status;
};
