/*
 * A message line with an icon. The tone, fixed at construction, picks the symbol and colour.
 * `applyColours` draws them, and it runs again on every palette change, so switching between light
 * and dark recolours the line. `setMessage` sets the text and keeps the widget visible only while
 * that text is non-empty. The widget starts hidden.
 */
#include "Views/Components/SheetMessage.hpp"
#include "Views/Components/Symbols.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "Design/Theme.hpp"
#include "Views/Components/SheetLook.hpp"

SheetMessage::SheetMessage(Tone tone, QWidget* parent)
    : QWidget(parent), m_tone(tone), m_icon(new QLabel(this)), m_text(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The icon is aligned to the top, so it stays beside the first line when the text wraps.
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Plain text format shows angle brackets in a message as typed instead of reading them as
    // markup.
    m_text->setTextFormat(Qt::PlainText);
    applyColours();
    hide();
}

void SheetMessage::setMessage(const std::optional<QString>& text) {
    const QString shown = text.value_or(QString());
    // The label and its accessible name are touched only when the text actually changes.
    if (m_text->text() != shown) {
        m_text->setText(shown);
        m_text->setAccessibleName(shown);
    }
    // None and an empty string both hide the widget.
    setVisible(!shown.isEmpty());
}

QString SheetMessage::text() const {
    return m_text->text();
}

void SheetMessage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    QWidget::changeEvent(event);
}

void SheetMessage::applyColours() {
    // Failure is the default, red with a cross. Warning keeps the red but uses a triangle. Success
    // replaces both with green and a check mark.
    QColor colour = Theme::redText(palette());
    QString symbol = QStringLiteral("xmark.circle.fill");
    if (m_tone == Tone::Warning)
        symbol = QStringLiteral("exclamationmark.triangle.fill");
    if (m_tone == Tone::Success) {
        colour = Theme::greenText(palette());
        symbol = QStringLiteral("checkmark.circle.fill");
    }
    // The symbol is sized to one line of text and drawn at the device pixel ratio, so it stays
    // sharp on high-density screens.
    const int size = m_text->fontMetrics().height();
    m_icon->setPixmap(Symbols::pixmap(symbol, colour, size, devicePixelRatioF()));
    // Only the text label is recoloured: WindowText is the palette role QLabel draws its text
    // with.
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_text->setPalette(palette);
}
