/*
 * A `QLabel` that keeps the full text in `m_text` and shows a copy that `QFontMetrics` shortens to
 * the current width. Both `setFullText` and every resize call `elide`, which also sets or clears
 * the tooltip.
 */
#include "Views/Diff/ElidedLabel.hpp"

#include <QFontMetrics>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode) {
    setTextFormat(Qt::PlainText);
    // The `Ignored` horizontal policy lets layouts shrink the label below its text width, so
    // elision has room to act.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    elide();
    updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QFontMetrics(font()).height()};
}

QSize ElidedLabel::sizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(m_text), QFontMetrics(font()).height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    const QString shown = QFontMetrics(font()).elidedText(m_text, m_mode, width());
    setText(shown);
    // The tooltip is cleared whenever nothing was cut.
    setToolTip(shown == m_text ? QString() : m_text);
}
