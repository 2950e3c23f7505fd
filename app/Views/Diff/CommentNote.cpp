/*
 * Lays out one comment as a bubble icon, a selectable plain-text body and a remove button,
 * top-aligned in a row with a left margin of 92 points, over a translucent yellow band. The remove
 * button only emits `removeRequested`. The icons are drawn in colours taken from the palette and
 * are drawn again after each palette change.
 */
#include "Views/Diff/CommentNote.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "Design/Theme.hpp"
#include "Views/Diff/DiffIcons.hpp"
#include "Views/Diff/DiffTheme.hpp"

namespace {

constexpr int kIndent = 80;

}  // namespace

CommentNote::CommentNote(const PatchComment& comment, QWidget* parent)
    : QWidget(parent), m_comment(comment) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kIndent + 12, 8, 12, 8);
    layout->setSpacing(8);
    m_icon = new QLabel(this);
    m_text = new QLabel(comment.text, this);
    m_text->setFont(Theme::bodyFont());
    m_text->setWordWrap(true);
    // As plain text, comment characters such as '<' show as typed and are never read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_remove = new QToolButton(this);
    m_remove->setAutoRaise(true);
    m_remove->setToolTip(tr("Remove this comment"));
    m_remove->setAccessibleName(tr("Remove"));
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addWidget(m_remove, 0, Qt::AlignTop);
    connect(m_remove, &QToolButton::clicked, this, &CommentNote::removeRequested);
    applyColors();
}

int CommentNote::heightForWidth(int width) const {
    // The height comes from the layout, so a long comment that wraps gives a taller note.
    return layout()->totalHeightForWidth(width);
}

void CommentNote::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DiffTheme::withAlpha(Theme::yellow(palette()), 0.12));
}

void CommentNote::changeEvent(QEvent* event) {
    // The null check skips palette changes delivered before the constructor has created the
    // button.
    if (event->type() == QEvent::PaletteChange && m_remove)
        applyColors();
    QWidget::changeEvent(event);
}

void CommentNote::applyColors() {
    const QColor secondary = DiffTheme::secondaryText(palette());
    // The bubble is drawn 14 points wide at the screen's device pixel ratio, so it stays sharp on
    // high-density screens.
    m_icon->setPixmap(
        DiffIcons::pixmap(DiffIcons::Symbol::Bubble, secondary, 14, devicePixelRatioF()));
    m_remove->setIcon(
        DiffIcons::icon(DiffIcons::Symbol::Cross, palette().color(QPalette::WindowText)));
}
