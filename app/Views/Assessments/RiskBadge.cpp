/*
 * Draws a risk level as a capsule sized to its title in a demi-bold metadata font. sizeHint and
 * paintEvent both take their text from title, so what is measured is what is drawn. The fixed size
 * policy keeps the capsule at that size in any layout.
 */
#include "Views/Assessments/RiskBadge.hpp"

#include <QPainter>
#include <QPainterPath>

#include "Design/Theme.hpp"

namespace {

constexpr int kSide = 6;
constexpr int kVertical = 2;

QFont badgeFont() {
    QFont font = Theme::metadataFont();
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

RiskBadge::RiskBadge(RiskLevel level, QWidget* parent) : QWidget(parent), m_level(level) {
    setAccessibleName(title(level));
    setFont(badgeFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString RiskBadge::title(RiskLevel level) {
    switch (level) {
        case RiskLevel::Low:
            return tr("Low risk");
        case RiskLevel::Medium:
            return tr("Medium risk");
        case RiskLevel::High:
            return tr("High risk");
    }
    // Reached only for a value outside the three levels, which gets an empty title.
    return {};
}

QSize RiskBadge::sizeHint() const {
    const QFontMetrics metrics(font());
    // The width is the text's advance plus 6 pixels on each side, and the height is one line plus
    // 2 pixels above and below. A 50-pixel title with 14-pixel lines gives 62 by 18.
    return {metrics.horizontalAdvance(title(m_level)) + 2 * kSide,
            metrics.height() + 2 * kVertical};
}

void RiskBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_level == RiskLevel::Low      ? Theme::green(palette())
                        : m_level == RiskLevel::Medium ? Theme::orange(palette())
                                                       : Theme::red(palette());
    QPainterPath capsule;
    // Inset by half a pixel so antialiased edges stay inside the widget. A radius of half the
    // height makes both ends fully round.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    painter.fillPath(capsule, fill);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, title(m_level));
}
