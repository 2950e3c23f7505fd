/*
 * A plain-text label that keeps its full text and shows it shortened with an ellipsis to fit its
 * current width, fitting it again on every resize.
 */
#include "Views/Sidebar/ElidedLabel.hpp"

#include <QFontMetrics>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    // An unchanged text is skipped only once something is shown, so the first call still elides.
    if (text == m_text && !this->text().isEmpty())
        return;
    m_text = text;
    setAccessibleName(text);
    elide();
    updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2,
                 QLabel::minimumSizeHint().height());
}

QSize ElidedLabel::sizeHint() const {
    return QSize(fontMetrics().horizontalAdvance(m_text) + 2, QLabel::sizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    // The 2-pixel allowance matches the extra 2 pixels in both size hints.
    QLabel::setText(fontMetrics().elidedText(m_text, m_mode, std::max(0, width() - 2)));
}
