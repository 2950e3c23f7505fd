/*
 * Assembles one session's detail screen: a left column of header, divider, banners and a vertical
 * splitter holding the agent's terminal above the companion panel, and a resizable side panel on
 * the right showing either the changes view or the summary. refresh() is the hub: host, model,
 * task and companion signals re-read the session from the host's list, rebuild the header state,
 * hand the record to the banners, replace the terminal pane when the process id changes, create or
 * swap the side panel, and publish actions. Errors from the terminal, the companion panel and
 * companion actions all go to SessionBanners, which owns them. Where the keyboard goes on show,
 * after a restart and as a panel opens or closes is steered by m_keysOnShow and m_panelFlags.
 */
#include "Views/Sessions/SessionDetailView.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "Model/Hosts/HostConnection.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Views/Assessments/SummaryView.hpp"
#include "Views/Companion/CompanionController.hpp"
#include "Views/Companion/CompanionPanel.hpp"
#include "Views/Companion/CompanionTerminal.hpp"
#include "Views/Components/FocusedSessionActions.hpp"
#include "Views/Diff/ChangesView.hpp"
#include "Views/Sessions/SessionBanners.hpp"
#include "Views/Sessions/SessionHeader.hpp"
#include "Views/Sessions/SidePanelResizer.hpp"
#include "Views/Terminal/TerminalAttachment.hpp"
#include "Views/Terminal/TerminalPane.hpp"

namespace {

// Minimum width of the left column, so the side panel cannot squeeze the header and terminals
// below it.
constexpr int kSessionAreaMinimum = 240;
// Minimum height of the agent's terminal in the splitter; with collapsing turned off the user
// cannot drag it smaller.
constexpr int kAgentTerminalMinimum = 120;

// A plain horizontal line in the palette's Mid colour, used between the header and the banners.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

}  // namespace

SessionDetailView::SessionDetailView(AppModel& model, HostConnection& host,
                                     const SessionInfo& session, NewSession onNewSession,
                                     std::function<void()> onDoctor, FocusedSessionActions* focused,
                                     QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_host(&host),
      m_session(session),
      m_onNewSession(std::move(onNewSession)),
      m_onDoctor(std::move(onDoctor)),
      m_focused(focused) {
    // The layout must exist before the signals are connected and refresh() runs, since refresh()
    // writes to the header, banners, splitter and panel.
    setAccessibleName(tr("Session Detail"));
    buildLayout();
    for (auto signal : {&HostConnection::sessionsChanged, &HostConnection::stateChanged,
                        &HostConnection::hostChanged})
        connect(&host, signal, this, &SessionDetailView::refresh);
    for (auto signal : {&AppModel::showsChangesChanged, &AppModel::showsSummaryChanged,
                        &AppModel::shownCompanionsChanged})
        connect(&m_model, signal, this, &SessionDetailView::refresh);
    connect(&m_model.tasks(), &TaskStore::sessionReposChanged, this, &SessionDetailView::refresh);
    refresh();
}

// Publishes an empty value under this view as it goes, so the focused-session actions do not keep
// entries for it.
SessionDetailView::~SessionDetailView() {
    if (m_focused)
        m_focused->publish(this, std::nullopt);
}

// For host "h1" and session "s7" the identity is "h1/s7".
QString SessionDetailView::identity(const QString& hostID, const QString& sessionID) {
    return hostID + QLatin1Char('/') + sessionID;
}

void SessionDetailView::buildLayout() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* area = new QWidget(this);
    area->setMinimumWidth(kSessionAreaMinimum);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new SessionHeader(m_model, headerHandlers(), area);
    column->addWidget(m_header);
    column->addWidget(divider(area));
    m_banners = new QVBoxLayout;
    m_banners->setSpacing(0);
    column->addLayout(m_banners);
    // Starts with the constructor's record; each refresh() then hands it the record re-read from
    // the host.
    m_sessionBanners = new SessionBanners(m_model, m_host, m_session, area);
    m_banners->addWidget(m_sessionBanners);
    for (auto signal : {&SessionBanners::actionErrorChanged, &SessionBanners::transferErrorChanged})
        connect(m_sessionBanners, signal, this, &SessionDetailView::errorsChanged);

    // A plain copy of the pointer for the lambda: companion actions run through the banners'
    // perform(), so their failures show in the action banner.
    SessionBanners* banners = m_sessionBanners;
    m_companion = new CompanionController(
        m_model, m_host, m_session,
        [banners](CompanionController::Action action) { banners->perform(std::move(action)); },
        this);
    connect(m_companion, &CompanionController::companionChanged, this, &SessionDetailView::refresh);
    connect(m_companion, &CompanionController::agentFocusRequested, this, [this] {
        if (m_pane)
            m_pane->requestFocus();
    });
    // The agent's pane is inserted above the companion panel later, by updatePane().
    m_terminals = new QSplitter(Qt::Vertical, area);
    m_terminals->setChildrenCollapsible(false);
    m_terminals->setAccessibleName(tr("Terminals"));
    // Created without a parent; adding it to the splitter gives it one.
    m_companionPanel = new CompanionPanel(m_model, *m_host, *m_companion);
    connect(m_companionPanel, &CompanionPanel::errorOccurred, this,
            [this](const QString& message) { setTransferError(message); });
    m_terminals->addWidget(m_companionPanel);
    column->addWidget(m_terminals, 1);
    row->addWidget(area, 1);

    // The resizer reads and writes the width through these callbacks; its range starts at the
    // changes panel's bounds and updatePanel() sets it for whichever panel is shown.
    m_resizer = new SidePanelResizer([this] { return panelWidth(); },
                                     [this](double width) { setPanelWidth(width); },
                                     kChangesPanel.lower, kChangesPanel.upper, this);
    row->addWidget(m_resizer);
    m_panel = new QWidget(this);
    m_panel->setAccessibleName(tr("Side Panel"));
    m_panel->setAutoFillBackground(true);
    m_panel->setBackgroundRole(QPalette::AlternateBase);
    m_panelLayout = new QVBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_panel);
}

const std::optional<QString>& SessionDetailView::actionError() const {
    return m_sessionBanners->actionError();
}

const std::optional<QString>& SessionDetailView::transferError() const {
    return m_sessionBanners->transferError();
}

void SessionDetailView::setActionError(const std::optional<QString>& message) {
    m_sessionBanners->setActionError(message);
}

void SessionDetailView::setTransferError(const std::optional<QString>& message) {
    m_sessionBanners->setTransferError(message);
}

bool SessionDetailView::connected() const {
    return m_host && m_host->state() == HostConnection::State::Connected;
}

bool SessionDetailView::isLocal() const {
    return m_host && m_host->host().isLocal();
}

void SessionDetailView::refresh() {
    if (!m_host)
        return;
    // No break: the last entry with a matching id wins, and a session absent from the list keeps
    // its previous record.
    for (const SessionInfo& listed : m_host->sessions())
        if (listed.id == m_session.id)
            m_session = listed;
    SessionHeader::State state;
    state.session = m_session;
    state.hostID = m_host->host().id;
    state.hostName = m_host->host().name;
    state.connected = connected();
    state.local = isLocal();
    state.preset = m_model.agentPresets().resolve(m_session);
    state.showsChanges = m_model.showsChanges();
    state.showsSummary = m_model.showsSummary();
    state.showsCompanion = showsCompanion();
    // New Task is offered only when the task store finds a repository for this session on this
    // host.
    state.offersNewTask = m_model.tasks().repo(m_session, *m_host).has_value();
    m_header->setState(state);
    m_sessionBanners->setSession(m_session);
    updatePane();
    updatePanel();
    publishActions();
    // A hidden view does not retitle the window; showEvent() sets the title when it appears.
    if (isVisible())
        window()->setWindowTitle(m_session.name);
}

void SessionDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    window()->setWindowTitle(m_session.name);
    layoutPanel();
    // std::exchange returns the old flag, so focus goes to the side panel only on the first show
    // and only when the keys were meant for it.
    if (std::exchange(m_shownOnce, true) || m_keysOnShow != KeysPlace::sidePanel)
        return;
    if (auto* changes = qobject_cast<ChangesView*>(m_panelContent.data()))
        changes->takeFocus();
    else if (auto* summaryView = qobject_cast<SummaryView*>(m_panelContent.data()))
        summaryView->takeFocus();
}

void SessionDetailView::updatePane() {
    // A new process (after a restart) gets a fresh pane that attaches again.
    if (m_pane && m_panePid == m_session.pid)
        return;
    // On the first call the pane is null and delete does nothing; a deleted pane also leaves the
    // splitter.
    delete m_pane;
    // The view's first pane takes the keys when they are meant for it; the pane of a restarted
    // process takes them as the old one goes, unless the sidebar is being browsed.
    const bool takesKeys =
        m_panePid ? m_keysOnShow.has_value() : m_keysOnShow == KeysPlace::agentTerminal;
    // On the first pane, m_panePid is still unset, so it takes keys only if they were meant for
    // the agent's terminal; after a restart any pending place lets it take them. Either way the
    // companion asking for focus wins.
    m_pane = new TerminalPane(*m_host, m_session.id, takesKeys && !m_companion->focusCompanion());
    m_pane->setMinimumHeight(kAgentTerminalMinimum);
    m_pane->followSettings(m_model.settings(), &m_model.keyboard());
    connect(m_pane, &TerminalPane::errorOccurred, this,
            [this](const QString& message) { setTransferError(message); });
    // Recording the process id keeps this pane through later refreshes until a restart brings a
    // different id.
    m_panePid = m_session.pid;
    // Index 0 keeps the agent's terminal above the companion panel, and stretch factor 1 gives it
    // the spare height.
    m_terminals->insertWidget(0, m_pane);
    m_terminals->setStretchFactor(0, 1);
}

// Checks the companion panel first, then the side panel, then the agent's pane; focus in none of
// them, or no focus, gives no place.
std::optional<SessionDetailView::KeysPlace> SessionDetailView::keysPlace() const {
    const QWidget* focus = window()->focusWidget();
    const auto within = [focus](const QWidget* area) {
        return area && focus && (focus == area || area->isAncestorOf(focus));
    };
    if (within(m_companionPanel))
        return KeysPlace::companion;
    if (within(m_panel))
        return KeysPlace::sidePanel;
    if (within(m_pane))
        return KeysPlace::agentTerminal;
    return std::nullopt;
}

void SessionDetailView::setKeysOnShow(std::optional<KeysPlace> place) {
    // What the view does not show cannot take them.
    if ((place == KeysPlace::companion && !showsCompanion()) ||
        (place == KeysPlace::sidePanel && !m_panelContent))
        place = KeysPlace::agentTerminal;
    m_keysOnShow = place;
    // Tells each terminal attachment whether to grab the keys when it attaches; at most one of the
    // two is told yes.
    if (m_pane)
        m_pane->attachment()->setFocusOnAttach(place == KeysPlace::agentTerminal);
    CompanionTerminal* companion = m_companionPanel->terminal();
    if (companion && companion->pane())
        companion->pane()->attachment()->setFocusOnAttach(place == KeysPlace::companion);
}

// The summary panel shows for any session, the changes panel only for one on a git branch.
bool SessionDetailView::showsPanel() const {
    return m_model.showsSummary() || (m_model.showsChanges() && m_session.gitBranch.has_value());
}

// When both summary and changes are switched on, the summary's bounds win, matching the panel
// updatePanel() builds.
const SessionDetailView::PanelBounds& SessionDetailView::shownBounds() const {
    return m_model.showsSummary() ? kSummaryPanel : kChangesPanel;
}

// With bounds of 200 to 600, a stored 50 becomes 200 and a stored 900 becomes 600.
double SessionDetailView::clamped(double stored, const PanelBounds& bounds) {
    return std::min(std::max(stored, bounds.lower), bounds.upper);
}

// Each panel kind has its own key, so the summary and changes panels remember separate widths;
// with nothing stored the bounds' fallback is used.
double SessionDetailView::panelWidth() const {
    const PanelBounds& bounds = shownBounds();
    const QString key = QLatin1String(bounds.key);
    return clamped(m_model.defaults().realValue(key).value_or(bounds.fallback), bounds);
}

void SessionDetailView::setPanelWidth(double width) {
    // Stored as given; panelWidth() clamps it on every read.
    m_model.defaults().setReal(QLatin1String(shownBounds().key), width);
    layoutPanel();
}

double SessionDetailView::shownPanelWidth(double rowWidth, double panelWidth,
                                          const PanelBounds& bounds) {
    // The panel shrinks to leave the reserve for the session area, never below its lower bound and
    // never wider than the stored width: with lower 200 and stored 400, a row leaving 300 after
    // the reserve gives 300, one leaving 150 gives 200.
    return std::min(std::max(rowWidth - kSessionAreaReserve, bounds.lower), panelWidth);
}

void SessionDetailView::updatePanel() {
    const bool shows = showsPanel();
    const bool summary = m_model.showsSummary();
    // A panel the user opens takes the keyboard; one they close gives it back to the agent's
    // terminal when it had it. A panel that comes with the view, or once the session turns out to
    // be in a repository, leaves the keyboard where it is.
    const std::pair<bool, bool> flags{m_model.showsChanges(), summary};
    // On the first call there are no previous flags, so a panel that comes with the view does not
    // count as opened; later it counts when the flags change and at least one is on.
    const bool opened = m_panelFlags && *m_panelFlags != flags && (flags.first || flags.second);
    m_panelFlags = flags;
    // Focus is checked before any panel content is deleted, because deletion moves focus
    // elsewhere.
    const QWidget* focus = window()->focusWidget();
    const bool panelHadFocus =
        m_panelContent && focus && (focus == m_panelContent || m_panelContent->isAncestorOf(focus));
    // Content goes when no panel is shown or the kind switches between summary and changes; the
    // guarded pointer then reads null and the next block builds the new kind.
    if (!shows || (m_panelContent && m_panelIsSummary != summary)) {
        delete m_panelContent;
    }
    if (shows && !m_panelContent) {
        if (summary) {
            m_panelContent = new SummaryView(m_model, *m_host, m_session);
        } else {
            ChangesView::Services services;
            services.grammars = &m_model.patchGrammars();
            auto* changes = new ChangesView(m_host, m_session, services);
            connect(changes, &ChangesView::openWindowRequested, &m_model,
                    &AppModel::openChangesWindow);
            m_panelContent = changes;
        }
        m_panelIsSummary = summary;
        m_panelLayout->addWidget(m_panelContent);
    } else if (auto* changes = qobject_cast<ChangesView*>(m_panelContent.data())) {
        changes->setSession(m_session);
    } else if (auto* summaryView = qobject_cast<SummaryView*>(m_panelContent.data())) {
        summaryView->setSession(m_session);
    }
    // The resizer's range follows whichever panel kind is now shown.
    m_resizer->setRange(shownBounds().lower, shownBounds().upper);
    m_resizer->setVisible(shows);
    m_panel->setVisible(shows);
    layoutPanel();
    // Focus moves into the panel only when the user just opened it and the view is on screen.
    if (opened && shows && m_panelContent && isVisible()) {
        m_panelContent->show();
        if (auto* changes = qobject_cast<ChangesView*>(m_panelContent.data()))
            changes->takeFocus();
        else if (auto* summaryView = qobject_cast<SummaryView*>(m_panelContent.data()))
            summaryView->takeFocus();
    } else if (panelHadFocus && !m_panelContent && m_pane) {
        // The panel that held the keyboard was closed, so the keys go back to the agent's
        // terminal.
        m_pane->requestFocus();
    }
}

void SessionDetailView::layoutPanel() {
    if (!showsPanel())
        return;
    const double width = shownPanelWidth(this->width(), panelWidth(), shownBounds());
    // The double width is truncated to whole pixels for the fixed width.
    m_panel->setFixedWidth(static_cast<int>(width));
}

// A resize re-lays the panel so it yields width as the row narrows.
void SessionDetailView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanel();
}
