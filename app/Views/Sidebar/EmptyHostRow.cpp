/*
 * One row widget for two kinds of row. One is a drag hint with text only; the other is an
 * empty-host row with a link-style button that asks the actions to start a session on the row's
 * host.
 */
#include "Views/Sidebar/EmptyHostRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Design/Theme.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

EmptyHostRow::EmptyHostRow(Kind kind, SidebarRowActions actions, QWidget* parent)
    : SidebarRowWidget(parent),
      m_actions(std::move(actions)),
      m_text(makeLabel(Theme::metadataFont(), true)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 6, 4);
    layout->addWidget(m_text);
    layout->addStretch(1);
    // The drag hint returns here, so m_newSession stays null and newSessionButton() returns
    // nullptr for it.
    if (kind == Kind::DragHere) {
        m_text->setText(tr("Drag sessions here"));
        setAccessibleName(m_text->text());
        return;
    }
    m_text->setText(tr("No sessions yet"));
    m_newSession = new QPushButton(tr("New Session…"), this);
    m_newSession->setFlat(true);
    m_newSession->setCursor(Qt::PointingHandCursor);
    m_newSession->setFont(Theme::metadataFont());
    m_newSession->setAccessibleName(m_newSession->text());
    m_newSession->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: palette(link); "
                       "padding: 0px; }"));
    connect(m_newSession, &QPushButton::clicked, this, [this] {
        // The host is read at click time from the last row passed to setRow. An unset action makes
        // the click do nothing.
        if (m_actions.newSessionOn)
            m_actions.newSessionOn(m_row.host);
    });
    layout->addWidget(m_newSession);
    setAccessibleName(m_text->text());
}

void EmptyHostRow::setRow(const SidebarTree::Row& row) {
    m_row = row;
}

void EmptyHostRow::selectionChanged() {
    colourLabel(m_text, textColour(true));
}
