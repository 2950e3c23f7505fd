// The sheets the sidebar presents but does not build: the project sheet and the finish-task
// sheet. Whoever builds them gives the sidebar an implementation; each call makes a new,
// window-modal sheet for `parent` with fresh state, which the sidebar opens and whose closing (by
// any choice) clears the sidebar's state. GUI thread.
#pragma once

#include "Model/Projects/ProjectSheetMode.hpp"
#include "Model/Tasks/FinishRequest.hpp"

class QDialog;
class QWidget;

class SidebarSheets {
  public:
    virtual ~SidebarSheets() = default;

    virtual QDialog* projectSheet(const ProjectSheetMode& mode, QWidget* parent) = 0;
    virtual QDialog* finishTaskSheet(const FinishRequest& request, QWidget* parent) = 0;
};
