// A bar of how much of a usage limit is used: a faint capsule track and, over it, a capsule filled
// to the share used (accent, orange from 75 percent, red from 90). Any use above zero shows at
// least a round dot; more than 100 percent fills the track; zero, less, or no number at all shows
// the track alone. A plain drawing without an accessible name of its own. GUI thread.
#pragma once

#include <QWidget>

class UsageBar : public QWidget {
    Q_OBJECT
  public:
    explicit UsageBar(double percent, QWidget* parent = nullptr);

    double percent() const { return m_percent; }
    // The width of the fill in a bar `width` wide and `height` high; 0 when nothing is filled.
    static double fillWidth(double percent, double width, double height);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double m_percent;
};
