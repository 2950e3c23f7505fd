/*
 * Lays out the welcome view as one column: a symbol, two wrapped texts and two buttons, centred by
 * stretches above and below. The new-session callback is stored as a member because both its
 * button and the Return key call it. The add-server callback is only captured by its button's
 * slot. The view takes strong focus so that Return reaches keyPressEvent.
 */
#include "Views/Window/WelcomeView.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Views/Components/SymbolImage.hpp"

WelcomeView::WelcomeView(std::function<void()> onNewSession, std::function<void()> onAddServer,
                         QWidget* parent)
    : QWidget(parent),
      m_onNewSession(std::move(onNewSession)),
      m_symbol(new SymbolImage(QStringLiteral("terminal"), QPalette::PlaceholderText, 40, this)),
      m_addServer(new QPushButton(tr("Add Server…"), this)),
      m_newSession(new QPushButton(tr("New Session…"), this)) {
    setAccessibleName(tr("Welcome"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);

    // Each text wraps within its own row and never wider than a comfortable line: a wrapped label
    // placed with an alignment gets the height of its widest line count, and is cut.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    // Each label sits between two stretches of factor 1 with its own factor of 100, so it takes
    // nearly all of the row's width up to its maximum and stays centred; the title may be 520
    // pixels wide, the body 380.
    const auto addText = [texts](QLabel* label, int maximumWidth) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        // Plain text format keeps a translated string from being read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setMaximumWidth(maximumWidth);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(label, 100);
        row->addStretch(1);
        texts->addLayout(row);
    };
    auto* title = new QLabel(tr("Your agents, one workspace"), this);
    title->setFont(Theme::sheetTitleFont());
    addText(title, 520);
    auto* body = new QLabel(tr("Run Claude Code, Codex and other agents on this computer or on "
                               "any server you reach over SSH. They keep working when you close "
                               "the window."),
                            this);
    body->setFont(Theme::bodyFont());
    body->setForegroundRole(QPalette::PlaceholderText);
    addText(body, 380);
    column->addLayout(texts);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    for (QPushButton* button : {m_addServer, m_newSession}) {
        // Each button's accessible name is its visible text, ellipsis included.
        button->setAccessibleName(button->text());
        button->setMinimumHeight(30);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    // A default button answers Return only inside a dialog; keyPressEvent gives this view the same
    // behaviour.
    m_newSession->setDefault(true);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(m_addServer, &QPushButton::clicked, this, [onAddServer] { onAddServer(); });
    connect(m_newSession, &QPushButton::clicked, this, [this] { m_onNewSession(); });
    setFocusPolicy(Qt::StrongFocus);
}

void WelcomeView::keyPressEvent(QKeyEvent* event) {
    // Return is the default action here, as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_onNewSession();
        return;
    }
    QWidget::keyPressEvent(event);
}
