/*
 * Draws a label's text shortened to its width: one line elided by the chosen mode, or, with more
 * lines, a QTextLayout wrap whose last line takes the rest and is elided at its end. shownLines is
 * the one place that wraps, used alike by painting, heightForWidth, sizeHint and the shortened
 * test, so what is measured is what is drawn. The full text is kept in m_text and also handed to
 * QLabel and the accessible name; the tooltip is decided again whenever the text, the size or the
 * caller's tooltip changes.
 */
#include "Views/Components/ElidedLabel.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode) {
    setTextFormat(Qt::PlainText);
    // Takes its whole text's width when there is room and shrinks to an ellipsis when not.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    // Both are checked: the QLabel text can differ from m_text after a direct QLabel::setText, and
    // then the same full text is set again.
    if (text == m_text && this->text() == text)
        return;
    m_text = text;
    setAccessibleName(text);
    QLabel::setText(text);
    updateToolTip();
}

void ElidedLabel::setMaximumLines(int lines) {
    // Zero or a negative count means one line. Height-for-width is turned on only for several
    // lines, since one line's height does not depend on the width.
    m_maximumLines = std::max(1, lines);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(m_maximumLines > 1);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QStringList ElidedLabel::shownLines(int width) const {
    const QFontMetrics metrics = fontMetrics();
    if (m_maximumLines == 1)
        return {metrics.elidedText(m_text, m_mode, width)};
    // The line breaks the text holds count as spaces: it shows as one paragraph.
    QString text = m_text;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Kept at least 1 pixel, so a label squeezed to no width still gets a positive line width.
        line.setLineWidth(std::max(1, width));
        // Example: with 3 lines allowed, the first two are cut where the layout breaks them and
        // the third takes everything from its start on, elided to the width.
        if (lines.size() + 1 == m_maximumLines) {
            // The last line takes the rest, shortened at its end when it goes on.
            lines << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight,
                                        width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

bool ElidedLabel::hasHeightForWidth() const {
    return m_maximumLines > 1;
}

int ElidedLabel::heightForWidth(int width) const {
    if (m_maximumLines == 1)
        return QLabel::heightForWidth(width);
    const QMargins margins = contentsMargins();
    const int lines = int(shownLines(width - margins.left() - margins.right()).size());
    // At least one line tall, so an empty text still reserves a line.
    return std::max(1, lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize ElidedLabel::minimumSizeHint() const {
    // Room for the ellipsis plus 2 pixels, so the label may shrink down to just "…".
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2;
    if (m_maximumLines > 1)
        return QSize(width, fontMetrics().lineSpacing());
    return QSize(width, QLabel::minimumSizeHint().height());
}

QSize ElidedLabel::sizeHint() const {
    // The whole text on one line plus the same 2 pixels; with several lines the height is what the
    // wrap at that width needs.
    const int width = fontMetrics().horizontalAdvance(m_text) + 2;
    if (m_maximumLines > 1)
        return QSize(width, heightForWidth(width));
    return QSize(width, QLabel::sizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    // Elided at paint time, so the text always fits the width the layout gave.
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    if (m_maximumLines == 1) {
        const QString shown = fontMetrics().elidedText(m_text, m_mode, area.width());
        // Vertically centred whatever the alignment, with a top alignment cleared.
        painter.drawText(area, int(alignment() | Qt::AlignVCenter) & ~Qt::AlignTop, shown);
        return;
    }
    const int spacing = fontMetrics().lineSpacing();
    const QStringList lines = shownLines(area.width());
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(area.left(), area.top() + int(i) * spacing, area.width(), spacing),
                         int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, lines[i]);
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // A new width can make the text fit or stop fitting, so the tooltip is decided again.
    updateToolTip();
}

void ElidedLabel::setOwnToolTip(const QString& tip) {
    m_ownToolTip = tip;
    updateToolTip();
}

bool ElidedLabel::shortened() const {
    // One line is shortened exactly when the whole text is wider than the contents.
    if (m_maximumLines == 1)
        return fontMetrics().horizontalAdvance(m_text) > contentsRect().width();
    const QStringList lines = shownLines(contentsRect().width());
    // Several lines count as shortened when the last line shown ends with the ellipsis elidedText
    // adds.
    return !lines.isEmpty() && lines.back().endsWith(QStringLiteral("…"));
}

void ElidedLabel::updateToolTip() {
    // The caller's tooltip wins whether or not the text is shortened; without one, the tooltip is
    // empty while the text fits.
    if (!m_ownToolTip.isEmpty())
        return setToolTip(m_ownToolTip);
    setToolTip(shortened() ? m_text : QString());
}
