// The row of a repository that has tasks but no session in its main checkout: a folder symbol and
// the repository's folder name, with its path in the tooltip. GUI thread.
#pragma once

#include "Views/Sidebar/SidebarRowWidget.hpp"

class ElidedLabel;

class RepoRow : public SidebarRowWidget {
    Q_OBJECT

  public:
    explicit RepoRow(QWidget* parent = nullptr);

    void setRow(const SidebarTree::Row& row) override;

  protected:
    void selectionChanged() override;

  private:
    ElidedLabel* m_name;
};
