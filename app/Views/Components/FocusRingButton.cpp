/*
 * Paints the style's button first, then its own focus ring over it.
 */
#include "Views/Components/FocusRingButton.hpp"

#include <QPainter>

#include "Design/Theme.hpp"

void FocusRingButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    QPainter painter(this);
    // Inset by half the 1.5-pixel pen, so the ring is not clipped at the button's edge.
    paintFocusRing(painter, QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
}

void FocusRingButton::paintFocusRing(QPainter& painter, const QRectF& around) const {
    if (!hasFocus())
        return;
    // Saved and restored, so a caller's painter comes back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::focusRing(Theme::isDark(palette())), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(around, 3, 3);
    painter.restore();
}
