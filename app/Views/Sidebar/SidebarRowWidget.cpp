#include "Views/Sidebar/SidebarRowWidget.hpp"

#include <QLabel>
#include <QLayout>

#include "Views/Sidebar/SidebarStyle.hpp"

SidebarRowWidget::SidebarRowWidget(QWidget* parent) : QWidget(parent) {
    // The list paints the selection behind the row.
    setAttribute(Qt::WA_TranslucentBackground);
}

void SidebarRowWidget::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    selectionChanged();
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
        colour.setAlphaF(secondary ? 0.8 : 1.0);
        return colour;
    }
    return secondary ? SidebarStyle::secondary(palette())
                     : SidebarStyle::primary(palette(), opacity);
}
