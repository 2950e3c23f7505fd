/*
 * Draws a preset's symbol in its tint, at 55% of the square's side, centred on a rounded square
 * filled with that tint at 14% opacity. The static paint serves both the widget's own paintEvent
 * and callers drawing into their own painter.
 */
#include "Views/Components/AgentGlyph.hpp"

#include <QPainter>
#include <QPainterPath>

#include "Design/Theme.hpp"
#include "Views/Components/Symbols.hpp"

AgentGlyph::AgentGlyph(const std::optional<QString>& presetID, int size, QWidget* parent)
    : QWidget(parent), m_presetID(presetID) {
    setFixedSize(size, size);
}

void AgentGlyph::setPresetID(const std::optional<QString>& presetID) {
    m_presetID = presetID;
    update();
}

void AgentGlyph::paint(QPainter& painter, const QRectF& bounds,
                       const std::optional<QString>& presetID, bool dark) {
    const Theme::AgentIdentity identity = Theme::agentIdentity(presetID);
    const QColor tint = identity.tint(dark);
    const qreal size = bounds.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    // The corner radius is 27% of the side, so a 20-pixel glyph gets 5.4-pixel corners.
    square.addRoundedRect(bounds, 0.27 * size, 0.27 * size);
    QColor faint = tint;
    faint.setAlphaF(0.14);
    painter.fillPath(square, faint);
    const qreal side = 0.55 * size;
    // The pixmap is made at the device's pixel ratio so it stays sharp on dense screens; with no
    // device the ratio is 1.0.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap symbol = Symbols::pixmap(identity.symbol, tint, qRound(side), ratio);
    painter.drawPixmap(
        QRectF(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side), symbol,
        symbol.rect());
    painter.restore();
}

void AgentGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_presetID, Theme::isDark(palette()));
}
