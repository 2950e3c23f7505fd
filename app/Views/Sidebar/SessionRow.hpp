// The row of one session: its agent's glyph, its name (semibold when it needs the user), the
// subtitle, the git branch with the task's marks, the finish button of a task session, and the
// compact status with the time since it last changed. Dimmed while the session has exited. The
// row is one accessible element named "<name>, <subtitle>, <status>, on <host>". GUI thread.
#pragma once

#include "Views/Sidebar/SidebarRowWidget.hpp"

class ElidedLabel;
class QLabel;
class QToolButton;

class SessionRow : public SidebarRowWidget {
    Q_OBJECT

  public:
    SessionRow(SidebarRowActions actions, QWidget* parent = nullptr);

    void setRow(const SidebarTree::Row& row, quint64 now) override;

    QToolButton* finishButton() const { return m_finish; }
    // The line with the git branch and the task's marks.
    QWidget* branchLine() const { return m_branchLine; }
    QString statusTitle() const { return m_statusTitle; }

  protected:
    void selectionChanged() override;

  private:
    void recolour();

    SidebarRowActions m_actions;
    SidebarTree::Row m_row;
    QLabel* m_glyph;
    ElidedLabel* m_name;
    ElidedLabel* m_subtitle;
    QWidget* m_branchLine;
    ElidedLabel* m_branch;
    QLabel* m_ahead;
    QLabel* m_dirty;
    QLabel* m_review;
    QToolButton* m_finish;
    QLabel* m_statusDot;
    QLabel* m_elapsed;
    QString m_statusTitle;
    QColor m_statusColour;
};
