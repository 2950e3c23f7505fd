/*
 * Builds the comment composer: an editor above a row holding the caption, Cancel and Add Comment,
 * painted as a rounded box on an accent-tinted band. Each edit re-checks whether Add is enabled
 * and goes out through `draftChanged`. Escape and Cancel emit `cancelled`. The Add button and
 * Ctrl+Return, which an event filter on the editor catches, emit `added`. The caption and Add's
 * enabled state both depend on `m_lines`, so `setLines` refreshes both, and the caption text also
 * serves as the editor's accessible description.
 */
#include "Views/Diff/CommentComposer.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "Design/Theme.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/Diff/DiffTheme.hpp"

namespace {

// Left inset of the content; the column's left margin adds 8, giving 88.
constexpr int kIndent = 80;
constexpr int kEditorHeight = 64;
constexpr int kEditorPadding = 4;

}  // namespace

CommentComposer::CommentComposer(const QString& place, const QString& draft, QWidget* parent)
    : QWidget(parent), m_place(place) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kIndent + 8, 8, 8, 8);
    column->setSpacing(8);

    m_editor = new QPlainTextEdit(this);
    m_editor->setFont(Theme::bodyFont());
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setFixedHeight(kEditorHeight);
    m_editor->viewport()->setAutoFillBackground(false);
    // The editor is see-through, so the rounded box that `paintEvent` draws behind the editor's
    // geometry shows as its background.
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_editor->setContentsMargins(kEditorPadding, kEditorPadding, kEditorPadding, kEditorPadding);
    m_editor->setTabChangesFocus(true);
    m_editor->setAccessibleName(tr("Comment"));
    m_editor->setPlainText(draft);
    // With the cursor at the end, typing continues a handed-in draft instead of inserting before
    // it.
    m_editor->moveCursor(QTextCursor::End);
    column->addWidget(m_editor);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_caption = new QLabel(this);
    // Read by its text; the tests know it by this name.
    m_caption->setObjectName(QStringLiteral("Comment Caption"));
    m_caption->setFont(Theme::metadataFont());
    m_caption->setWordWrap(true);
    m_caption->setBuddy(m_editor);
    updateCaption();
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_add = new QPushButton(tr("Add Comment"), this);
    m_add->setDefault(true);
    for (QPushButton* button : {m_cancel, m_add}) {
        button->setFont(Theme::metadataFont());
        // With auto-default off, neither button turns into the default just by taking the focus.
        button->setAutoDefault(false);
    }
    row->addWidget(m_caption, 1);
    row->addWidget(m_cancel);
    row->addWidget(m_add);
    column->addLayout(row);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape cancels only while the focus is inside this composer, in the editor or on one of its
    // buttons.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CommentComposer::cancelled);
    // The editor would take Ctrl+Return as a line break; it adds the comment instead.
    m_editor->installEventFilter(this);
    connect(m_cancel, &QPushButton::clicked, this, &CommentComposer::cancelled);
    connect(m_add, &QPushButton::clicked, this, &CommentComposer::added);
    // This is connected after `setPlainText(draft)`, so handing the draft in emits no
    // `draftChanged`; the call to `updateAddButton` below sets the first state.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        updateAddButton();
        emit draftChanged(m_editor->toPlainText());
    });
    updateAddButton();
    applyColors();
}

bool CommentComposer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool submit = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                            key->modifiers() & Qt::ControlModifier;
        if (submit) {
            event->accept();
            // While Add is disabled the key is still swallowed, so Ctrl+Return never puts a line
            // break into the editor.
            if (event->type() == QEvent::KeyPress && m_add->isEnabled())
                emit added();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString CommentComposer::draft() const {
    return m_editor->toPlainText();
}

int CommentComposer::heightForWidth(int width) const {
    // The height comes from the layout, so a caption that wraps onto more lines makes the composer
    // taller.
    return layout()->totalHeightForWidth(width);
}

void CommentComposer::setPlace(const QString& place) {
    if (place == m_place)
        return;
    m_place = place;
    updateCaption();
}

void CommentComposer::setLines(Lines lines) {
    if (lines == m_lines)
        return;
    m_lines = lines;
    updateCaption();
    updateAddButton();
    // Whoever types here learns at once that the comment has no lines any more.
    if (lines != Lines::Picked)
        Announcement::say(this, m_caption->text());
}

void CommentComposer::updateCaption() {
    switch (m_lines) {
        case Lines::Picked:
            m_caption->setText(tr("Comment %1 for the agent").arg(m_place));
            break;
        case Lines::OneChanged:
            m_caption->setText(tr("Its line changed: pick a line again to add this comment"));
            break;
        case Lines::SeveralChanged:
            m_caption->setText(tr("Its lines changed: pick the lines again to add this comment"));
            break;
    }
    // The field is read with the lines it is for: its description is the caption, which labels it.
    m_editor->setAccessibleDescription(m_caption->text());
}

void CommentComposer::updateAddButton() {
    // For example, text of only spaces and newlines trims to empty and leaves Add disabled; "ok"
    // enables it, but only while the lines are Picked.
    m_add->setEnabled(m_lines == Lines::Picked && !draft().trimmed().isEmpty());
}

void CommentComposer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A faint accent band fills the whole widget; the box is inset half a pixel so its 1-pixel
    // antialiased outline lands on pixel centres.
    painter.fillRect(rect(), DiffTheme::withAlpha(DiffTheme::accent(palette()), 0.06));
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(m_editor->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(box, DiffTheme::textBackground(palette()));
    painter.setPen(QPen(DiffTheme::separator(palette()), 1));
    painter.drawPath(box);
}

void CommentComposer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Typing goes straight into the editor once the composer is first on screen; later shows
    // (the window shown again) leave the keyboard where the user put it.
    if (std::exchange(m_takesFocus, false))
        QTimer::singleShot(0, m_editor,
                           [editor = m_editor] { editor->setFocus(Qt::OtherFocusReason); });
}

void CommentComposer::changeEvent(QEvent* event) {
    // The null check skips palette changes that arrive before the constructor has created the
    // caption.
    if (event->type() == QEvent::PaletteChange && m_caption)
        applyColors();
    QWidget::changeEvent(event);
}

void CommentComposer::applyColors() {
    QPalette captionPalette = m_caption->palette();
    // The tone is taken from the composer's palette, not from the caption's own palette, which
    // already holds the tone.
    captionPalette.setColor(QPalette::WindowText, DiffTheme::secondaryText(palette()));
    m_caption->setPalette(captionPalette);
}
