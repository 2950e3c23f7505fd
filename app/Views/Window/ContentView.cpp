#include "Views/Window/ContentView.hpp"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "Model/Hosts/HostConnection.hpp"
#include "Views/Components/SymbolImage.hpp"
#include "Views/Projects/ProjectSheet.hpp"
#include "Views/ServerSetup/DoctorView.hpp"
#include "Views/Sessions/SessionDetailView.hpp"
#include "Views/Sidebar/SidebarSheets.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"
#include "Views/Sidebar/SidebarView.hpp"
#include "Views/Tasks/FinishTaskSheet.hpp"
#include "Views/Terminal/TerminalPane.hpp"
#include "Views/Window/NoticeBanners.hpp"
#include "Views/Window/WelcomeView.hpp"

namespace {

constexpr int kSidebarMinimum = 220;
constexpr int kSidebarIdeal = 252;
constexpr int kSidebarMaximum = 320;

// The project and finish-task sheets, made for the sidebar that presents them.
class WindowSheets final : public SidebarSheets {
  public:
    explicit WindowSheets(AppModel& model) : m_model(model) {}

    QDialog* projectSheet(const ProjectSheetMode& mode, QWidget* parent) override {
        return new ProjectSheet(m_model, mode, parent);
    }
    QDialog* finishTaskSheet(const FinishRequest& request, QWidget* parent) override {
        return new FinishTaskSheet(m_model, request, parent);
    }

  private:
    AppModel& m_model;
};

// Whether the window's keyboard focus is in `area`.
bool hasKeys(const QWidget* area) {
    const QWidget* focus = area->window()->focusWidget();
    return focus && (focus == area || area->isAncestorOf(focus));
}

}  // namespace

ContentView::ContentView(AppModel& model, FocusedSessionActions* focused, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_focused(focused),
      m_sheets(std::make_unique<WindowSheets>(model)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_notices = new NoticeBanners(model.windowNotices(), this);
    layout->addWidget(m_notices);
    auto* split = new QSplitter(this);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    const auto newSession = [this](const NewSessionRequest& request) {
        m_model.setNewSessionRequest(request);
    };
    m_sidebar = new SidebarView(
        model, [this](HostConnection* host) { showDoctor(host); }, newSession, split);
    m_sidebar->setSheets(m_sheets.get());
    connect(m_sidebar, &SidebarView::sessionOpened, this, &ContentView::focusSessionTerminal);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !m_sessionDetail || !m_sessionDetail->isAncestorOf(now))
            return;
        m_lastInDetail = now;
        if (const auto place = m_sessionDetail->keysPlace())
            m_keysPlaces.insert(m_detailIdentity, *place);
    });
    m_sidebar->setMinimumWidth(kSidebarMinimum);
    m_sidebar->setMaximumWidth(kSidebarMaximum);

    m_stack = new QStackedWidget(split);
    m_stack->setAccessibleName(tr("Detail"));
    m_hint = makeHint();
    m_welcome = new WelcomeView([this] { m_model.setNewSessionRequest(freshRequest()); },
                                [this] { m_model.setServerWizard(ServerWizardMode::add()); });
    m_stack->addWidget(m_hint);
    m_stack->addWidget(m_welcome);
    split->addWidget(m_sidebar);
    split->addWidget(m_stack);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({kSidebarIdeal, 900});

    m_newSessionAction =
        new QAction(SidebarStyle::symbol(QStringLiteral("plus")), tr("New Session"), this);
    m_newSessionAction->setToolTip(
        m_model.settings().help(tr("New Session"), ShortcutCommand::newSession));
    connect(&m_model.settings(), &AppSettings::shortcutsChanged, m_newSessionAction, [this] {
        m_newSessionAction->setToolTip(
            m_model.settings().help(tr("New Session"), ShortcutCommand::newSession));
    });
    connect(m_newSessionAction, &QAction::triggered, this,
            [this] { m_model.setNewSessionRequest(freshRequest()); });

    connect(&m_model, &AppModel::selectionChanged, this, &ContentView::scheduleUpdate);
    connect(&m_model, &AppModel::hostsChanged, this, [this] {
        watchHosts();
        scheduleUpdate();
    });
    connect(&m_model, &AppModel::newSessionRequestChanged, this, &ContentView::presentNewSession);
    connect(&m_model, &AppModel::serverWizardChanged, this, &ContentView::presentServerWizard);
    connect(&m_model, &AppModel::worktreeRemovalChanged, this,
            &ContentView::presentWorktreeQuestion);
    watchHosts();
    updateDetail();
}

ContentView::~ContentView() = default;

NewSessionRequest ContentView::freshRequest() {
    return NewSessionRequest{};
}

QWidget* ContentView::makeHint() {
    auto* hint = new QWidget;
    hint->setAccessibleName(tr("Select a session"));
    auto* column = new QVBoxLayout(hint);
    column->setSpacing(10);
    column->addStretch(1);
    auto* symbol =
        new SymbolImage(QStringLiteral("sidebar.left"), QPalette::PlaceholderText, 40, hint);
    auto* title = new QLabel(tr("Select a session"), hint);
    QFont font = title->font();
    font.setPixelSize(20);
    font.setBold(true);
    title->setFont(font);
    auto* description = new QLabel(tr("Pick a session in the sidebar, or start a new one."), hint);
    description->setForegroundRole(QPalette::PlaceholderText);
    auto* button = new QPushButton(tr("New Session…"), hint);
    button->setAccessibleName(button->text());
    connect(button, &QPushButton::clicked, this,
            [this] { m_model.setNewSessionRequest(freshRequest()); });
    for (QWidget* item : std::initializer_list<QWidget*>{symbol, title, description, button})
        column->addWidget(item, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return hint;
}

ContentView::Detail ContentView::detail() const {
    if (m_stack->currentWidget() == m_welcome)
        return Detail::Welcome;
    if (m_stack->currentWidget() == m_hint)
        return Detail::SelectHint;
    return Detail::Session;
}

void ContentView::watchHosts() {
    for (HostConnection* host : m_model.hosts())
        connect(host, &HostConnection::sessionsChanged, this, &ContentView::scheduleUpdate,
                Qt::UniqueConnection);
}

void ContentView::scheduleUpdate() {
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_updatePending = false;
        updateDetail();
    });
}

void ContentView::switchPane() {
    if (!m_sidebar->hasFocusWithin()) {
        m_sidebar->takeFocus();
        return;
    }
    // A selection made a moment ago may not be shown yet.
    if (m_updatePending)
        updateDetail();
    // Back where the keyboard was in the session's view (its companion shell, a control of its
    // panel), as long as that is still there to take it; otherwise its terminal.
    QWidget* last = m_lastInDetail;
    if (last && m_sessionDetail && m_sessionDetail->isAncestorOf(last) &&
        last->isVisibleTo(m_sessionDetail) && last->isEnabled() &&
        (last->focusPolicy() & Qt::TabFocus))
        last->setFocus(Qt::ShortcutFocusReason);
    else
        focusSessionTerminal();
}

void ContentView::focusSessionTerminal() {
    // Opened for its terminal: the session's keys are there from now on, also as it shows.
    if (const auto selection = m_model.selection())
        m_keysPlaces.insert(SessionDetailView::identity(selection->hostID, selection->sessionID),
                            SessionDetailView::KeysPlace::agentTerminal);
    // A selection made a moment ago may not be shown yet.
    if (m_updatePending)
        updateDetail();
    if (m_sessionDetail && m_sessionDetail->terminalPane())
        m_sessionDetail->terminalPane()->requestFocus();
}

void ContentView::updateDetail() {
    const auto selected = m_model.selectedSession();
    if (selected) {
        const QString identity =
            SessionDetailView::identity(selected->host->host().id, selected->session.id);
        if (!m_sessionDetail || m_detailIdentity != identity) {
            // Browsing the sidebar by keyboard shows sessions without typing into them. Asked
            // before the old view goes, which may pass its focus on.
            const bool browsing = m_sidebar->isBrowsing();
            // Another session: fresh view state. The old view lets go of its session first.
            delete m_sessionDetail;
            m_sessionDetail = new SessionDetailView(
                m_model, *selected->host, selected->session,
                [this](const NewSessionRequest& request) { m_model.setNewSessionRequest(request); },
                [this, host = QPointer<HostConnection>(selected->host)] { showDoctor(host); },
                m_focused);
            // Shown again, the session has the keys where they were in it.
            m_sessionDetail->setKeysOnShow(
                browsing ? std::nullopt
                         : std::optional(m_keysPlaces.value(
                               identity, SessionDetailView::KeysPlace::agentTerminal)));
            m_detailIdentity = identity;
            m_stack->addWidget(m_sessionDetail);
        }
        m_stack->setCurrentWidget(m_sessionDetail);
        return;
    }
    // The keys were in the session's view that goes: they go to what the window shows instead.
    const bool keysLeaving = m_sessionDetail && hasKeys(m_sessionDetail);
    // Asked before the view goes: a stack whose current page is deleted turns to the page beside
    // it, the welcome, which asked afterwards would seem to have been shown all along, and would
    // never take the keys.
    const bool welcomeWasShown = m_stack->currentWidget() == m_welcome;
    delete m_sessionDetail;
    m_detailIdentity.clear();
    bool anySessions = false;
    for (HostConnection* host : m_model.hosts())
        anySessions = anySessions || !host->sessions().isEmpty();
    const bool welcomeComing = !anySessions && !welcomeWasShown;
    m_stack->setCurrentWidget(anySessions ? m_hint : m_welcome);
    // The welcome's default button takes the keyboard as it appears, so Return presses it, unless
    // the user is in something else than a sidebar they are not browsing.
    const QWidget* focus = window()->focusWidget();
    if (welcomeComing && (!focus || (m_sidebar->isAncestorOf(focus) && !m_sidebar->isBrowsing())))
        m_welcome->newSessionButton()->setFocus(Qt::OtherFocusReason);
    else if (keysLeaving && anySessions)
        m_sidebar->takeFocus();
    window()->setWindowTitle(tr("Pivra"));
}
