/*
 * Shows one session as an icon, a stack of name, subtitle and branch line, a finish button, and a
 * status label. The constructor builds every child with placeholder values that setRow replaces
 * for each row. setRow then calls recolour(), which selectionChanged() also uses, so colours,
 * glyphs and the icon's plate follow the selection state.
 */
#include "Views/Sidebar/SessionRow.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "Design/Theme.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Views/Components/BranchLabel.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/SessionIcon.hpp"
#include "Views/Components/StatusLabel.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

namespace {
// Icon edge passed to SessionIcon, and the floor applied by sizeHint().
constexpr int kIconSize = 20;
constexpr int kMinimumHeight = 36;
}  // namespace

// The branch label, ahead count, dirty dot and review mark are children of m_branchLine, so hiding
// that one widget hides them all.
SessionRow::SessionRow(AppModel& model, SidebarRowActions actions, QWidget* parent)
    : SidebarRowWidget(parent),
      m_actions(std::move(actions)),
      m_icon(
          new SessionIcon(model, SessionInfo{}, QString(), false, std::nullopt, kIconSize, this)),
      m_name(new ElidedLabel(Qt::ElideRight, this)),
      m_subtitle(new ElidedLabel(Qt::ElideRight, this)),
      m_branchLine(new QWidget(this)),
      m_branch(new BranchLabel(QString(), false, m_branchLine)),
      m_ahead(new QLabel(m_branchLine)),
      m_dirty(new QLabel(QStringLiteral("●"), m_branchLine)),
      m_review(new QLabel(m_branchLine)),
      m_finish(new QToolButton(this)),
      m_status(new StatusLabel(SessionStatus::Starting, std::nullopt, false, std::nullopt,
                               StatusLabel::Style::Compact, this)) {
    m_subtitle->setFont(Theme::metadataFont());
    for (QWidget* label : {static_cast<QWidget*>(m_branch), static_cast<QWidget*>(m_ahead),
                           static_cast<QWidget*>(m_dirty)})
        label->setFont(Theme::metadataFont());
    // The dirty dot gets a 7-pixel font so it stays a small mark beside the branch text.
    QFont dot = Theme::metadataFont();
    dot.setPixelSize(7);
    m_dirty->setFont(dot);
    m_dirty->setToolTip(SidebarRowTexts::dirtyTooltip());
    m_review->setToolTip(SidebarRowTexts::reviewTooltip());

    auto* branchLayout = new QHBoxLayout(m_branchLine);
    branchLayout->setContentsMargins(0, 0, 0, 0);
    branchLayout->setSpacing(4);
    for (QWidget* w : {static_cast<QWidget*>(m_branch), static_cast<QWidget*>(m_ahead),
                       static_cast<QWidget*>(m_dirty), static_cast<QWidget*>(m_review)})
        branchLayout->addWidget(w);
    branchLayout->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(1);
    texts->addWidget(m_name);
    texts->addWidget(m_subtitle);
    texts->addWidget(m_branchLine);

    m_finish->setAutoRaise(true);
    m_finish->setToolTip(tr("Finish the task: merge, open a merge request, set aside or delete"));
    // Acts only for task rows with a finish action; setRow shows the button under the same
    // condition.
    connect(m_finish, &QToolButton::clicked, this, [this] {
        if (m_row.task && m_actions.finish)
            m_actions.finish(FinishRequest{m_row.repo, *m_row.task});
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 6, 3);
    layout->setSpacing(8);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addSpacing(4);
    layout->addWidget(m_finish, 0, Qt::AlignVCenter);
    layout->addWidget(m_status, 0, Qt::AlignVCenter);
}

void SessionRow::setRow(const SidebarTree::Row& row) {
    m_row = row;
    const SessionInfo& session = row.session;
    const QString hostName = row.host ? row.host->host().name : QString();
    const QString subtitle =
        SidebarRowTexts::subtitle(session, row.preset, row.showsHost, hostName);
    const bool dark = Theme::isDark(palette());
    const bool known = row.statusKnown;
    // The status title feeds both the tooltip and the accessible name. An unknown status wins over
    // everything, and a done task wins over the session's own status.
    const QString statusTitle =
        !known     ? StatusLabel::unknownTitle()
        : row.done ? Theme::donePresentation(dark).title
                   : Theme::statusPresentation(session.status, session.exitCode, dark).title;

    if (row.host)
        m_icon->setHost(row.host->host().id, row.host->host().isLocal());
    m_icon->setSession(session);
    m_icon->setPresetID(SidebarRowTexts::presetID(session, row.preset));
    // Semibold only while the status is known, so a blocked session on a disconnected host is not
    // emphasised.
    m_name->setFont(
        SidebarStyle::nameFont(known && (row.done || session.status == SessionStatus::Blocked)));
    m_name->setFullText(SidebarRowTexts::shownName(session.name));
    m_subtitle->setFullText(subtitle);

    // The task marks are updated only when there is a branch, since without one the whole line is
    // hidden.
    m_branchLine->setVisible(session.gitBranch.has_value());
    if (session.gitBranch) {
        m_branch->setBranch(*session.gitBranch, session.worktree.has_value());
        // Shown only for a task with at least one commit ahead.
        const bool ahead = row.task && row.task->ahead > 0;
        m_ahead->setVisible(ahead);
        if (ahead) {
            m_ahead->setText(SidebarRowTexts::aheadText(*row.task));
            m_ahead->setToolTip(SidebarRowTexts::aheadTooltip(*row.task));
        }
        m_dirty->setVisible(row.task && row.task->dirty);
        m_review->setVisible(row.task && row.task->review.has_value());
    }

    const bool finishes = row.task.has_value() && bool(m_actions.finish);
    m_finish->setVisible(finishes);
    if (finishes)
        m_finish->setAccessibleName(tr("Finish %1…").arg(row.task->name()));
    m_status->setKnown(known);
    m_status->setStatus(session.status, session.exitCode, row.done, session.statusSince);

    setToolTip(SidebarRowTexts::sessionTooltip(session, statusTitle));
    setAccessibleName(SidebarRowTexts::accessibleLabel(session, subtitle, statusTitle, hostName,
                                                       row.host && row.host->host().isLocal()));
    // An exited session is dimmed to 0.6 opacity. An existing opacity effect is reused; if the
    // current effect is some other type, the cast yields null and it is replaced. Any other status
    // removes the effect, and Qt deletes it.
    if (session.status == SessionStatus::Exited) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(0.6);
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
    recolour();
}

// The layout's hint is raised to the floor: a hint of 30 becomes 36, while 40 stays 40.
QSize SessionRow::sizeHint() const {
    QSize size = SidebarRowWidget::sizeHint();
    size.setHeight(std::max(size.height(), kMinimumHeight));
    return size;
}

void SessionRow::selectionChanged() {
    recolour();
}

// Text colours, glyphs, the status colour override and the icon plate all depend on the selection.
// An invalid QColor clears the override so the status label uses its own colouring again.
void SessionRow::recolour() {
    colourLabel(m_name, textColour(false));
    for (QLabel* label : {static_cast<QLabel*>(m_subtitle), m_ahead})
        colourLabel(label, textColour(true));
    QPalette branch = m_branch->palette();
    branch.setColor(QPalette::WindowText, textColour(true));
    m_branch->setPalette(branch);
    colourLabel(m_dirty, dirtyColour());
    m_review->setPixmap(rowGlyph("arrow.up.right.square").pixmap(12, 12));
    m_finish->setIcon(rowGlyph("checkmark.circle"));
    m_status->setOverrideColor(isSelected() ? textColour(false) : QColor());
    m_icon->setPlated(isSelected());
}
