// AppModel: construction, start-up, the shared window state and pivra:// links.
#include "Model/AppModel.hpp"

#include <QGuiApplication>
#include <QStandardPaths>

#include <utility>

#include "Model/Hosts/HostStore.hpp"
#include "Model/Terminal/DropFolder.hpp"
#include "Model/Usage/StandardUsageSources.hpp"
#include "Platform/AppFolder.hpp"
#include "Platform/DefaultsStore.hpp"
#include "Platform/Keyboard.hpp"
#include "Platform/LocalModelServer.hpp"
#include "Platform/LogCategories.hpp"
#include "Platform/NetworkWatcher.hpp"
#include "Platform/NoLanguageModel.hpp"
#include "Platform/UserPrompts.hpp"

namespace {

// The pause between the end of one task refresh and the start of the next. The sleep begins only
// once the refresh has answered, so refreshes start 20 seconds plus the refresh's own duration
// apart.
constexpr std::chrono::seconds kTaskRefreshInterval{20};

// The query items of a URL's raw query, in order; an item without "=" has no value.
QList<std::pair<QString, std::optional<QString>>> queryItems(const QString& query) {
    // The raw query is split on '&' with empty parts skipped, and each key and value is
    // percent-decoded only after splitting. An encoded "%26" or "%3D" therefore stays inside its
    // item: "session=a%3Db&&host" gives ("session", "a=b") and ("host", none).
    QList<std::pair<QString, std::optional<QString>>> items;
    for (const QString& part : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Only the first '=' separates key from value, so "k=a=b" gives the key "k" and the value
        // "a=b".
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const auto decode = [](const QString& text) {
            return QUrl::fromPercentEncoding(text.toUtf8());
        };
        if (equals < 0)
            items.append({decode(part), std::nullopt});
        else
            items.append({decode(part.left(equals)), decode(part.mid(equals + 1))});
    }
    return items;
}

// Answers the value of the first item with that name, so later duplicates are ignored. A valueless
// first item answers none, just as a missing name does: "session&session=x" gives none.
std::optional<QString> firstValue(const QList<std::pair<QString, std::optional<QString>>>& items,
                                  const QString& name) {
    for (const auto& [key, value] : items)
        if (key == name)
            return value;
    return std::nullopt;
}

}  // namespace

// Fills the services the running app needs; prompts, languageFetch and languageAtLaunch keep their
// declared defaults here.
AppModel::Services AppModel::Services::standard(DefaultsStore& defaults) {
    Services services;
    services.defaults = &defaults;
    services.link = HostConnection::Services::standard();
    const AppFolder folder = AppFolder::current();
    services.login = BackgroundDaemon::Setup::standard(folder);
    services.bus = QDBusConnection::sessionBus();
    services.desktopEntry = folder.info().identifier;
    // The data folder is the user's generic data location plus the same identifier used as the
    // desktop entry.
    services.dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          QLatin1Char('/') + folder.info().identifier;
    // The application state is queried on every call, so the answer is current when the model
    // asks.
    services.isApplicationActive = [] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    services.relaunch = &AppLanguage::relaunch;
    // A factory rather than an instance: the model calls it once in its constructor and hands the
    // result to the usage store to own.
    services.usageSources = [] {
        return std::make_unique<StandardUsageSources>(QDBusConnection::sessionBus());
    };
    services.webIcons.fetching.userAgent = WebFetcher::userAgentFor(folder.info().version);
    // Another knowledge base in Wikidata's place: the app's tests point it at a loopback server.
    if (const QString other = qEnvironmentVariable("PIVRA_KNOWLEDGE_BASE"); !other.isEmpty())
        services.webIcons.knowledgeBase = QUrl(other);
    // Stored as a factory because the model needs its AppSettings, which exist only once the
    // model's constructor has made them.
    services.languageModel = &Services::localModelServer;
    return services;
}

std::unique_ptr<LanguageModel> AppModel::Services::localModelServer(AppSettings& settings) {
    // The config is rebuilt from the settings and the process environment on each call, so a
    // change is always read fresh.
    const auto config = [&settings] {
        return LocalModelServer::Config::fromSettings(settings.localModelAddress(),
                                                      settings.localModelName(),
                                                      QProcessEnvironment::systemEnvironment());
    };
    auto model = std::make_unique<LocalModelServer>(config());
    LocalModelServer* server = model.get();
    // Either setting changing pushes a whole new config to the server. The server is the
    // connection's context object, so these connections end when the server is destroyed.
    for (auto changed :
         {&AppSettings::localModelAddressChanged, &AppSettings::localModelNameChanged})
        QObject::connect(&settings, changed, server,
                         [server, config] { server->setConfig(config()); });
    return model;
}

// The order of construction matters. Settings come before the language model that reads them, the
// language model before the summary store that takes a reference to it, and the language store
// before the grammars that use it. m_services is declared before m_defaults, so the defaults
// pointer is already moved in when it is dereferenced; it must not be null.
AppModel::AppModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_defaults(*m_services.defaults) {
    SleepClock& clock = m_services.link.tools.sleepClock();
    m_settings = std::make_unique<AppSettings>(m_defaults);
    m_languageModel = m_services.languageModel ? m_services.languageModel(*m_settings)
                                               : std::make_unique<NoLanguageModel>();
    m_agentPresets = std::make_unique<AgentPresetStore>(m_defaults);
    m_recentDirectories = std::make_unique<RecentDirectoryStore>(m_defaults);
    m_projects = std::make_unique<ProjectStore>(m_defaults);
    m_summaries = std::make_unique<SummaryStore>(*m_languageModel);
    m_tasks = std::make_unique<TaskStore>(m_defaults);
    m_projectIcons = std::make_unique<ProjectIconStore>();
    m_projectSymbols = std::make_unique<ProjectSymbolStore>(
        m_defaults, m_services.dataFolder + QStringLiteral("/ProjectLogos"));
    m_webIcons = std::make_unique<WebIconFinder>(m_services.webIcons);
    m_usage = std::make_unique<UsageStore>(
        m_defaults, clock, m_services.usageSources ? m_services.usageSources() : nullptr);
    m_fonts = std::make_unique<FontCatalog>();
    m_languages = std::make_unique<LanguageStore>(
        LanguageCatalog::bundled(), m_services.dataFolder + QStringLiteral("/Languages"),
        m_services.languageFetch);
    m_patchGrammars = std::make_unique<PatchGrammars>(m_languages.get());
    m_reviews = std::make_unique<ReviewStore>(m_defaults);
    m_assessments = std::make_unique<AssessmentStore>();
    m_feedback = std::make_unique<FeedbackStore>();
    // The daemon's registration stamp is read from and written to the settings. m_settings is
    // declared before m_backgroundDaemon, so the settings outlive the daemon.
    m_backgroundDaemon = std::make_unique<BackgroundDaemon>(
        m_services.login,
        BackgroundDaemon::StampRecord{
            [settings = m_settings.get()] { return settings->launchAgentRegisteredFor(); },
            [settings = m_settings.get()](const QString& stamp) {
                settings->setLaunchAgentRegisteredFor(stamp);
            }});
    m_notifications = std::make_unique<DesktopNotifications>(
        m_services.bus, QStringLiteral("Pivra"), m_services.desktopEntry);
    m_dockBadge = std::make_unique<DockBadge>(m_services.bus, m_services.desktopEntry);
    m_windowNotices = std::make_unique<WindowNotices>();
    // Tells the user when the defaults file was set aside or could not be opened.
    if (const std::optional<QString>& aside = m_defaults.setAsidePath())
        m_windowNotices->add(WindowNotices::settingsReset(*aside));
    if (const auto& failure = m_defaults.unopenable())
        m_windowNotices->add(WindowNotices::settingsUnopenable(m_defaults.filePath(), *failure));
    // Seen answers are loaded before any connection exists, so the first status changes compare
    // against them.
    loadSeenFinished();

    // The local daemon's restart refreshes the login service before the reconnect.
    QPointer<AppModel> self(this);
    // Must be set before the first makeConnection, which hands m_services.link to each connection.
    // If the model is gone, `done` still runs so the caller's reconnect proceeds.
    m_services.link.refreshLocalRegistration = [self](std::function<void()> done) {
        if (self)
            self->m_backgroundDaemon->refreshRegistrationIfStale(false, done);
        else if (done)
            done();
    };
    // The local host is always first in m_hosts; the connection below relies on m_hosts.first()
    // being this computer.
    m_hosts << makeConnection(Host::local());
    // Drop folders of this computer's sessions go with their sessions, and those of sessions
    // removed while the app was away go when the daemon lists its sessions.
    connect(m_hosts.first(), &HostConnection::sessionsRemoved, this, [](HostConnection* local) {
        // Pruning happens only while connected, so the listed sessions come from the daemon. An
        // empty list from an unconnected host would otherwise prune every drop folder.
        if (local->state() != HostConnection::State::Connected)
            return;
        QSet<QString> listed;
        for (const SessionInfo& session : local->sessions())
            listed.insert(session.id);
        DropFolder::prune(listed);
    });
    // Saved servers follow the local host, in the order the store loads them.
    for (const Host& host : HostStore(m_defaults).load())
        m_hosts << makeConnection(host);
    m_usage->start();

    // The cast fails under a plain QCoreApplication, and then no activation hook is installed.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        applicationDidBecomeActive();
                });
    // Any of these inputs changing makes the badge be worked out again.
    connect(m_settings.get(), &AppSettings::dockBadgeEnabledChanged, this,
            &AppModel::badgeInputsChanged);
    connect(this, &AppModel::hostsChanged, this, &AppModel::badgeInputsChanged);
    connect(this, &AppModel::seenFinishedChanged, this, &AppModel::badgeInputsChanged);
    // Also a change the defaults file brings from elsewhere reaches every Changes window.
    connect(&m_defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == u"changes.layout")
            emit changesLayoutChanged();
    });
}

// The body runs before the members are destroyed. Clearing m_waits drops the pending sleep handles
// first. Hosts are then deleted while the stores still exist. std::exchange empties m_hosts before
// any delete, so code reached during a deletion sees no hosts.
AppModel::~AppModel() {
    // Connections first: their callbacks reach the stores.
    m_waits.clear();
    for (HostConnection* host : std::exchange(m_hosts, {}))
        delete host;
}

// Made on first use, then kept for the model's lifetime.
Keyboard& AppModel::keyboard() {
    if (!m_keyboard)
        m_keyboard = Keyboard::forApplication();
    return *m_keyboard;
}

// Linear search; answers the first connection with that id, or nullptr.
HostConnection* AppModel::host(const QString& id) const {
    for (HostConnection* host : m_hosts)
        if (host->host().id == id)
            return host;
    return nullptr;
}

// The model is the connection's parent, but the destructor deletes it explicitly, ahead of the
// stores.
HostConnection* AppModel::makeConnection(const Host& host) {
    auto* connection = new HostConnection(host, m_services.link, this);
    connect(connection, &HostConnection::sessionStatusChanged, this, &AppModel::statusChanged);
    // The project store drops the host's entries for sessions other than those still listed, then
    // a debounced task refresh is scheduled.
    connect(connection, &HostConnection::sessionsRemoved, this, [this](HostConnection* from) {
        QSet<QString> ids;
        for (const SessionInfo& session : from->sessions())
            ids.insert(session.id);
        m_projects->forget(from->host().id, ids);
        scheduleTaskRefresh();
    });
    connect(connection, &HostConnection::sessionsEnded, this,
            [this](HostConnection* from, const QList<SessionInfo>& ended) {
                m_windowNotices->add(
                    WindowNotices::sessionsEnded(ended, from->host().name, from->host().isLocal()));
            });
    // A background service that keeps stopping is told in the window as well, where no session of
    // the host may be shown (it may never have listed one): once for each run of stops, its count
    // and the last cause kept current while the notice stands, with its log a click away. Stops
    // that turn out to be none (the same daemon answers again) take the notice away.
    connect(connection, &HostConnection::unexpectedStopsChanged, this,
            [this, connection, notice = quint64(0)]() mutable {
                QString text = connection->repeatedStopsText();
                // No repeated-stops text means the stops ended, so the notice is dismissed and the
                // id reset to 0.
                if (text.isEmpty()) {
                    m_windowNotices->dismiss(std::exchange(notice, 0));
                    return;
                }
                // With why the last attempt failed, as far as the bridge could tell.
                if (const QString cause = connection->failureSummary(); !cause.isEmpty())
                    text += QLatin1Char('\n') + cause;
                // While the notice still stands, only its text is updated.
                if (m_windowNotices->setText(notice, text))
                    return;
                // A new notice is added when none was kept, or when the count has just reached
                // kRepeatedStops. A notice the user dismissed therefore comes back only at the
                // start of a new run of stops.
                if (notice == 0 || connection->unexpectedStops() == HostConnection::kRepeatedStops)
                    notice = m_windowNotices->add(text, connection->daemonLogPath());
            });
    connect(connection, &HostConnection::stateChanged, this, &AppModel::badgeInputsChanged);
    connect(connection, &HostConnection::sessionsChanged, this, &AppModel::badgeInputsChanged);
    return connection;
}

// Replaces any earlier watcher and deletes it, so a second call leaves one watcher.
void AppModel::connectAll() {
    delete std::exchange(m_networkWatcher,
                         new NetworkWatcher(m_services.link.tools.sleepClock(), this));
    connect(m_networkWatcher, &NetworkWatcher::networkChanged, this, [this] {
        // Iterates over guarded copies, since networkChanged may lead to a host being removed or
        // deleted during the loop.
        for (const QPointer<HostConnection>& host :
             QList<QPointer<HostConnection>>(m_hosts.begin(), m_hosts.end()))
            if (host)
                host->networkChanged();
    });
    m_networkWatcher->start();
    // The first refresh starts now; the loop keeps itself going from there.
    runTaskRefreshLoop();
    // Iterates over a copy of m_hosts, so changes to the list during connection do not disturb the
    // loop. The watch is installed before connectToDaemon so it sees the first state change.
    for (HostConnection* host : QList<HostConnection*>(m_hosts)) {
        if (host->host().isLocal())
            checkRegistrationAfterConnect(host);
        host->connectToDaemon();
    }
}

// A one-shot watch: the shared pointer lets the lambda disconnect itself. Failed or Disconnected
// ends it with no check. Connected ends it and refreshes the registration, with `live` true when
// any listed session has not exited. Sessions Exited and Exited give live false.
void AppModel::checkRegistrationAfterConnect(HostConnection* host) {
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch = connect(host, &HostConnection::stateChanged, this, [this, host, watch] {
        if (host->state() == HostConnection::State::Failed ||
            host->state() == HostConnection::State::Disconnected) {
            disconnect(*watch);
        } else if (host->state() == HostConnection::State::Connected) {
            disconnect(*watch);
            const auto& sessions = host->sessions();
            const bool live = std::any_of(sessions.begin(), sessions.end(), [](const auto& s) {
                return s.status != SessionStatus::Exited;
            });
            m_backgroundDaemon->refreshRegistrationIfStale(live, [] {});
        }
    });
}

// Sleeps only after the task store answers. The QPointer stops both the sleep and the next round
// once the model is gone.
void AppModel::runTaskRefreshLoop() {
    QPointer<AppModel> self(this);
    m_tasks->refresh(m_hosts, [self] {
        if (!self)
            return;
        self->m_taskRefreshLoop =
            self->m_services.link.tools.sleepClock().sleep(kTaskRefreshInterval, [self] {
                if (self)
                    self->runTaskRefreshLoop();
            });
    });
}

// Answers none when nothing is selected, when the host id is unknown, or when the host no longer
// lists the session.
std::optional<AppModel::SelectedSession> AppModel::selectedSession() const {
    if (!m_selection)
        return std::nullopt;
    HostConnection* connection = host(m_selection->hostID);
    if (!connection)
        return std::nullopt;
    for (const SessionInfo& session : connection->sessions())
        if (session.id == m_selection->sessionID)
            return SelectedSession{connection, session};
    return std::nullopt;
}

void AppModel::open(const QString& text) {
    // Scheme and host compare exactly, before any normalisation of the URL.
    const QString prefix = QStringLiteral("pivra://open");
    if (!text.startsWith(prefix))
        return;
    const QString rest = text.mid(prefix.size());
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('?')) &&
        !rest.startsWith(QLatin1Char('/')) && !rest.startsWith(QLatin1Char('#')))
        return;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !url.hasQuery())
        return;
    // The query is read fully encoded, so queryItems decodes each item only after splitting.
    const auto items = queryItems(url.query(QUrl::FullyEncoded));
    const auto session = firstValue(items, QStringLiteral("session"));
    if (!session)
        return;
    // Without "host" the link means this computer. A non-ssh id, or a known one, is selected at
    // once, even an unknown non-ssh id; selectedSession then answers none.
    const QString hostID = firstValue(items, QStringLiteral("host")).value_or(Host::local().id);
    const SessionSelection selection{hostID, *session};
    if (!hostID.startsWith(QLatin1String("ssh:")) || host(hostID))
        return setSelection(selection);

    // The text after "ssh:"; "ssh:box" gives "box".
    const QString alias = hostID.mid(4);
    // With no prompts, an unknown server is refused rather than added silently.
    if (!Host::isValidSshAlias(alias) || !m_services.prompts) {
        qCWarning(lcModel) << "refusing a link to an unknown server" << alias;
        return;
    }
    QPointer<AppModel> self(this);
    // Only after the user agrees is the server added and the session selected, and only if the
    // model still exists.
    m_services.prompts->confirmAddServer(alias, [self, alias, selection](bool add) {
        if (!self || !add)
            return;
        self->addRemote(alias);
        self->setSelection(selection);
    });
}

void AppModel::applicationDidBecomeActive() {
    // A missing isApplicationActive counts as not active.
    if (!m_services.isApplicationActive || !m_services.isApplicationActive())
        return;
    if (const auto selected = selectedSession())
        markSeen(selected->host->host().id, selected->session);
}

void AppModel::chooseLanguage(AppLanguage::Choice choice) {
    // The choice is stored every time. The restart is offered only when it differs from the
    // language this run started with.
    AppLanguage::choose(m_defaults, choice);
    if (choice == m_services.languageAtLaunch || !m_services.prompts)
        return;
    QPointer<AppModel> self(this);
    m_services.prompts->confirmRelaunch([self](bool now) {
        if (self && now && self->m_services.relaunch)
            self->m_services.relaunch();
    });
}

void AppModel::setSelection(const std::optional<SessionSelection>& selection) {
    // selectionChanged is emitted only on a real change, but the seen-marking below runs on every
    // call, even with an equal value.
    const bool changed = selection != m_selection;
    m_selection = selection;
    if (changed)
        emit selectionChanged();
    if (m_services.isApplicationActive && m_services.isApplicationActive())
        if (const auto selected = selectedSession())
            markSeen(selected->host->host().id, selected->session);
}

void AppModel::setNewSessionRequest(const std::optional<NewSessionRequest>& request) {
    if (request == m_newSession)
        return;
    m_newSession = request;
    emit newSessionRequestChanged();
}

void AppModel::setServerWizard(const std::optional<ServerWizardMode>& mode) {
    if (mode == m_serverWizard)
        return;
    m_serverWizard = mode;
    emit serverWizardChanged();
}

void AppModel::setShownCompanions(const QSet<SessionSelection>& shown) {
    if (shown == m_shownCompanions)
        return;
    m_shownCompanions = shown;
    emit shownCompanionsChanged();
}

void AppModel::setShowsChanges(bool shows) {
    // Mutual exclusion: showing one panel hides the other. The recursion stops because the nested
    // call passes false, which does not call back.
    if (shows != m_showsChanges) {
        m_showsChanges = shows;
        emit showsChangesChanged();
    }
    if (shows)
        setShowsSummary(false);
}

void AppModel::setShowsSummary(bool shows) {
    if (shows != m_showsSummary) {
        m_showsSummary = shows;
        emit showsSummaryChanged();
    }
    if (shows)
        setShowsChanges(false);
}

void AppModel::openChangesWindow(const SessionSelection& selection) {
    emit changesWindowRequested(selection);
}

PatchLayout AppModel::changesLayout() const {
    const auto raw = m_defaults.stringValue(QStringLiteral("changes.layout"));
    // A missing key or an unknown value gives Split.
    return raw ? patchLayoutFromRawValue(*raw).value_or(PatchLayout::Split) : PatchLayout::Split;
}

void AppModel::setChangesLayout(PatchLayout layout) {
    // A missing key is written even when it matches the default, so the layout gets stored. The
    // write reaches the constructor's valueChanged handler, which emits changesLayoutChanged.
    if (layout == changesLayout() && m_defaults.contains(QStringLiteral("changes.layout")))
        return;
    m_defaults.setString(QStringLiteral("changes.layout"), patchLayoutRawValue(layout));
}

void AppModel::setWorktreeRemoval(const std::optional<WorktreeRemoval>& removal) {
    if (removal == m_worktreeRemoval)
        return;
    m_worktreeRemoval = removal;
    emit worktreeRemovalChanged();
}

void AppModel::after(std::chrono::milliseconds delay, std::function<void()> then) {
    // Keys only grow, so each wait gets its own handle in m_waits.
    const quint64 key = m_nextWait++;
    QPointer<AppModel> self(this);
    m_waits[key] = m_services.link.tools.sleepClock().sleep(delay, [self, key, then] {
        if (!self)
            return;
        // The handle is erased before `then` runs, so `then` may itself call after() without
        // clashing.
        self->m_waits.erase(key);
        then();
    });
}
