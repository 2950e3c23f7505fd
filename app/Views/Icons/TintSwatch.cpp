/*
 * Paints one checkable colour circle. The circle is filled with a gradient of its tint, matched to
 * a light or dark palette. It gets a ring outside the circle when checked or focused; the focus
 * colour replaces the checked colour. colorName gives the label used for both the tooltip and the
 * accessible name.
 */
#include "Views/Icons/TintSwatch.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include "Design/Theme.hpp"
#include "Views/Components/SymbolTile.hpp"

namespace {

constexpr qreal kDiameter = 18;
// 3 pixels holds the 2-pixel ring with a 1-pixel gap before the circle.
constexpr qreal kRingReach = 3;  // the ring lies this far outside the circle
constexpr qreal kRingWidth = 2;

}  // namespace

TintSwatch::TintSwatch(ProjectSymbol::Tint tint, QWidget* parent)
    : QAbstractButton(parent), m_tint(tint) {
    setCheckable(true);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(colorName(tint));
    setToolTip(colorName(tint));
}

// Gray is handled after the switch, so any value not listed also gets "Gray".
QString TintSwatch::colorName(ProjectSymbol::Tint tint) {
    using Tint = ProjectSymbol::Tint;
    switch (tint) {
        case Tint::Blue:
            return tr("Blue");
        case Tint::Indigo:
            return tr("Indigo");
        case Tint::Purple:
            return tr("Purple");
        case Tint::Pink:
            return tr("Pink");
        case Tint::Red:
            return tr("Red");
        case Tint::Orange:
            return tr("Orange");
        case Tint::Yellow:
            return tr("Yellow");
        case Tint::Green:
            return tr("Green");
        case Tint::Teal:
            return tr("Teal");
        case Tint::Gray:
            break;
    }
    return tr("Gray");
}

QSize TintSwatch::sizeHint() const {
    // 18 + 2 × 3 = 24 pixels, the circle plus the ring's reach on both sides.
    const int side = qCeil(kDiameter + 2 * kRingReach);
    return {side, side};
}

void TintSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is inset by the ring's reach, leaving the margin the ring is drawn in.
    const QRectF circle(kRingReach, kRingReach, kDiameter, kDiameter);
    const QColor base = SymbolTile::tintColor(m_tint, Theme::isDark(palette()));
    QLinearGradient gradient(circle.topLeft(), circle.bottomLeft());
    gradient.setColorAt(0, base.lighter(115));
    gradient.setColorAt(1, base);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(circle);
    // A focused swatch uses the theme's focus colour whether or not it is checked. A swatch that
    // is only checked uses the text colour at 80% opacity.
    if (isChecked() || hasFocus()) {
        QColor ring = palette().color(QPalette::WindowText);
        ring.setAlphaF(0.8);
        if (hasFocus())
            ring = Theme::focusRing(Theme::isDark(palette()));
        painter.setPen(QPen(ring, kRingWidth));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so insetting by half its width keeps the 2-pixel ring
        // inside the 24-pixel widget. Its inner edge lies at 2 pixels, one pixel outside the
        // circle.
        const qreal inset = kRingWidth / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
}
