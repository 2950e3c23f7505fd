/*
 * Builds a project section header whose widgets are created once and refilled by setRow. The
 * disclosure button does not flip its own state; it asks the row actions to set the opposite
 * expansion, so the chevron changes only when setRow receives a row carrying the new flag.
 */
#include "Views/Sidebar/ProjectHeader.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "Design/Theme.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Sidebar/AttentionCounts.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

ProjectHeader::ProjectHeader(SidebarRowActions actions, QWidget* parent)
    : SidebarRowWidget(parent),
      m_actions(std::move(actions)),
      m_disclosure(new QToolButton(this)),
      m_name(new ElidedLabel(Qt::ElideRight, this)),
      m_count(makeLabel(Theme::sectionFont(), true)),
      m_counts(new AttentionCounts(this)) {
    m_disclosure->setAutoRaise(true);
    m_disclosure->setIconSize(QSize(12, 12));
    // Before the first setRow the row has no project, and the actions may leave setExpanded unset;
    // either case makes the click do nothing.
    connect(m_disclosure, &QToolButton::clicked, this, [this] {
        if (m_row.project && m_actions.setExpanded)
            m_actions.setExpanded(m_row.project->id, !m_row.project->isExpanded);
    });
    auto* symbol = new QLabel(this);
    symbol->setPixmap(SidebarStyle::symbol("folder").pixmap(14, 14));
    m_name->setFont(Theme::sectionFont());
    QFont digits = Theme::sectionFont();
    digits.setStyleHint(QFont::Monospace);
    m_count->setFont(digits);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 8, 6, 2);
    layout->setSpacing(6);
    layout->addWidget(m_disclosure);
    layout->addWidget(symbol);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_count);
    layout->addWidget(m_counts);
}

// Requires a row with a project, which is dereferenced unchecked. The member count is hidden at
// zero. The call to selectionChanged() recolours the labels so a reused header matches its current
// selection state.
void ProjectHeader::setRow(const SidebarTree::Row& row) {
    m_row = row;
    const bool expanded = row.project->isExpanded;
    m_disclosure->setIcon(
        SidebarStyle::glyph(expanded ? "chevron.down" : "chevron.right", palette()));
    m_disclosure->setAccessibleName(expanded ? tr("Collapse %1").arg(row.project->name)
                                             : tr("Expand %1").arg(row.project->name));
    m_name->setFullText(SidebarRowTexts::shownName(row.project->name));
    m_count->setVisible(row.memberCount > 0);
    m_count->setText(QString::number(row.memberCount));
    m_counts->setCounts(row.counts.blocked, row.counts.done);
    setAccessibleName(row.project->name);
    selectionChanged();
}

// Also called from setRow; the name and the count take different text colours.
void ProjectHeader::selectionChanged() {
    colourLabel(m_name, textColour(false, 0.75));
    colourLabel(m_count, textColour(true));
}
