/*
 * Lays out a fixed square icon label and a wrapping ToneLabel in one row. The square's side is the
 * font's line height, so the top-aligned icon sits beside the first text line. The pixmap is drawn
 * in the text's tone colour and redrawn on every palette change.
 */
#include "Views/Assessments/SymbolLabel.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

#include "Views/Components/BreakableText.hpp"
#include "Views/Components/Symbols.hpp"

SymbolLabel::SymbolLabel(const QString& symbol, const QString& text, ToneLabel::Tone tone,
                         const QFont& font, ToneLabel::Selection selection, QWidget* parent)
    : QWidget(parent), m_symbol(symbol) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_icon = new QLabel(this);
    m_icon->setTextFormat(Qt::PlainText);
    // Example: a font 17 pixels high gives a 17×17 icon cell.
    const int line = QFontMetrics(font).height();
    m_icon->setFixedSize(line, line);
    m_icon->setAlignment(Qt::AlignCenter);
    m_text = new ToneLabel(text, tone, font, selection, this);
    QSizePolicy policy = m_text->sizePolicy();  // keeps the wrapped text's height-for-width
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    m_text->setSizePolicy(policy);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    // The row is named by its text.
    setAccessibleName(text);
    paintSymbol();
}

// Returns the label's text without the break points added for wrapping.
QString SymbolLabel::text() const {
    return unbrokenText(m_text);
}

void SymbolLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        paintSymbol();
}

void SymbolLabel::paintSymbol() {
    // Two pixels smaller than the cell, so a 17-pixel cell holds a 15-pixel symbol with a 1-pixel
    // margin on each side once centred.
    const int size = m_icon->width() - 2;
    m_icon->setPixmap(Symbols::pixmap(m_symbol, ToneLabel::color(m_text->tone(), palette()), size,
                                      devicePixelRatioF()));
}
