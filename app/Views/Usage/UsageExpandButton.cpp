/*
 * Draws the usage header button as a turning chevron followed by the label. `setExpanded` records
 * the state and the accessible name, then either sets `m_angle` at once or runs `m_turn` from the
 * current angle to the target. Each animation step writes `m_angle` and repaints. `paintEvent`
 * only reads `m_angle`, so the painted chevron is always at whatever angle the last step or snap
 * left. The constructor ends in an unanimated `setExpanded(false, false)`, so the button starts
 * collapsed with its accessible name set.
 */
#include "Views/Usage/UsageExpandButton.hpp"

#include <QEasingCurve>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QVariantAnimation>

#include "Design/Theme.hpp"
#include "Views/Usage/UsageLook.hpp"

namespace {

constexpr int kChevron = 9;
constexpr int kSpacing = 4;

}  // namespace

UsageExpandButton::UsageExpandButton(QWidget* parent)
    : FocusRingButton(parent), m_turn(new QVariantAnimation(this)) {
    setText(tr("Usage"));
    setFont(Theme::sectionFont());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A spring that settles without bouncing much.
    m_turn->setDuration(350);
    m_turn->setEasingCurve(QEasingCurve(QEasingCurve::OutBack));
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toReal();
        update();
    });
    setExpanded(false, false);
}

void UsageExpandButton::setExpanded(bool expanded, bool animated) {
    m_expanded = expanded;
    setAccessibleName(expanded ? tr("Collapse Usage") : tr("Expand Usage"));
    const qreal target = expanded ? 90 : 0;
    // Stopping first makes a press during a turn start from where the chevron is now. For example,
    // collapsing at 60 degrees animates from 60 to 0, not from 90.
    m_turn->stop();
    if (!animated) {
        m_angle = target;
        update();
        return;
    }
    m_turn->setStartValue(m_angle);
    m_turn->setEndValue(target);
    m_turn->start();
}

QSize UsageExpandButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // Width is chevron, gap, text and 4 px of slack, so 9 + 4 + 40 + 4 = 57 for a 40 px label.
    // Height is the font height plus 4.
    return {kChevron + kSpacing + metrics.horizontalAdvance(text()) + 4, metrics.height() + 4};
}

void UsageExpandButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = UsageLook::secondary(palette());
    // Centres the chevron box vertically. A 20 px tall button puts its top at 5.5.
    const QRectF chevron(0, (height() - kChevron) / 2.0, kChevron, kChevron);
    // Drawn as a bold stroke: the symbol's thin outline vanishes at this size.
    painter.save();
    // Rotating about the box's centre turns the right-pointing mark in place; 90 degrees makes it
    // point down.
    painter.translate(chevron.center());
    painter.rotate(m_angle);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal half = kChevron / 2.0;
    // Points are fractions of the half side (4.5 px). The tip sits about 1.6 px right of centre,
    // and the arms end about 1.1 px left and 2.7 px above and below.
    painter.drawPolyline(QPolygonF{QPointF(-0.25 * half, -0.6 * half), QPointF(0.35 * half, 0),
                                   QPointF(-0.25 * half, 0.6 * half)});
    // Restoring drops the rotation and bold pen before the label is drawn.
    painter.restore();
    painter.setPen(color);
    painter.setFont(font());
    // The label starts 13 px in, after the chevron and the gap.
    const QRect label = rect().adjusted(kChevron + kSpacing, 0, 0, 0);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text());
    // The ring around what is drawn, not the whole width the button takes in the row.
    paintFocusRing(
        painter, QRectF(0.5, 0.5, kChevron + kSpacing + fontMetrics().horizontalAdvance(text()) + 2,
                        height() - 1.0));
}
