/*
 * Turns a horizontal mouse drag on a thin strip into new panel widths. A left press records the
 * pointer's global x. The first move of at least a pixel reads the starting width once through
 * `read`. Each later move writes `dragged` of that start through `write`. A release clears both,
 * so the next drag starts from the width shown then.
 */
#include "Views/Sessions/SidePanelResizer.hpp"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

SidePanelResizer::SidePanelResizer(std::function<double()> read, std::function<void(double)> write,
                                   double lower, double upper, QWidget* parent)
    : QWidget(parent),
      m_read(std::move(read)),
      m_write(std::move(write)),
      m_lower(lower),
      m_upper(upper) {
    setFixedWidth(kStripWidth);
    setCursor(Qt::SizeHorCursor);
    setAccessibleName(tr("Resize Panel"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void SidePanelResizer::setRange(double lower, double upper) {
    m_lower = lower;
    m_upper = upper;
}

// The translation is subtracted because the panel is on the right. With start 300, translation -40
// (moved left) and range [200, 600], 340 comes back; translation 200 gives 100, clamped up to 200.
double SidePanelResizer::dragged(double start, double translation, double lower, double upper) {
    return std::min(upper, std::max(lower, start - translation));
}

QSize SidePanelResizer::sizeHint() const {
    return {kStripWidth, 0};
}

void SidePanelResizer::paintEvent(QPaintEvent* /*event*/) {
    // The strip is wider than the line it carries: only the one-pixel divider is drawn.
    QPainter painter(this);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.15);
    painter.fillRect(QRect(width() / 2, 0, 1, height()), line);
}

void SidePanelResizer::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressX = event->globalPosition().x();
    event->accept();
}

void SidePanelResizer::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressX)
        return QWidget::mouseMoveEvent(event);
    const double translation = event->globalPosition().x() - *m_pressX;
    // A drag begins once the pointer moved at least one pixel.
    if (!m_start && std::abs(translation) < 1)
        return;
    // Read once per drag, so each move is measured from the same start and does not build on
    // widths already written.
    if (!m_start)
        m_start = m_read();
    m_write(dragged(*m_start, translation, m_lower, m_upper));
    event->accept();
}

void SidePanelResizer::mouseReleaseEvent(QMouseEvent* event) {
    m_pressX.reset();
    m_start.reset();
    QWidget::mouseReleaseEvent(event);
}
