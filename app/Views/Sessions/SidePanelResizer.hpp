// The drag handle between the session area and the side panel: a divider line under an invisible
// strip 8 pixels wide that shows the left-right resize cursor and, dragged, sets the panel's
// width. The panel is on the right, so dragging to the left widens it; the width stays within the
// range given. A drag starts from the width the handle reads when it begins (the width shown), and
// each move writes the start width less the horizontal distance moved, clamped.
// GUI thread.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class SidePanelResizer : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kStripWidth = 8;

    // `read` gives the width now; `write` takes a new one (already clamped to [lower, upper]).
    SidePanelResizer(std::function<double()> read, std::function<void(double)> write, double lower,
                     double upper, QWidget* parent = nullptr);

    void setRange(double lower, double upper);
    double lower() const { return m_lower; }
    double upper() const { return m_upper; }

    // The width a drag that began at `start` and moved `translation` pixels to the right sets.
    static double dragged(double start, double translation, double lower, double upper);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::function<double()> m_read;
    std::function<void(double)> m_write;
    double m_lower;
    double m_upper;
    // Where the drag began (global x) and the width then; none between drags.
    std::optional<double> m_pressX;
    std::optional<double> m_start;
};
