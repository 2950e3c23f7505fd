#include "Views/Sidebar/SessionRow.hpp"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "Model/HostConnection.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

namespace {

constexpr int kGlyphSize = 20;

QColor presetTint(const std::optional<QString>& presetID) {
    static const QHash<QString, QColor> tints{{"claude", QColor(0xD9, 0x77, 0x57)},
                                              {"codex", QColor(0x10, 0xA3, 0x7F)},
                                              {"opencode", QColor(0x6E, 0x56, 0xCF)},
                                              {"gemini", QColor(0x42, 0x85, 0xF4)},
                                              {"shell", QColor(0x8E, 0x8E, 0x93)}};
    return presetID ? tints.value(*presetID, QColor(0x8E, 0x8E, 0x93)) : QColor(0x8E, 0x8E, 0x93);
}

// The agent's glyph: a rounded square in the agent's tint with its initial.
QPixmap glyph(const std::optional<QString>& presetID, const QString& label, qreal ratio) {
    QPixmap pixmap(QSize(kGlyphSize, kGlyphSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(presetTint(presetID));
    painter.drawRoundedRect(QRectF(0, 0, kGlyphSize, kGlyphSize), 5, 5);
    painter.setPen(Qt::white);
    painter.setFont(SidebarStyle::sectionFont());
    const QString initial =
        presetID == QStringLiteral("shell") ? QStringLiteral(">_") : label.left(1).toUpper();
    painter.drawText(QRectF(0, 0, kGlyphSize, kGlyphSize), Qt::AlignCenter, initial);
    return pixmap;
}

QColor statusColour(const QPalette& palette, SessionStatus status, bool done) {
    if (done)
        return SidebarStyle::green(palette);
    switch (status) {
        case SessionStatus::Working:
            return palette.color(QPalette::Highlight);
        case SessionStatus::Blocked:
            return SidebarStyle::orange(palette);
        case SessionStatus::Starting:
        case SessionStatus::Idle:
        case SessionStatus::Exited:
            break;
    }
    return SidebarStyle::secondary(palette);
}

}  // namespace

SessionRow::SessionRow(SidebarRowActions actions, QWidget* parent)
    : SidebarRowWidget(parent),
      m_actions(std::move(actions)),
      m_glyph(new QLabel(this)),
      m_name(new ElidedLabel(Qt::ElideRight, this)),
      m_subtitle(new ElidedLabel(Qt::ElideRight, this)),
      m_branchLine(new QWidget(this)),
      m_branch(new ElidedLabel(Qt::ElideMiddle, m_branchLine)),
      m_ahead(new QLabel(m_branchLine)),
      m_dirty(new QLabel(QStringLiteral("●"), m_branchLine)),
      m_review(new QLabel(m_branchLine)),
      m_finish(new QToolButton(this)),
      m_statusDot(new QLabel(QStringLiteral("●"), this)),
      m_elapsed(new QLabel(this)) {
    setMinimumHeight(36);
    m_glyph->setFixedSize(kGlyphSize, kGlyphSize);
    m_subtitle->setFont(SidebarStyle::metadataFont());
    for (QLabel* label : {static_cast<QLabel*>(m_branch), m_ahead, m_dirty, m_elapsed})
        label->setFont(SidebarStyle::metadataFont());
    QFont dot = SidebarStyle::metadataFont();
    dot.setPixelSize(7);
    m_dirty->setFont(dot);
    m_dirty->setToolTip(SidebarRowTexts::dirtyTooltip());
    m_review->setPixmap(SidebarStyle::glyph("arrow.up.right.square", palette()).pixmap(12, 12));
    m_review->setToolTip(SidebarRowTexts::reviewTooltip());
    m_statusDot->setFont(dot);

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
    m_finish->setIcon(SidebarStyle::glyph("checkmark.circle", palette()));
    m_finish->setToolTip(tr("Finish the task: merge, open a merge request, set aside or delete"));
    connect(m_finish, &QToolButton::clicked, this, [this] {
        if (m_row.task && m_actions.finish)
            m_actions.finish(FinishRequest{m_row.repo, *m_row.task});
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 6, 3);
    layout->setSpacing(8);
    layout->addWidget(m_glyph, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addSpacing(4);
    layout->addWidget(m_finish, 0, Qt::AlignVCenter);
    layout->addWidget(m_statusDot, 0, Qt::AlignVCenter);
    layout->addWidget(m_elapsed, 0, Qt::AlignVCenter);
}

void SessionRow::setRow(const SidebarTree::Row& row, quint64 now) {
    m_row = row;
    const SessionInfo& session = row.session;
    const QString hostName = row.host ? row.host->host().name : QString();
    const bool isLocal = row.host && row.host->host().isLocal();
    Q_UNUSED(isLocal);
    const QString subtitle =
        SidebarRowTexts::subtitle(session, row.preset, row.showsHost, hostName);
    m_statusTitle = SidebarRowTexts::statusTitle(session.status, session.exitCode, row.done);
    m_statusColour = statusColour(palette(), session.status, row.done);

    const auto presetID = SidebarRowTexts::presetID(session, row.preset);
    m_glyph->setPixmap(
        glyph(presetID, SidebarRowTexts::agentLabel(session, row.preset), devicePixelRatioF()));
    m_name->setFont(SidebarStyle::nameFont(row.done || session.status == SessionStatus::Blocked));
    m_name->setFullText(session.name);
    m_subtitle->setFullText(subtitle);

    m_branchLine->setVisible(session.gitBranch.has_value());
    if (session.gitBranch) {
        const bool inWorktree = session.worktree.has_value();
        m_branch->setFullText((inWorktree ? QStringLiteral("⎇ ") : QString()) + *session.gitBranch);
        m_branch->setToolTip(inWorktree
                                 ? tr("%1 (in a worktree of its own)").arg(*session.gitBranch)
                                 : *session.gitBranch);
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
    m_statusDot->setToolTip(m_statusTitle);
    m_elapsed->setText(session.statusSince ? SidebarRowTexts::elapsed(*session.statusSince, now)
                                           : QString());
    m_elapsed->setToolTip(m_statusTitle);

    setToolTip(SidebarRowTexts::sessionTooltip(session, m_statusTitle));
    setAccessibleName(SidebarRowTexts::accessibleLabel(session, subtitle, m_statusTitle, hostName));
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

void SessionRow::selectionChanged() {
    recolour();
}

void SessionRow::recolour() {
    colourLabel(m_name, textColour(false));
    for (QLabel* label :
         {static_cast<QLabel*>(m_subtitle), static_cast<QLabel*>(m_branch), m_ahead, m_elapsed})
        colourLabel(label, textColour(true));
    colourLabel(m_dirty, SidebarStyle::orange(palette()));
    colourLabel(m_statusDot, isSelected() ? textColour(false) : m_statusColour);
}
