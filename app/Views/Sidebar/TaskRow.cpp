/*
 * Builds the sidebar row for a task branch. The constructor lays out the branch glyph, name, marks
 * and finish button once; setRow fills them from a SidebarTree::Row, and selectionChanged sets
 * their colours and glyphs again. setRow keeps a copy of the row, so the finish button sends a
 * FinishRequest for the repository and task last shown.
 */
#include "Views/Sidebar/TaskRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "Design/Theme.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

TaskRow::TaskRow(SidebarRowActions actions, QWidget* parent)
    : SidebarRowWidget(parent),
      m_actions(std::move(actions)),
      m_symbol(new QLabel(this)),
      m_name(new ElidedLabel(Qt::ElideMiddle, this)),
      m_ahead(makeLabel(Theme::metadataFont(), true)),
      m_dirty(new QLabel(QStringLiteral("●"), this)),
      m_review(new QLabel(this)),
      m_finish(new QToolButton(this)) {
    m_name->setFont(Theme::metadataFont());
    QFont dot = Theme::metadataFont();
    dot.setPixelSize(7);
    // The uncommitted-changes mark is a 7-pixel dot, smaller than the metadata text beside it.
    m_dirty->setFont(dot);
    m_dirty->setToolTip(SidebarRowTexts::dirtyTooltip());
    m_review->setToolTip(SidebarRowTexts::reviewTooltip());
    m_finish->setAutoRaise(true);
    m_finish->setAccessibleName(tr("Finish…"));
    connect(m_finish, &QToolButton::clicked, this, [this] {
        // A click does nothing unless the row has a task and a finish action was supplied.
        if (m_row.task && m_actions.finish)
            m_actions.finish(FinishRequest{m_row.repo, *m_row.task});
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 6, 2);
    layout->setSpacing(8);
    layout->addWidget(m_symbol);
    layout->addWidget(m_name, 1);
    layout->addWidget(m_ahead);
    layout->addWidget(m_dirty);
    layout->addWidget(m_review);
    layout->addSpacing(4);
    layout->addWidget(m_finish);
}

void TaskRow::setRow(const SidebarTree::Row& row) {
    m_row = row;
    // setRow dereferences row.task without a check, so callers must pass a row that has a task.
    const TaskInfo& task = *row.task;
    m_name->setFullText(SidebarRowTexts::shownName(task.name()));
    // The ahead mark shows only when at least one commit is ahead; at zero the label hides.
    m_ahead->setVisible(task.ahead >= 1);
    m_ahead->setText(SidebarRowTexts::aheadText(task));
    m_ahead->setToolTip(SidebarRowTexts::aheadTooltip(task));
    m_dirty->setVisible(task.dirty);
    m_review->setVisible(task.review.has_value());
    m_finish->setToolTip(
        tr("Finish %1: merge, open a merge request, set aside or delete").arg(task.name()));
    setToolTip(SidebarRowTexts::taskTooltip(task, row.taskSessions));
    // The accessible name reuses the tooltip text, so screen readers hear the same summary of task
    // and sessions.
    setAccessibleName(SidebarRowTexts::taskTooltip(task, row.taskSessions));
    // Ends by applying colours and glyphs, so a row refilled while selected is drawn in its
    // selected colours at once.
    selectionChanged();
}

// Runs after every setRow and on each selection change, setting text colours and glyph pixmaps
// again each time.
void TaskRow::selectionChanged() {
    colourLabel(m_name, textColour(false));
    colourLabel(m_ahead, textColour(true));
    colourLabel(m_dirty, dirtyColour());
    m_symbol->setPixmap(rowGlyph("arrow.triangle.branch").pixmap(14, 14));
    m_review->setPixmap(rowGlyph("arrow.up.right.square").pixmap(12, 12));
    m_finish->setIcon(rowGlyph("checkmark.circle"));
}
