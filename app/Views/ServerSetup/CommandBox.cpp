/*
 * Shows a command or technical text in a wrapping, selectable label beside a copy button, on a
 * rounded tinted box. The exact text is kept apart from what the label displays, so copying never
 * picks up display-only breaks.
 */
#include "Views/ServerSetup/CommandBox.hpp"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>

#include "Design/Theme.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

// A fresh QMimeData holding only plain text, so nothing richer reaches the clipboard; the
// clipboard takes ownership of it.
void copyPlainText(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

CommandBox::CommandBox(const QString& text, const QString& copyName, QWidget* parent)
    : QFrame(parent), m_text(new QLabel(this)), m_copy(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    // Ignored width lets the box take the layout's width and wrap, rather than a long command
    // widening the sheet.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_text->setFont(Theme::technicalFont());
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_copy->setAutoRaise(true);
    m_copy->setAccessibleName(copyName);
    m_copy->setToolTip(copyName);
    m_copy->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_text, 1);
    row->addWidget(m_copy, 0, Qt::AlignTop);
    m_copy->setVisible(!copyName.isEmpty());
    connect(m_copy, &QToolButton::clicked, this, [this] { copyPlainText(m_command); });
    setText(text);
    applyIcon();
}

void CommandBox::setText(const QString& text) {
    m_command = text;
    // A long command wraps inside its words instead of widening the sheet; a selection still
    // copies the exact command (a zero-width space in it would break the command in a shell).
    setBreakableText(m_text, text);
    m_text->setAccessibleName(text);
}

QString CommandBox::text() const {
    return m_command;
}

void CommandBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    // A faint tint of the text colour: 8% opaque on dark palettes, 5% on light. The half-pixel
    // inset puts the 1-pixel border on whole pixels inside the rect.
    fill.setAlphaF(Theme::isDark(palette()) ? 0.08 : 0.05);
    painter.setPen(QPen(SheetLook::separator(this), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QFrame::paintEvent(event);
}

void CommandBox::changeEvent(QEvent* event) {
    // The icon is tinted from the palette, so a palette change repaints it in the new colour.
    if (event->type() == QEvent::PaletteChange)
        applyIcon();
    QFrame::changeEvent(event);
}

void CommandBox::applyIcon() {
    m_copy->setIcon(Symbols::icon(QStringLiteral("doc.on.doc"), SheetLook::secondaryText(this)));
}
