#include "Views/Sidebar/SidebarRowWidget.hpp"

#include <QLabel>
#include <QLayout>
#include <QPainter>

#include "Design/Theme.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

namespace {

constexpr qreal kRingWidth = 2;  // whole pixels: crisp on a screen of scale 1

}  // namespace

SidebarRowWidget::SidebarRowWidget(QWidget* parent) : QWidget(parent) {
    // The row paints only the selection; the list's background shows through elsewhere.
    setAttribute(Qt::WA_TranslucentBackground);
    // As high as what the row shows, never stretched.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SidebarRowWidget::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    selectionChanged();
    update();
}

void SidebarRowWidget::setCurrent(bool current) {
    if (m_current == current)
        return;
    m_current = current;
    update();
}

void SidebarRowWidget::paintEvent(QPaintEvent* /*event*/) {
    if (!m_selected && !m_current)
        return;
    QPainter painter(this);
    if (m_selected)
        painter.fillRect(rect(), palette().brush(QPalette::Highlight));
    if (m_current) {
        // A ring of our own: the style's focus frame is a faint tint that all but vanishes on a
        // dark list, and shows only after a Tab in the window.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(SidebarStyle::focusRing(palette(), m_selected), kRingWidth));
        painter.setBrush(Qt::NoBrush);
        const qreal inset = kRingWidth / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 4, 4);
    }
}

void SidebarRowWidget::setIndent(int steps) {
    if (!layout())
        return;
    QMargins margins = layout()->contentsMargins();
    if (m_baseLeft < 0)
        m_baseLeft = margins.left();
    margins.setLeft(m_baseLeft + 16 * steps);
    layout()->setContentsMargins(margins);
}

QLabel* SidebarRowWidget::makeLabel(const QFont& font, bool secondary) {
    auto* label = new QLabel(this);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    colourLabel(label, textColour(secondary));
    return label;
}

void SidebarRowWidget::colourLabel(QLabel* label, const QColor& colour) {
    // A style sheet, since the list's palette would otherwise win over the label's own.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour.name(QColor::HexArgb)));
}

QColor SidebarRowWidget::textColour(bool secondary, qreal opacity) const {
    if (m_selected) {
        QColor colour = palette().color(QPalette::HighlightedText);
        // 0.9: at 0.8 the secondary line read at 4.4:1 on the selection.
        colour.setAlphaF(secondary ? 0.9 : 1.0);
        return colour;
    }
    return secondary ? SidebarStyle::secondary(palette())
                     : SidebarStyle::primary(palette(), opacity);
}

QIcon SidebarRowWidget::rowGlyph(const char* name) const {
    const QString symbol = QString::fromLatin1(name);
    return m_selected ? SidebarStyle::symbol(symbol, palette().color(QPalette::HighlightedText))
                      : SidebarStyle::glyph(symbol, palette());
}

QColor SidebarRowWidget::dirtyColour() const {
    const QColor orange = Theme::orangeText(palette());
    return m_selected ? Tint::readable(orange, palette().color(QPalette::Highlight),
                                       palette().color(QPalette::HighlightedText), 3.5)
                      : orange;
}
