// The app's root model: one per process, created at start before any window and handed to every
// window. It owns every store and one `HostConnection` per host (this computer first, then the
// saved servers), holds the window-level state several views share (the selected session, the
// pending sheet requests, the side-panel switches), connects to every host at launch, refreshes the
// task lists every 20 seconds, decides when the user is notified about a session (notifications and
// the launcher badge), keeps the login service current, and opens pivra:// links.
//
// Its members are spread over several files by concern: AppModel.cpp (construction, start-up,
// selection, links), AppModelHosts.cpp (servers, status changes), AppModelAttention.cpp
// (notifications, seen answers, badge), AppModelNavigation.cpp (sidebar order), AppModelTasks.cpp
// (removal and finishing) and AppModelQueries.cpp (projects, tasks and repositories).
//
// Operations that talk to daemons answer through a callback, from the event loop; a failure is the
// daemon's error or "Not connected to <host>.". Waits and timers run on the link's `SleepClock`
// and end with the model. GUI thread only.
#pragma once

#include <QDBusConnection>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "Connection/TaskRecords.hpp"
#include "Model/Assessments/AssessmentStore.hpp"
#include "Model/Assessments/SummaryStore.hpp"
#include "Model/Diff/PatchGrammars.hpp"
#include "Model/Diff/PatchLayout.hpp"
#include "Model/Folders/RecentDirectoryStore.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Icons/ProjectIconStore.hpp"
#include "Model/Icons/ProjectSymbolStore.hpp"
#include "Model/Icons/WebIconFinder.hpp"
#include "Model/NewSessionRequest.hpp"
#include "Model/Projects/ProjectStore.hpp"
#include "Model/Review/FeedbackStore.hpp"
#include "Model/Review/ReviewStore.hpp"
#include "Model/ServerSetup/ServerWizardMode.hpp"
#include "Model/SessionSelection.hpp"
#include "Model/Settings/AgentPresetStore.hpp"
#include "Model/Settings/AppLanguage.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Model/Syntax/LanguageStore.hpp"
#include "Model/Tasks/TaskStore.hpp"
#include "Model/Usage/UsageStore.hpp"
#include "Model/WindowNotices.hpp"
#include "Platform/BackgroundDaemon.hpp"
#include "Platform/DesktopNotifications.hpp"
#include "Platform/DockBadge.hpp"
#include "Platform/FontCatalog.hpp"

class DefaultsStore;
class Keyboard;
class LanguageModel;
class NetworkWatcher;
class UserPrompts;

class AppModel : public QObject {
    Q_OBJECT
  public:
    // How long the notification that an agent is done waits for the headline of its summary.
    static constexpr std::chrono::seconds kDoneHeadlineWait{4};

    // What the model runs on. Everything here must outlive the model.
    struct Services {
        DefaultsStore* defaults = nullptr;  // required
        HostConnection::Services link;      // bridges, the carried daemon's version, installs
        BackgroundDaemon::Setup login;      // the login service of the local daemon
        // The session bus: notifications and the launcher badge.
        QDBusConnection bus = QDBusConnection(QStringLiteral("pivra-no-bus"));
        QString desktopEntry;  // the app's identifier, the name of its .desktop file
        QString dataFolder;    // the app's data folder (ProjectLogos/ and Languages/ lie below it)
        LanguageStore::Fetch languageFetch;  // none downloads grammars over http and https
        // Whether the app is the active one; the user then looks at the selected session.
        std::function<bool()> isApplicationActive;
        UserPrompts* prompts = nullptr;  // none refuses every question
        AppLanguage::Choice languageAtLaunch = AppLanguage::Choice::System;
        std::function<void()> relaunch;  // restarts the app (AppLanguage::relaunch)
        // Makes the language model of assessments, summaries and icon suggestions from the
        // settings; none gives a model that is never available.
        std::function<std::unique_ptr<LanguageModel>(AppSettings&)> languageModel;
        // Makes where the usage store reads the agents' usage; none knows of no agent's usage.
        std::function<std::unique_ptr<UsageSources>()> usageSources;
        // The web logo search's User-Agent, time-outs and knowledge-base address.
        WebIconFinder::Settings webIcons;

        static Services standard(DefaultsStore& defaults);
        // The app's model: the local model server the settings name (PIVRA_MODEL_URL naming
        // another address), following the settings as they change.
        static std::unique_ptr<LanguageModel> localModelServer(AppSettings& settings);
    };

    // The pending question whether a session's worktree is deleted with it.
    struct WorktreeRemoval {
        QPointer<HostConnection> host;
        SessionInfo session;
        bool hasChanges = false;

        friend bool operator==(const WorktreeRemoval& a, const WorktreeRemoval& b) {
            return a.host == b.host && a.session == b.session && a.hasChanges == b.hasChanges;
        }
    };

    struct SelectedSession {
        HostConnection* host = nullptr;
        SessionInfo session;
    };
    struct HostSession {
        HostConnection* host = nullptr;
        SessionInfo session;
        friend bool operator==(const HostSession&, const HostSession&) = default;
    };
    struct RepoTasks {
        RepoRef repo;
        QList<TaskInfo> tasks;
    };

    using StatusCallback = std::function<void(LinkStatus)>;
    using FinishCallback = std::function<void(LinkResult<std::optional<QString>>)>;
    using TaskCallback = std::function<void(LinkResult<std::optional<TaskInfo>>)>;

    // Builds the stores and one unconnected connection per host; connects nothing.
    explicit AppModel(Services services, QObject* parent = nullptr);
    ~AppModel() override;

    // --- State ---
    QList<HostConnection*> hosts() const { return m_hosts; }
    HostConnection* host(const QString& id) const;
    const std::optional<SessionSelection>& selection() const { return m_selection; }
    // Marks the selected session seen while the app is active (also for an equal value).
    void setSelection(const std::optional<SessionSelection>& selection);
    const std::optional<NewSessionRequest>& newSessionRequest() const { return m_newSession; }
    void setNewSessionRequest(const std::optional<NewSessionRequest>& request);
    const std::optional<ServerWizardMode>& serverWizard() const { return m_serverWizard; }
    void setServerWizard(const std::optional<ServerWizardMode>& mode);
    const QSet<SessionSelection>& shownCompanions() const { return m_shownCompanions; }
    void setShownCompanions(const QSet<SessionSelection>& shown);
    // The two panels are never shown together: showing one hides the other.
    bool showsChanges() const { return m_showsChanges; }
    void setShowsChanges(bool shows);
    bool showsSummary() const { return m_showsSummary; }
    void setShowsSummary(bool shows);
    const std::optional<WorktreeRemoval>& worktreeRemoval() const { return m_worktreeRemoval; }
    void setWorktreeRemoval(const std::optional<WorktreeRemoval>& removal);
    // Asks the app for its settings window, which opens (or comes to the front) on the tab stored
    // under "settingsTab": store a tab first (SettingsTabs::store) to open it on that one.
    void openSettings() { emit settingsRequested(); }
    // Asks for the Changes window of a session: whoever shows the windows opens it, or brings
    // the one it already shows for that session to the front.
    void openChangesWindow(const SessionSelection& selection);
    // The patch layout of every Changes window, kept under "changes.layout" ("unified" or
    // "split"; anything else is split). A change applies to all windows at once.
    PatchLayout changesLayout() const;
    void setChangesLayout(PatchLayout layout);

    AppSettings& settings() { return *m_settings; }
    LanguageModel& languageModel() { return *m_languageModel; }
    // The keyboard the views read key presses with; made at its first use.
    Keyboard& keyboard();
    AgentPresetStore& agentPresets() { return *m_agentPresets; }
    RecentDirectoryStore& recentDirectories() { return *m_recentDirectories; }
    ProjectStore& projects() { return *m_projects; }
    SummaryStore& summaries() { return *m_summaries; }
    TaskStore& tasks() { return *m_tasks; }
    ProjectIconStore& projectIcons() { return *m_projectIcons; }
    ProjectSymbolStore& projectSymbols() { return *m_projectSymbols; }
    WebIconFinder& webIcons() { return *m_webIcons; }
    UsageStore& usage() { return *m_usage; }
    FontCatalog& fonts() { return *m_fonts; }
    // The clock of the model's waits, for views that look again at what they show.
    SleepClock& sleepClock() const { return m_services.link.tools.sleepClock(); }
    // The app's defaults, for the few view settings kept there (panel widths).
    DefaultsStore& defaults() { return m_defaults; }
    LanguageStore& languages() { return *m_languages; }
    // The grammars every diff view colours with: the built-in ones and the store's.
    PatchGrammars& patchGrammars() { return *m_patchGrammars; }
    ReviewStore& reviews() { return *m_reviews; }
    AssessmentStore& assessments() { return *m_assessments; }
    FeedbackStore& feedback() { return *m_feedback; }
    BackgroundDaemon& backgroundDaemon() { return *m_backgroundDaemon; }
    DesktopNotifications& notifications() { return *m_notifications; }
    DockBadge& dockBadge() { return *m_dockBadge; }
    // What the main window tells the user until dismissed (reset settings, ended sessions).
    WindowNotices& windowNotices() { return *m_windowNotices; }
    // Per session key, the finish time of the answer the user has seen.
    const QMap<QString, quint64>& seenFinished() const { return m_seenFinished; }
    AppLanguage::Choice languageAtLaunch() const { return m_services.languageAtLaunch; }

    // --- Start-up and links (AppModel.cpp) ---
    // Once at launch: network watching, the task refresh now and every 20 seconds, and one
    // connection attempt per host (the local one then checks the login service).
    void connectAll();
    std::optional<SelectedSession> selectedSession() const;
    // pivra://open?session=<id>[&host=<host id>]: selects that session. A server the app does not
    // know is added only after the user agreed; an alias ssh could misread is refused.
    void open(const QString& url);
    // The app became the active one: the user now looks at the selected session.
    void applicationDidBecomeActive();
    // Stores the language for the next launch and, when it differs from this run's, offers to
    // restart.
    void chooseLanguage(AppLanguage::Choice choice);

    // --- Hosts (AppModelHosts.cpp) ---
    void addRemote(const QString& alias, const QString& name = QString());
    void renameHost(const QString& id, const QString& name);
    void removeHost(const QString& id);

    // --- Attention (AppModelAttention.cpp) ---
    bool isDone(const SessionInfo& session, const QString& hostID) const;
    // Blocked or done listed sessions of the connected hosts.
    int attentionCount() const;
    // First call: asks for notification permission once and starts keeping the badge current.
    void updateDockBadge();
    void requestNotificationAuthorizationIfNeeded();

    // --- Navigation (AppModelNavigation.cpp) ---
    QList<SessionSelection> sidebarOrder() const;
    void selectSession(int number);
    void selectAdjacentSession(int offset);
    void selectNextWaitingSession();

    // --- Tasks and removal (AppModelTasks.cpp) ---
    // One task refresh, half a second after the last call.
    void scheduleTaskRefresh();
    void removeSession(const SessionInfo& session, HostConnection* host, StatusCallback done);
    void stopAndRemove(const SessionInfo& session, HostConnection* host, StatusCallback done);
    void finishRemoval(const WorktreeRemoval& removal, bool deleteWorktree, bool force,
                       StatusCallback done);
    // Asks the repository's host for its tasks now (the task store keeps the answer) and answers
    // the task on `branch` in the worktree `path`, or none when the host no longer lists it.
    void lookUpTask(const RepoRef& repo, const QString& path, const QString& branch,
                    TaskCallback done);
    // Stops the task's sessions (unless pushing), finishes the task, and only then removes its
    // sessions; answers the URL of an opened pull or merge request. A task that names its head
    // is finished only while its branch is still at that commit.
    void finish(const TaskInfo& task, const RepoRef& repo, FinishAction action, bool force,
                FinishCallback done);
    void linkProject(const QUuid& project, const QString& directory, HostConnection* host,
                     StatusCallback done);

    // --- Queries (AppModelQueries.cpp) ---
    QList<TaskInfo> cleanableTasks(const RepoRef& repo) const;
    std::optional<QUuid> suggestedProject(const QString& hostID, const QString& directory) const;
    QList<HostSession> sessionsIn(const QUuid& project) const;
    QList<SessionInfo> sessionsOutsideProjects(const HostConnection& host) const;
    std::optional<QUuid> projectID(const SessionInfo& session, const HostConnection& host) const;
    QList<SessionInfo> sessionsOfTask(const TaskInfo& task, const HostConnection& host) const;
    bool isTaskSession(const SessionInfo& session) const;
    std::optional<SessionInfo> anchor(const RepoRef& repo) const;
    std::optional<RepoTasks> tasksUnder(const SessionInfo& session,
                                        const HostConnection& host) const;
    QList<RepoTasks> reposWithoutAnchor(const HostConnection& host) const;
    // Local paths: "~" expanded and lower-cased; every path loses one trailing "/" ("/" stays).
    static QString normalized(const QString& path, bool isLocal);

  signals:
    void hostsChanged();
    void selectionChanged();
    void newSessionRequestChanged();
    void serverWizardChanged();
    void shownCompanionsChanged();
    void showsChangesChanged();
    void showsSummaryChanged();
    void worktreeRemovalChanged();
    void settingsRequested();
    void changesWindowRequested(const SessionSelection& selection);
    void changesLayoutChanged();
    void seenFinishedChanged();
    // The number the badge would show changed (also while the badge is switched off).
    void attentionCountChanged();

  private:
    HostConnection* makeConnection(const Host& host);
    void saveHosts();
    void checkRegistrationAfterConnect(HostConnection* host);
    void runTaskRefreshLoop();
    void statusChanged(HostConnection* host, const SessionInfo& session,
                       std::optional<SessionStatus> old);
    bool isLookingAt(const QString& hostID, const QString& sessionID) const;
    void markSeen(const QString& hostID, const SessionInfo& session);
    void post(HostConnection* host, const SessionInfo& session, const QString& title,
              const std::optional<QString>& summary);
    void postDone(HostConnection* host, const SessionInfo& session);
    void badgeInputsChanged();
    void refreshBadge();
    void loadSeenFinished();
    // Runs `then` after `delay` on the link's clock, unless the model is gone by then.
    void after(std::chrono::milliseconds delay, std::function<void()> then);
    // Checks `exited` up to 50 times, 0.1 s apart, and then runs `then`.
    void waitForExit(std::function<bool()> exited, std::function<void()> then, int checks = 50);
    void killEach(HostConnection* host, QStringList ids, bool ignoreFailures, StatusCallback done);

    Services m_services;
    DefaultsStore& m_defaults;
    QList<HostConnection*> m_hosts;
    std::optional<SessionSelection> m_selection;
    std::optional<NewSessionRequest> m_newSession;
    std::optional<ServerWizardMode> m_serverWizard;
    QSet<SessionSelection> m_shownCompanions;
    bool m_showsChanges = false;
    bool m_showsSummary = false;
    std::optional<WorktreeRemoval> m_worktreeRemoval;

    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<LanguageModel> m_languageModel;
    std::unique_ptr<Keyboard> m_keyboard;
    std::unique_ptr<AgentPresetStore> m_agentPresets;
    std::unique_ptr<RecentDirectoryStore> m_recentDirectories;
    std::unique_ptr<ProjectStore> m_projects;
    std::unique_ptr<SummaryStore> m_summaries;
    std::unique_ptr<TaskStore> m_tasks;
    std::unique_ptr<ProjectIconStore> m_projectIcons;
    std::unique_ptr<ProjectSymbolStore> m_projectSymbols;
    std::unique_ptr<WebIconFinder> m_webIcons;
    std::unique_ptr<UsageStore> m_usage;
    std::unique_ptr<FontCatalog> m_fonts;
    std::unique_ptr<LanguageStore> m_languages;
    std::unique_ptr<PatchGrammars> m_patchGrammars;
    std::unique_ptr<ReviewStore> m_reviews;
    std::unique_ptr<AssessmentStore> m_assessments;
    std::unique_ptr<FeedbackStore> m_feedback;
    std::unique_ptr<BackgroundDaemon> m_backgroundDaemon;
    std::unique_ptr<DesktopNotifications> m_notifications;
    std::unique_ptr<DockBadge> m_dockBadge;
    std::unique_ptr<WindowNotices> m_windowNotices;

    NetworkWatcher* m_networkWatcher = nullptr;
    std::unique_ptr<SleepHandle> m_taskRefreshLoop;
    std::unique_ptr<SleepHandle> m_taskRefresh;
    bool m_checkedLaunchAuthorization = false;
    bool m_badgeTracking = false;
    bool m_badgeUpdatePending = false;
    int m_lastAttentionCount = -1;
    QMap<QString, quint64> m_seenFinished;
    quint64 m_nextWait = 0;
    std::map<quint64, std::unique_ptr<SleepHandle>> m_waits;
};
