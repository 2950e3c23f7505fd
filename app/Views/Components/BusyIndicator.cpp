/*
 * Turns a 270-degree arc by 30 degrees each 80 ms tick, a full turn in 12 ticks, with the timer
 * running only while the widget is shown.
 */
#include "Views/Components/BusyIndicator.hpp"

#include <QPainter>

BusyIndicator::BusyIndicator(int size, QWidget* parent) : QWidget(parent), m_size(size) {
    setFixedSize(size, size);
    setAccessibleName(tr("In progress"));
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

QSize BusyIndicator::sizeHint() const {
    return {m_size, m_size};
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is size/8, at least 1.5; insetting the box by it keeps the stroke inside the widget.
    const qreal pen = qMax(1.5, m_size / 8.0);
    QColor colour = palette().color(QPalette::WindowText);
    colour.setAlphaF(0.6);
    painter.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // Qt angles are in sixteenths of a degree; the negative start makes the arc turn clockwise as
    // the angle grows.
    painter.drawArc(box, -m_angle * 16, 270 * 16);
}

void BusyIndicator::showEvent(QShowEvent* event) {
    m_timer.start();
    QWidget::showEvent(event);
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    m_timer.stop();
    QWidget::hideEvent(event);
}
