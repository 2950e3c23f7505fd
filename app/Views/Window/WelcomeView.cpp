#include "Views/Window/WelcomeView.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

WelcomeView::WelcomeView(std::function<void()> onNewSession, std::function<void()> onAddServer,
                         QWidget* parent)
    : QWidget(parent),
      m_onNewSession(std::move(onNewSession)),
      m_symbol(new QLabel(this)),
      m_addServer(new QPushButton(tr("Add Server…"), this)),
      m_newSession(new QPushButton(tr("New Session…"), this)) {
    setAccessibleName(tr("Welcome"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    column->addStretch(1);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);

    auto* title = new QLabel(tr("Your agents, one workspace"), this);
    title->setFont(Theme::sheetTitleFont());
    title->setAlignment(Qt::AlignHCenter);
    auto* body = new QLabel(tr("Run Claude Code, Codex and other agents on this computer or on "
                               "any server you reach over SSH. They keep working when you close "
                               "the window."),
                            this);
    body->setFont(Theme::bodyFont());
    body->setForegroundRole(QPalette::PlaceholderText);
    body->setAlignment(Qt::AlignHCenter);
    body->setWordWrap(true);
    body->setMaximumWidth(380);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    texts->addWidget(title, 0, Qt::AlignHCenter);
    texts->addWidget(body, 0, Qt::AlignHCenter);
    column->addLayout(texts);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    for (QPushButton* button : {m_addServer, m_newSession}) {
        button->setAccessibleName(button->text());
        button->setMinimumHeight(30);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    m_newSession->setDefault(true);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(m_addServer, &QPushButton::clicked, this, [onAddServer] { onAddServer(); });
    connect(m_newSession, &QPushButton::clicked, this, [this] { m_onNewSession(); });
    setFocusPolicy(Qt::StrongFocus);
    updateSymbol();
}

void WelcomeView::keyPressEvent(QKeyEvent* event) {
    // Return is the default action here, as in a dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_onNewSession();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateSymbol();
}

void WelcomeView::updateSymbol() {
    static_cast<QLabel*>(m_symbol)->setPixmap(
        SidebarStyle::glyph(QStringLiteral("terminal"), palette()).pixmap(40, 40));
}
