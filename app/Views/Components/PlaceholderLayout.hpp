// The body of a view that is not built yet: the thing it is for, and a Close button. GUI thread.
#pragma once

#include <QDialog>
#include <QString>

class PlaceholderLayout {
  public:
    // Gives `dialog` a line naming `subject` and a Close button; window-modal over its parent.
    static void fill(QDialog* dialog, const QString& subject);
};
