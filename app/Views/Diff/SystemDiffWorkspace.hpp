// The desktop's side of `DiffWorkspace`: files are opened through the desktop's default
// application, except programs and launchers (an executable file, a ".desktop" entry), which are
// shown in the file manager instead, so opening a changed file never runs it. Showing an item
// asks the file manager over D-Bus (org.freedesktop.FileManager1.ShowItems) and falls back to
// opening the item's folder. GUI thread.
#pragma once

#include "Views/Diff/DiffWorkspace.hpp"

class SystemDiffWorkspace final : public DiffWorkspace {
  public:
    void open(const QString& path) override;
    void reveal(const QString& path) override;
    void copyText(const QString& text) override;

    // True for what the desktop would run rather than show: executable files and launchers.
    static bool wouldRun(const QString& path);
};
