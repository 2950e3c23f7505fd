/*
 * Paints a small three-quarter arc in the placeholder text colour and turns it 30 degrees every 80
 * ms. A full turn therefore takes 12 ticks (960 ms). The timer runs only between show and hide
 * events, so a hidden spinner costs no repaints.
 */
#include "Views/Sidebar/Spinner.hpp"

#include <QPainter>

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(12, 12);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::PlaceholderText), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // Qt angles are in sixteenths of a degree. The negated start moves the arc clockwise as
    // m_angle grows, and the arc always spans 270 degrees.
    painter.drawArc(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), -m_angle * 16, 270 * 16);
}

void Spinner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer.start();
}

void Spinner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer.stop();
}
