/*
 * Paints a checkable symbol tile. The background is a rounded square: a faint fill that darkens
 * under the mouse, or a gradient of the tint once checked. A focus outline is drawn when the tile
 * has focus, and the glyph is centred on top. The tint is only visible while checked, so setTint
 * repaints only then.
 */
#include "Views/Icons/SymbolButton.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Design/Theme.hpp"
#include "Views/Components/SymbolTile.hpp"
#include "Views/Components/Symbols.hpp"

namespace {

constexpr qreal kCorner = 9;
constexpr int kGlyph = 18;

}  // namespace

SymbolButton::SymbolButton(const QString& name, QWidget* parent)
    : QAbstractButton(parent), m_name(name) {
    setCheckable(true);
    setFixedSize(kSide, kSide);
    setToolTip(name);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    // Without WA_Hover, moving the mouse over the tile would not repaint it, and the hover fill
    // from underMouse would lag.
    setAttribute(Qt::WA_Hover);
}

void SymbolButton::setTint(ProjectSymbol::Tint tint) {
    // An unchecked tile does not draw its tint, so a change only needs a repaint when the tint
    // differs and the tile is checked.
    if (std::exchange(m_tint, tint) != tint && isChecked())
        update();
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDark(palette());
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath square;
    square.addRoundedRect(bounds, kCorner, kCorner);
    QColor glyph = palette().color(QPalette::WindowText);
    if (isChecked()) {
        const QColor base = SymbolTile::tintColor(m_tint, dark);
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, base.lighter(115));
        gradient.setColorAt(1, base);
        painter.fillPath(square, gradient);
        glyph = Qt::white;
    } else {
        QColor fill = palette().color(QPalette::WindowText);
        // The text colour at 6% opacity, or 12% under the mouse, works on both light and dark
        // palettes.
        fill.setAlphaF(underMouse() ? 0.12 : 0.06);
        painter.fillPath(square, fill);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawPath(square);
    }
    const QPixmap drawn = Symbols::pixmap(m_name, glyph, kGlyph, devicePixelRatioF());
    // On the 40-pixel tile the 18-pixel glyph starts at (40 - 18) / 2 = 11 pixels on each axis.
    painter.drawPixmap(QPointF((width() - kGlyph) / 2.0, (height() - kGlyph) / 2.0), drawn);
}
