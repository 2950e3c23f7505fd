/*
 * Shows a repository as a folder symbol and the last component of its path. The name is elided in
 * the middle so both ends of a long folder name stay visible. setRow refills the row and recolours
 * it for the selection state.
 */
#include "Views/Sidebar/RepoRow.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "Design/Theme.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

RepoRow::RepoRow(QWidget* parent)
    : SidebarRowWidget(parent), m_name(new ElidedLabel(Qt::ElideMiddle, this)) {
    auto* symbol = new QLabel(this);
    symbol->setPixmap(SidebarStyle::symbol("folder").pixmap(14, 14));
    m_name->setFont(Theme::metadataFont());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 6, 3);
    layout->setSpacing(6);
    layout->addWidget(symbol);
    layout->addWidget(m_name, 1);
}

// The accessible name uses the full text, not the elided one on screen.
void RepoRow::setRow(const SidebarTree::Row& row) {
    m_name->setFullText(SidebarRowTexts::shownName(SidebarRowTexts::lastComponent(row.repo.path)));
    setToolTip(SidebarRowTexts::repoTooltip(row.repo.path));
    setAccessibleName(m_name->fullText());
    selectionChanged();
}

void RepoRow::selectionChanged() {
    colourLabel(m_name, textColour(true));
}
