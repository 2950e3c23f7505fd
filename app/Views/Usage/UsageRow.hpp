// The detailed form's line of one window: its title, a bar and the rounded percentage (red from
// 90 percent, orange from 75), and under the bar the time left until the window resets (counted
// down every minute, the reset's date and time as tooltip) after the title's qualifier, such as a
// model's name. One accessible element that reads all of it. GUI thread.
#pragma once

#include <QWidget>

#include <optional>

#include "Model/Usage/UsageWindow.hpp"

class ElidedLabel;
class QTimer;

class UsageRow : public QWidget {
    Q_OBJECT
  public:
    explicit UsageRow(const UsageWindow& window, QWidget* parent = nullptr);

    // The display label before the first " · ", and the rest after it (none when empty).
    static QString title(const UsageWindow& window);
    static std::optional<QString> qualifier(const UsageWindow& window);
    // The second line at `now`; empty when the row has none.
    static QString detail(const UsageWindow& window, const QDateTime& now);

  private:
    void tick();

    UsageWindow m_window;
    QString m_head;  // title and percentage, for the accessible name
    ElidedLabel* m_detail = nullptr;
    QTimer* m_timer = nullptr;
};
