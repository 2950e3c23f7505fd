/*
 * Builds a hidden find bar of a text field, a status label, and previous, next and close buttons.
 * Typing, button clicks and Return all become `findRequested` signals. Escape in the field and the
 * close button both hide the bar and emit `closed`. The owner shows the bar with `open`, runs the
 * search itself, and reports back through `setResult`, which only sets or clears the status label.
 */
#include "Views/Terminal/TerminalFindBar.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

TerminalFindBar::TerminalFindBar(QWidget* parent)
    : QFrame(parent),
      m_field(new QLineEdit(this)),
      m_previous(new QToolButton(this)),
      m_next(new QToolButton(this)),
      m_close(new QToolButton(this)),
      m_status(new QLabel(this)) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName(tr("Find in Terminal"));
    m_field->setPlaceholderText(tr("Find"));
    m_field->setAccessibleName(tr("Find Text"));
    m_field->setClearButtonEnabled(true);
    m_field->setMinimumWidth(160);
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setAccessibleName(tr("Previous Match"));
    m_previous->setToolTip(tr("Previous Match"));
    m_next->setArrowType(Qt::DownArrow);
    m_next->setAccessibleName(tr("Next Match"));
    m_next->setToolTip(tr("Next Match"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setAutoRaise(true);
    m_close->setAccessibleName(tr("Close Find"));
    m_close->setToolTip(tr("Close Find"));
    m_status->setAccessibleName(tr("Find Status"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_field);
    layout->addWidget(m_status);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_close);

    // Each edit searches again at once, in the same direction as Return.
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString& text) { emit findRequested(text, true); });
    // The filter sees the field's key presses before the line edit handles them, so Return and
    // Escape can be taken here.
    m_field->installEventFilter(this);
    // Previous asks for a backwards search, Next for a forward one.
    connect(m_previous, &QToolButton::clicked, this,
            [this] { emit findRequested(m_field->text(), true); });
    connect(m_next, &QToolButton::clicked, this,
            [this] { emit findRequested(m_field->text(), false); });
    connect(m_close, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });
    // Starts hidden; `open` shows it.
    hide();
}

void TerminalFindBar::open() {
    show();
    raise();
    m_field->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets the next keystroke replace it.
    m_field->selectAll();
}

QString TerminalFindBar::text() const {
    return m_field->text();
}

void TerminalFindBar::setResult(bool found) {
    // An empty field shows no message even when nothing matched.
    m_status->setText(found || m_field->text().isEmpty() ? QString() : tr("Not found"));
}

bool TerminalFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    // The type check above makes this a key event.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        hide();
        emit closed();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Return looks further up (back in time), Shift+Return further down.
        emit findRequested(m_field->text(), !key->modifiers().testFlag(Qt::ShiftModifier));
        // Returning true keeps the line edit from also getting the key.
        return true;
    }
    // Other keys reach the field as usual.
    return QFrame::eventFilter(watched, event);
}
