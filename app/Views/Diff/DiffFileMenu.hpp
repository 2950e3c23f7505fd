// The context menu of a changed-file row: "Open" and "Show in File Manager" for a file of this
// computer that still exists, then "Copy Path" always (for a remote host, the path on the
// server; quoted for the shell when it holds a control character). The actions go to a
// `DiffWorkspace`, which must outlive the menu. GUI thread.
#pragma once

#include <QMenu>

#include "Connection/GitRecords.hpp"

class DiffWorkspace;

class DiffFileMenu : public QMenu {
    Q_OBJECT
  public:
    DiffFileMenu(const DiffFile& file, const QString& root, bool isLocal, DiffWorkspace& workspace,
                 QWidget* parent = nullptr);

    // `root` and `path` joined with one separator between them; a folder's trailing "/" stays.
    static QString joinedPath(const QString& root, const QString& path);
};
