// The compact form's small meter of one window: a short label ("5h" or "Wk"), a 28 by 4 bar and
// the rounded percentage, red from 90 percent and orange from 75. It keeps its own size and is
// never squeezed. GUI thread.
#pragma once

#include <QWidget>

#include "Model/Usage/UsageWindow.hpp"

class UsageMeter : public QWidget {
    Q_OBJECT
  public:
    UsageMeter(const QString& label, const UsageWindow& window, QWidget* parent = nullptr);

    // "5h" for the session window, "Wk" for every other.
    static QString shortLabel(const UsageWindow& window);
};
