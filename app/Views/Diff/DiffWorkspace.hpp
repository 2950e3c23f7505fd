// What the diff views ask of the desktop for a changed file: open it with its default
// application, show it in the file manager, and put a path on the clipboard. A seam so that tests
// record the requests; `SystemDiffWorkspace` is the desktop's own. GUI thread.
#pragma once

#include <QString>

class DiffWorkspace {
  public:
    virtual ~DiffWorkspace() = default;

    // Opens the file or folder at the absolute local `path` because the user asked for it.
    virtual void open(const QString& path) = 0;
    // Shows the item at the absolute local `path` in the file manager, selected.
    virtual void reveal(const QString& path) = 0;
    virtual void copyText(const QString& text) = 0;

    // The app's own (a `SystemDiffWorkspace`), created on first use.
    static DiffWorkspace& system();
};
