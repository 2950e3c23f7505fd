#include "Views/Components/ElidedLabel.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode) {
    setTextFormat(Qt::PlainText);
    // Takes its whole text's width when there is room and shrinks to an ellipsis when not.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    if (text == m_text && this->text() == text)
        return;
    m_text = text;
    setAccessibleName(text);
    QLabel::setText(text);
    updateToolTip();
}

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2,
                 QLabel::minimumSizeHint().height());
}

QSize ElidedLabel::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(m_text) + 2, QLabel::sizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    // Elided at paint time, so the text always fits the width the layout gave.
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(m_text, m_mode, area.width());
    painter.drawText(area, int(alignment() | Qt::AlignVCenter) & ~Qt::AlignTop, shown);
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::setOwnToolTip(const QString& tip) {
    m_ownToolTip = tip;
    updateToolTip();
}

void ElidedLabel::updateToolTip() {
    if (!m_ownToolTip.isEmpty())
        return setToolTip(m_ownToolTip);
    const bool shortened = fontMetrics().horizontalAdvance(m_text) > contentsRect().width();
    setToolTip(shortened ? m_text : QString());
}
