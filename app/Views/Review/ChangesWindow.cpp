/*
 * Decides what a window for one session shows and keeps that choice current as hosts, sessions and
 * unsent comments change. `refreshContent` makes every choice between the browser, the gone
 * banner, the unreachable page, the connecting page and closing. It runs at the end of the
 * constructor, whenever the app's host list changes, and on every state, session or host signal of
 * the one connection `watchHosts` follows. The browser is built or reused in `showBrowser` and
 * torn down in `dropBrowser`, and its toolbar items go with it. Changes in the feedback store only
 * reword the gone banner.
 */
#include "Views/Review/ChangesWindow.hpp"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Views/Components/Banner.hpp"
#include "Views/Components/FirstWindowSize.hpp"
#include "Views/Components/FocusedSessionActions.hpp"
#include "Views/Diff/EmptyStateView.hpp"

ChangesWindow::ChangesWindow(AppModel& model, std::optional<SessionSelection> selection,
                             FocusedSessionActions* focused, ChangesBrowser::Services services,
                             QWidget* parent)
    : QMainWindow(parent),
      m_model(model),
      m_selection(std::move(selection)),
      m_focused(focused),
      m_services(services) {
    // Every close deletes the window, including the deferred close `refreshContent` schedules, and
    // the destructor then withdraws the published actions.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Changes"));
    setMinimumSize(kMinimumSize);
    resize(FirstWindowSize::onPrimaryScreen(kDefaultSize, kMinimumSize));

    m_toolbar = new QToolBar(tr("Toolbar"), this);
    m_toolbar->setObjectName(QStringLiteral("changesToolbar"));
    m_toolbar->setAccessibleName(tr("Toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    // With its toggle action hidden, the toolbar cannot be switched off from the main window's
    // context menu.
    m_toolbar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    m_stack = new QStackedWidget(this);
    m_unreachable = new EmptyStateView(m_stack);
    m_connecting = new QWidget(m_stack);
    auto* connecting = new QVBoxLayout(m_connecting);
    connecting->addStretch(1);
    auto* progress = new QProgressBar(m_connecting);
    // A range of 0 to 0 makes the bar a busy indicator with no value.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(160);
    progress->setAccessibleName(tr("Connecting…"));
    connecting->addWidget(progress, 0, Qt::AlignCenter);
    auto* label = new QLabel(tr("Connecting…"), m_connecting);
    label->setAlignment(Qt::AlignCenter);
    connecting->addWidget(label);
    connecting->addStretch(1);
    // The stack shows whichever page `refreshContent` picks at the end of the constructor.
    m_stack->addWidget(m_unreachable);
    m_stack->addWidget(m_connecting);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The banner's orange depends on whether the palette is dark, so `changeEvent` tints it again
    // when the palette changes.
    m_gone = new Banner(QStringLiteral("exclamationmark.triangle.fill"),
                        Theme::orange(Theme::isDark(palette())), QString(), central);
    m_gone->hide();
    column->addWidget(m_gone);
    column->addWidget(m_stack, 1);
    setCentralWidget(central);

    if (m_focused) {
        SessionActions actions;
        // The only action published is Close Window, and the destructor publishes none in its
        // place.
        actions.closeWindow = [this] { close(); };
        m_focused->publish(this, actions);
    }
    // Both signals carry the key of the session that changed. Only this window's key rewords the
    // banner, for example after its last comment is removed.
    for (auto signal : {&FeedbackStore::commentsChanged, &FeedbackStore::draftsChanged}) {
        connect(&m_model.feedback(), signal, this, [this](const QString& key) {
            if (key == sessionKey())
                updateGoneBanner();
        });
    }
    // A changed host list can replace or remove the connection the selection names, so the watch
    // is rewired before the content is chosen again.
    connect(&m_model, &AppModel::hostsChanged, this, [this] {
        watchHosts();
        refreshContent();
    });
    watchHosts();
    refreshContent();
}

ChangesWindow::~ChangesWindow() {
    if (m_focused)
        m_focused->publish(this, std::nullopt);
}

void ChangesWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The symbol name is kept and only its colour follows the new light or dark palette.
    if (event->type() == QEvent::PaletteChange)
        m_gone->setSymbol(m_gone->symbolName(), Theme::orange(Theme::isDark(palette())));
}

HostConnection* ChangesWindow::host() const {
    // Without a selection there is no host, and `refreshContent` takes that as a gone session and
    // closes the window.
    return m_selection ? m_model.host(m_selection->hostID) : nullptr;
}

void ChangesWindow::watchHosts() {
    HostConnection* current = host();
    // Connecting the same host again would add duplicate connections, and each signal would then
    // refresh the content more than once.
    if (current == m_watched)
        return;
    // Drops every connection from the old host to this window before the new host is watched.
    if (m_watched)
        m_watched->disconnect(this);
    m_watched = current;
    if (!current)
        return;
    for (auto signal : {&HostConnection::stateChanged, &HostConnection::sessionsChanged,
                        &HostConnection::hostChanged})
        connect(current, signal, this, &ChangesWindow::refreshContent);
}

void ChangesWindow::refreshContent() {
    // Once a close is scheduled, later signals must not build the content again.
    if (m_closing)
        return;
    HostConnection* connection = host();
    std::optional<SessionInfo> session;
    if (connection) {
        for (const SessionInfo& listed : connection->sessions()) {
            // `m_selection` is set here, because `host()` only returns a connection when there is
            // a selection.
            if (listed.id == m_selection->sessionID) {
                session = listed;
                break;
            }
        }
    }
    // For example, no connection at all means gone, and a connected host that does not list the
    // session means gone. A connecting or failed host that does not list it does not mean gone.
    const bool sessionIsGone =
        !connection || (connection->state() == HostConnection::State::Connected && !session);
    // A listed session shows the browser in any host state, even while the host reconnects.
    if (connection && session) {
        m_content = Content::Browser;
        m_gone->hide();
        showBrowser(connection, *session);
        // Clears the gone state if the session is listed again after being gone.
        m_browser->setSessionGone(false);
        return;
    }
    // Typed comments, and a comment still being written, are never lost without a word: their
    // window stays while it holds them. What a host lists while it is not connected is its last
    // daemon's word, so an unlisted session is only taken for gone once the host is connected;
    // until then nothing changes.
    if (m_browser && holdsUnsent()) {
        if (sessionIsGone) {
            m_content = Content::Gone;
            m_browser->setSessionGone(true);
            updateGoneBanner();
            m_gone->show();
        }
        return;
    }
    m_gone->hide();
    // From here on no unsent work is at stake, so any browser is dropped.
    dropBrowser();
    setWindowTitle(tr("Changes"));
    if (connection && connection->state() == HostConnection::State::Failed) {
        m_content = Content::Unreachable;
        m_unreachable->setContent(DiffIcons::Symbol::Warning,
                                  tr("Can't Reach %1").arg(connection->host().name),
                                  connection->failureMessage());
        m_stack->setCurrentWidget(m_unreachable);
    } else if (!sessionIsGone) {
        m_content = Content::Connecting;
        m_stack->setCurrentWidget(m_connecting);
    } else {
        // The session is gone: the window closes once the signal that told it is over.
        m_content = Content::Closing;
        // `m_closing` makes every later refresh return at once, and the `Closing` content keeps
        // `ChangesWindowGroup::open` from showing the window again.
        m_closing = true;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

QString ChangesWindow::sessionKey() const {
    return m_selection
               ? ChangesBrowserModel::sessionKey(m_selection->hostID, m_selection->sessionID)
               : QString();
}

bool ChangesWindow::holdsUnsent() const {
    // Without a selection this is false, so such a window never keeps itself open.
    return m_selection && m_model.feedback().unsent(sessionKey()) > 0;
}

int ChangesWindow::unsentOnlyHere() const {
    // In any other content the count is zero, even while comments are held.
    return m_content == Content::Gone ? int(m_model.feedback().unsent(sessionKey())) : 0;
}

void ChangesWindow::discardUnsent() {
    if (m_selection)
        m_model.feedback().discard(sessionKey());
}

void ChangesWindow::updateGoneBanner() {
    // Once the last comment is removed or copied away, the banner no longer speaks of comments.
    const bool keeps = holdsUnsent();
    // The wording depends on `holdsUnsent` at the moment of the call. It is set on entering `Gone`
    // and again after each feedback change for this key.
    m_gone->setMessage(keeps ? tr("This session no longer exists, so its comments cannot be sent. "
                                  "They stay here until you close this window: copy them to keep "
                                  "them.")
                             : tr("This session no longer exists, and no comments are left here. "
                                  "You can close this window."));
}

void ChangesWindow::showBrowser(HostConnection* connection, const SessionInfo& session) {
    // With the same connection and the same session id, the existing browser is kept with its
    // state and only receives the fresh session info.
    if (m_browser && m_browser->model().host() == connection &&
        m_browser->model().session().id == session.id) {
        m_browser->setSession(session);
        setWindowTitle(m_browser->title());
        return;
    }
    dropBrowser();
    m_browser = new ChangesBrowser(m_model, connection, session, m_services, m_stack);
    m_stack->addWidget(m_browser);
    m_stack->setCurrentWidget(m_browser);
    // The toolbar wraps the browser's items in an action. That action is deleted later once the
    // browser is destroyed, so the toolbar never keeps items of a dead browser.
    QAction* items = m_toolbar->addWidget(m_browser->toolbarItems());
    items->setVisible(true);
    connect(m_browser, &QObject::destroyed, items, &QObject::deleteLater);
    connect(m_browser, &ChangesBrowser::titleChanged, this,
            [this] { setWindowTitle(m_browser->title()); });
    setWindowTitle(m_browser->title());
}

void ChangesWindow::dropBrowser() {
    if (!m_browser)
        return;
    // Hiding first removes the browser and its toolbar items from view at once, and clearing
    // `m_browser` keeps later calls from reaching a browser that is waiting for deletion.
    m_browser->hide();
    m_browser->toolbarItems()->hide();
    m_browser->deleteLater();
    m_browser = nullptr;
}
