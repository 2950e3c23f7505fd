/*
 * Builds the sidebar's usage block. A header row holds the expand button and info button above a
 * container, `m_agents`, whose contents `rebuild` deletes and recreates from the store each time.
 * A click on the expand button only flips the stored setting. The setting's change signal is what
 * turns the chevron and rebuilds, so a change made anywhere else is followed the same way. Store
 * signals and palette changes also rebuild, because colours are baked into each label and icon
 * when it is made. The details popover is made on demand and held by a `QPointer`, which becomes
 * null once it is destroyed.
 */
#include "Views/Usage/UsageSummary.hpp"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Model/Usage/UsageFormat.hpp"
#include "Model/Usage/UsageStore.hpp"
#include "Views/Components/AgentGlyph.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/FocusRingButton.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Usage/UsageDetails.hpp"
#include "Views/Usage/UsageExpandButton.hpp"
#include "Views/Usage/UsageLook.hpp"
#include "Views/Usage/UsageMeter.hpp"
#include "Views/Usage/UsageRow.hpp"

namespace {

// Both the compact line and its spoken text cover only the first two windows.
constexpr int kMetersShown = 2;

QHBoxLayout* row(QWidget* owner, int spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The pixmap is sized in device pixels and drawn in logical units. At ratio 2, a 16 px glyph
// becomes a 32 by 32 pixmap and stays sharp.
QPixmap glyphPixmap(const QString& presetID, int size, const QWidget& on) {
    const qreal ratio = on.devicePixelRatioF();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // Filled transparent first, because a new pixmap's contents are undefined.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    AgentGlyph::paint(painter, QRectF(0, 0, size, size), presetID, Theme::isDark(on.palette()));
    return pixmap;
}

}  // namespace

// Delegates to the main constructor with the model's store and settings.
UsageSummary::UsageSummary(AppModel& model, QWidget* parent)
    : UsageSummary(model.usage(), model.settings(), parent) {}

UsageSummary::UsageSummary(UsageStore& store, AppSettings& settings, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_settings(settings),
      m_expand(new UsageExpandButton(this)),
      m_info(new FocusRingButton(this)),
      m_agents(new QWidget(this)),
      m_agentsLayout(new QVBoxLayout(m_agents)) {
    setAccessibleName(tr("Usage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(m_expand, 1);
    m_info->setAutoRaise(true);
    m_info->setToolTip(tr("Usage Details"));
    m_info->setAccessibleName(tr("Usage Details"));
    m_info->setIconSize(QSize(14, 14));
    header->addWidget(m_info);
    column->addLayout(header);
    m_agentsLayout->setContentsMargins(0, 0, 0, 0);
    m_agentsLayout->setSpacing(8);
    column->addWidget(m_agents);

    // Takes the saved state without animation, so the chevron does not turn on startup.
    m_expand->setExpanded(m_settings.sidebarUsageExpanded(), false);
    // Only writes the setting. The change handler below then animates the chevron and rebuilds.
    connect(m_expand, &QAbstractButton::clicked, this,
            [this] { m_settings.setSidebarUsageExpanded(!m_settings.sidebarUsageExpanded()); });
    connect(&m_settings, &AppSettings::sidebarUsageExpandedChanged, this, [this] {
        m_expand->setExpanded(m_settings.sidebarUsageExpanded(), true);
        rebuild();
    });
    connect(m_info, &QToolButton::clicked, this, [this] { setShowsDetails(!showsDetails()); });
    // Any of these four store changes rebuilds the whole block.
    for (auto signal : {&UsageStore::claudeChanged, &UsageStore::codexChanged,
                        &UsageStore::hasClaudeLoginChanged, &UsageStore::claudeEnabledChanged})
        connect(&m_store, signal, this, &UsageSummary::rebuild);
    rebuild();
}

UsageDetails* UsageSummary::details() const {
    return m_details;
}

bool UsageSummary::showsDetails() const {
    // A popover that was closed but still exists counts as not shown.
    return m_details && m_details->isVisible();
}

void UsageSummary::setShowsDetails(bool shows) {
    // Repeated requests for the current state do nothing. So `close` below is reached only when
    // `m_details` is non-null and visible.
    if (shows == showsDetails())
        return;
    if (!shows) {
        m_details->close();
        return;
    }
    // Each opening makes a new popover parented to this widget and placed at the info button.
    m_details = new UsageDetails(m_store, this);
    m_details->popUp(m_info);
}

QString UsageSummary::accessibilityText(const QString& name,
                                        const std::optional<AgentUsage>& usage) {
    QString text = name + QStringLiteral(": ");
    // Windows take priority. The problem is spoken only when there are no windows, and "loading"
    // only when there is neither.
    if (usage && !usage->windows.isEmpty()) {
        QStringList windows;
        // `mid` copes with fewer than two windows; one window yields one phrase.
        for (const UsageWindow& window : usage->windows.mid(0, kMetersShown))
            windows << tr("%1 %2 percent used")
                           .arg(window.displayLabel(), UsageFormat::percent(window.percent));
        return text + windows.join(QStringLiteral(", "));
    }
    if (usage && usage->problem)
        return text + *usage->problem;
    return text + tr("loading");
}

void UsageSummary::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Labels and icons hold the old colours in their own palettes, so the block is rebuilt to pick
    // up the new appearance.
    if (event->type() == QEvent::PaletteChange)
        rebuild();
}

void UsageSummary::rebuild() {
    m_info->setIcon(Symbols::icon(QStringLiteral("info.circle"), UsageLook::secondary(palette())));
    // Shown when Codex usage exists or a Claude login is stored.
    const bool shown = m_store.codex() || m_store.hasClaudeLogin();
    setVisible(shown);

    // Keep the keyboard focus on the control of the same name across the rebuild.
    QWidget* focused = QApplication::focusWidget();
    // The name is recorded only when focus is inside the agent blocks. Focus elsewhere is left
    // untouched.
    const QString focusedName =
        focused && m_agents->isAncestorOf(focused) ? focused->accessibleName() : QString();
    // Old widgets are hidden at once and deleted when control returns to the event loop. Their
    // layout items are deleted now.
    while (QLayoutItem* item = m_agentsLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // A hidden block keeps no agent widgets.
    if (!shown)
        return;
    const bool expanded = m_settings.sidebarUsageExpanded();
    QList<QWidget*> blocks;
    // Claude's block comes first when both are shown.
    if (m_store.hasClaudeLogin())
        blocks << agent(QStringLiteral("claude"), QStringLiteral("Claude"), m_store.shownClaude(),
                        m_store.claudeOff(), expanded);
    if (m_store.codex())
        blocks << agent(QStringLiteral("codex"), QStringLiteral("Codex"), m_store.codex(), false,
                        expanded);
    // Widgets made now would come last in the window's tab chain: put them after the info button.
    QWidget* previous = m_info;
    // Each block's focusable widgets, the block first and then its descendants in `findChildren`
    // order, are chained one after another behind the info button.
    for (QWidget* block : blocks) {
        m_agentsLayout->addWidget(block);
        block->show();  // at once, not on the layout's next pass
        for (QWidget* candidate : QWidgetList{block} + block->findChildren<QWidget*>())
            if (candidate->focusPolicy() & Qt::TabFocus) {
                QWidget::setTabOrder(previous, candidate);
                previous = candidate;
            }
    }
    // Focus moves to the first visible focusable new widget with the same accessible name. For
    // example, the "Show Claude usage…" button keeps focus across a store update.
    if (!focusedName.isEmpty())
        for (QWidget* candidate : m_agents->findChildren<QWidget*>())
            if (candidate->isVisibleTo(m_agents) && candidate->focusPolicy() != Qt::NoFocus &&
                candidate->accessibleName() == focusedName) {
                candidate->setFocus();
                break;
            }
}

QWidget* UsageSummary::agent(const QString& presetID, const QString& name,
                             const std::optional<AgentUsage>& usage, bool off, bool expanded) {
    // The off state wins over the expanded or compact choice.
    if (off)
        return showUsageButton(presetID, name);
    return expanded ? detailedBlock(presetID, name, usage) : compactRow(presetID, name, usage);
}

QWidget* UsageSummary::showUsageButton(const QString& presetID, const QString& name) {
    const QString text = tr("Show %1 usage…").arg(name);
    auto* button = new FocusRingButton(m_agents);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setIconSize(QSize(16, 16));
    button->setFont(Theme::metadataFont());
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The colours of the appearance shown now, again at each switch while the button is up.
    Tint::text(button, [](const QPalette& palette) { return UsageLook::secondary(palette); });
    Tint::follow(
        button, [button, presetID] { button->setIcon(QIcon(glyphPixmap(presetID, 16, *button))); });
    // It always opens, so repeated presses leave the popover shown.
    connect(button, &QToolButton::clicked, this, [this] { setShowsDetails(true); });
    // Wrapped in a row with a stretch, so the button keeps its natural width at the left.
    auto* line = new QWidget(m_agents);
    auto* layout = row(line, 0);
    layout->addWidget(button);
    layout->addStretch(1);
    return line;
}

QWidget* UsageSummary::detailedBlock(const QString& presetID, const QString& name,
                                     const std::optional<AgentUsage>& usage) {
    auto* block = new QWidget(m_agents);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QWidget(block);
    auto* headerRow = row(header, 8);
    headerRow->addWidget(new AgentGlyph(presetID, 18, header));
    headerRow->addWidget(UsageLook::label(name, Theme::systemFont(12, QFont::DemiBold),
                                          UsageLook::primary(palette()), header));
    headerRow->addStretch(1);
    column->addWidget(header);
    QString spoken = name;
    // The problem sits above any rows and is added to the block's spoken name.
    if (usage && usage->problem) {
        // At most two lines, the second ending in "…" when the sentence goes on.
        auto* problem = new ElidedLabel(Qt::ElideRight, block);
        problem->setFullText(*usage->problem);
        problem->setMaximumLines(2);
        problem->setFont(Theme::metadataFont());
        problem->setOwnToolTip(*usage->problem);
        UsageLook::setTextColor(problem, Theme::orangeText(palette()));
        column->addWidget(problem);
        spoken += QStringLiteral(", ") + *usage->problem;
    }
    // The detailed form lists every window, unlike the compact line's two.
    if (usage && !usage->windows.isEmpty()) {
        for (const UsageWindow& window : usage->windows)
            column->addWidget(new UsageRow(window, block));
    } else if (!usage || !usage->problem) {
        column->addWidget(UsageLook::label(tr("Loading…"), Theme::metadataFont(),
                                           UsageLook::secondary(palette()), block));
        spoken += QStringLiteral(", ") + tr("loading");
    }
    // For example "Codex, loading", or the name and problem. Each row carries its own accessible
    // name.
    block->setAccessibleName(spoken);
    return block;
}

QWidget* UsageSummary::compactRow(const QString& presetID, const QString& name,
                                  const std::optional<AgentUsage>& usage) {
    auto* line = new QWidget(m_agents);
    auto* layout = row(line, 8);
    layout->addWidget(new AgentGlyph(presetID, 16, line));
    // With windows: up to two meters, plus a warning triangle whose tooltip is the problem, when
    // there is one.
    if (usage && !usage->windows.isEmpty()) {
        for (const UsageWindow& window : usage->windows.mid(0, kMetersShown))
            layout->addWidget(new UsageMeter(UsageMeter::shortLabel(window), window, line));
        if (usage->problem) {
            auto* warning = new QLabel(line);
            warning->setObjectName(QStringLiteral("warning"));
            warning->setPixmap(Symbols::pixmap(QStringLiteral("exclamationmark.triangle"),
                                               UsageLook::orange(palette()), 10,
                                               devicePixelRatioF()));
            warning->setToolTip(*usage->problem);
            layout->addWidget(warning);
        }
        // The stretch keeps the meters packed at the left.
        layout->addStretch(1);
    } else {
        // Without windows, a single elided line shows the problem or "Loading…" and takes the
        // remaining width.
        auto* text = new ElidedLabel(Qt::ElideRight, line);
        text->setFullText(usage && usage->problem ? *usage->problem : tr("Loading…"));
        text->setFont(Theme::metadataFont());
        UsageLook::setTextColor(text, UsageLook::secondary(palette()));
        layout->addWidget(text, 1);
    }
    // The spoken name follows the same priority as `accessibilityText`.
    line->setAccessibleName(accessibilityText(name, usage));
    return line;
}
