// The header of a project's section: a disclosure button that expands or collapses the project,
// the folder symbol, the project's name, the number of members and their attention pills.
// GUI thread.
#pragma once

#include "Views/Sidebar/SidebarRowWidget.hpp"

class AttentionCounts;
class ElidedLabel;
class QLabel;
class QToolButton;

class ProjectHeader : public SidebarRowWidget {
    Q_OBJECT

  public:
    ProjectHeader(SidebarRowActions actions, QWidget* parent = nullptr);

    void setRow(const SidebarTree::Row& row) override;
    QToolButton* disclosure() const { return m_disclosure; }
    AttentionCounts* counts() const { return m_counts; }
    bool isExpanded() const { return m_row.project && m_row.project->isExpanded; }

  protected:
    void selectionChanged() override;

  private:
    SidebarRowActions m_actions;
    SidebarTree::Row m_row;
    QToolButton* m_disclosure;
    ElidedLabel* m_name;
    QLabel* m_count;
    AttentionCounts* m_counts;
};
