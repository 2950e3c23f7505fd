/*
 * Implements an icon label beside a text label whose colours are recomputed from the palette.
 * setText stores the full string in m_full, and showText either hands it to setBreakableText for
 * wrapping or elides it to the label's current width. In elided mode showText runs again on every
 * resize of the widget and of the label itself. applyColours draws the symbol pixmap and sets the
 * text colour from the tint, made readable against the background. It reruns on palette and font
 * changes and whenever the tint, symbol, size, tinting or text font is set.
 */
#include "Views/ServerSetup/SymbolText.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "Design/Theme.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"

SymbolText::SymbolText(const QString& symbol, Tint tint, const QString& text, QWidget* parent)
    : QWidget(parent),
      m_symbol(symbol),
      m_tint(tint),
      m_icon(new QLabel(this)),
      m_text(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The icon is top-aligned so it stays beside the first line when the text wraps; the text
    // takes all the remaining width.
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    setText(text);
    applyColours();
}

void SymbolText::setSymbol(const QString& symbol, Tint tint) {
    m_symbol = symbol;
    m_tint = tint;
    applyColours();
}

void SymbolText::setText(const QString& text) {
    m_full = text;
    showText();
    // An empty text hides its label, so a symbol alone takes no extra space.
    m_text->setVisible(!text.isEmpty());
    setAccessibleName(text);
}

QString SymbolText::text() const {
    return m_full;
}

void SymbolText::setElided(Qt::TextElideMode mode) {
    m_elide = mode;
    m_text->setWordWrap(false);
    // The Ignored horizontal policy lets the layout give the label less than its full text width,
    // which elision needs; otherwise the label would claim the width of the whole string.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_text->installEventFilter(this);
    showText();
}

void SymbolText::showText() {
    if (!m_elide) {
        setBreakableText(m_text, m_full);
        return;
    }
    const QString shown =
        m_text->fontMetrics().elidedText(m_full, *m_elide, m_text->contentsRect().width());
    m_text->setText(shown);
    // The full text is offered as a tooltip only when eliding actually shortened it.
    m_text->setToolTip(shown == m_full ? QString() : m_full);
}

void SymbolText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_elide)
        showText();
}

bool SymbolText::eventFilter(QObject* watched, QEvent* event) {
    // The label has its width only once the layout gave it one.
    if (watched == m_text && event->type() == QEvent::Resize && m_elide)
        showText();
    return QWidget::eventFilter(watched, event);
}

void SymbolText::setTextFont(const QFont& font) {
    m_text->setFont(font);
    showText();
    applyColours();
}

void SymbolText::setTextTinted(bool tinted) {
    m_textTinted = tinted;
    applyColours();
}

void SymbolText::setSelectable(bool selectable) {
    m_text->setTextInteractionFlags(selectable
                                        ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                        : Qt::NoTextInteraction);
}

void SymbolText::setSymbolSize(int size) {
    m_symbolSize = size;
    applyColours();
}

QColor SymbolText::color(Tint tint, const QWidget* widget) {
    const QPalette palette = widget->palette();
    // Red breaks to the return after the switch, which also serves any value outside the enum.
    switch (tint) {
        case Tint::Primary:
            return palette.color(QPalette::WindowText);
        case Tint::Secondary:
            return SheetLook::secondaryText(widget);
        case Tint::Tertiary: {
            QColor text = palette.color(QPalette::WindowText);
            // Tertiary is the window text colour at half opacity.
            text.setAlphaF(0.5);
            return text;
        }
        case Tint::Accent:
            // The link colour: the accent as text, readable on the window in both appearances.
            return palette.color(QPalette::Link);
        case Tint::Green:
            return Theme::green(palette);
        case Tint::Orange:
            return Theme::orange(palette);
        case Tint::Red:
            break;
    }
    return Theme::red(palette);
}

void SymbolText::changeEvent(QEvent* event) {
    // FontChange counts as well as PaletteChange, because the symbol's default size follows the
    // text's line height.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyColours();
    QWidget::changeEvent(event);
}

void SymbolText::applyColours() {
    // The tint as the app names it, made as readable as a glyph (3:1) and as text (4.5:1) on
    // the background (the light orange and green are too faint for either).
    const QColor background = palette().color(backgroundRole());
    const QColor text = palette().color(QPalette::WindowText);
    const QColor tint = color(m_tint, this);
    // With a size of 0 the symbol is as tall as a text line, so a 16-pixel line height gives a
    // 16-pixel symbol; the device pixel ratio is passed along with it.
    const int size = m_symbolSize > 0 ? m_symbolSize : m_text->fontMetrics().height();
    m_icon->setVisible(!m_symbol.isEmpty());
    if (!m_symbol.isEmpty())
        m_icon->setPixmap(Symbols::pixmap(m_symbol, ::Tint::readable(tint, background, text, 3.0),
                                          size, devicePixelRatioF()));
    QPalette palette = m_text->palette();
    // With tinting off the text keeps the plain window text colour while the symbol stays tinted.
    palette.setColor(QPalette::WindowText,
                     m_textTinted ? ::Tint::readable(tint, background, text, 4.5) : text);
    m_text->setPalette(palette);
}

SymbolText* secondaryText(const QString& text, QWidget* parent) {
    return new SymbolText(QString(), SymbolText::Tint::Secondary, text, parent);
}
