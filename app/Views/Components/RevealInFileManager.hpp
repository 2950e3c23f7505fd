// Shows a folder in the desktop's file manager: asks the file manager over the session bus to
// select it (org.freedesktop.FileManager1.ShowItems), and opens its parent folder when no file
// manager answers. Never hands anything but a local folder to the desktop. GUI thread.
#pragma once

#include <QString>

class RevealInFileManager {
  public:
    static void reveal(const QString& path);
};
