#include "Views/Assessments/ToneLabel.hpp"

#include <QEvent>

#include "Design/Theme.hpp"
#include "Views/Components/BreakableText.hpp"

ToneLabel::ToneLabel(const QString& text, Tone tone, const QFont& font, Selection selection,
                     QWidget* parent)
    : QLabel(parent), m_tone(tone) {
    setWordWrap(true);
    // A word too long for the panel (a path, a hash) wraps instead of widening it.
    setBreakableText(this, text);
    setFont(font);
    // Beside a symbol or a bullet, the first line stays level with it however tall the row.
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
    if (selection == Selection::Selectable) {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setCursor(Qt::IBeamCursor);
    }
    applyTone();
}

QColor ToneLabel::color(Tone tone, const QPalette& palette) {
    switch (tone) {
        case Tone::Primary:
            return palette.color(QPalette::WindowText);
        case Tone::Secondary:
            return Theme::secondaryTextColor(Theme::isDark(palette));
        case Tone::Tertiary:
            return palette.color(QPalette::PlaceholderText);
    }
    return palette.color(QPalette::WindowText);
}

void ToneLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !m_applying)
        applyTone();
}

void ToneLabel::applyTone() {
    if (m_tone == Tone::Primary)
        return;
    // Setting the colour is itself a palette change.
    m_applying = true;
    QPalette tinted = palette();
    tinted.setColor(QPalette::WindowText, color(m_tone, tinted));
    setPalette(tinted);
    m_applying = false;
}
