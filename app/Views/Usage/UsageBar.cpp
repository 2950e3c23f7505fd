/*
 * Paints a usage bar as a rounded track with a rounded fill over it, the fill's width from
 * fillWidth and its colour chosen by UsageLook from the percentage.
 */
#include "Views/Usage/UsageBar.hpp"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "Views/Usage/UsageLook.hpp"

UsageBar::UsageBar(double percent, QWidget* parent) : QWidget(parent), m_percent(percent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double UsageBar::fillWidth(double percent, double width, double height) {
    // Not more than zero, and no number at all (NaN), fill nothing.
    if (!(percent > 0))
        return 0;
    // Width 200 and height 6: 1 percent gives max(2, 6) = 6, a round dot; 150 percent is capped at
    // 100 and gives 200.
    return std::max(width * std::min(percent, 100.0) / 100.0, height);
}

void UsageBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // Half the height as radius makes both ends semicircles.
    const qreal radius = bounds.height() / 2;
    QPainterPath track;
    track.addRoundedRect(bounds, radius, radius);
    painter.fillPath(track, UsageLook::track(palette()));
    const double fill = fillWidth(m_percent, bounds.width(), bounds.height());
    if (fill <= 0)
        return;
    QPainterPath used;
    used.addRoundedRect(
        QRectF(bounds.left(), bounds.top(), std::min(fill, bounds.width()), bounds.height()),
        radius, radius);
    painter.fillPath(used,
                     UsageLook::levelColor(m_percent, palette(), UsageLook::accent(palette())));
}
