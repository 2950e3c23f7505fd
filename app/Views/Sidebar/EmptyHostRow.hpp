// The row of a connected host without any session: "No sessions yet" and a link-style "New
// Session…" button. Also the "Drag sessions here" hint of an empty project (without a button).
// GUI thread.
#pragma once

#include "Views/Sidebar/SidebarRowWidget.hpp"

class QLabel;
class QPushButton;

class EmptyHostRow : public SidebarRowWidget {
    Q_OBJECT

  public:
    enum class Kind { EmptyHost, DragHere };

    EmptyHostRow(Kind kind, SidebarRowActions actions, QWidget* parent = nullptr);

    void setRow(const SidebarTree::Row& row) override;
    QPushButton* newSessionButton() const { return m_newSession; }

  protected:
    void selectionChanged() override;

  private:
    SidebarRowActions m_actions;
    SidebarTree::Row m_row;
    QLabel* m_text;
    QPushButton* m_newSession = nullptr;
};
