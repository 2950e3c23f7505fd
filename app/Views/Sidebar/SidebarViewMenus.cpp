// SidebarView: the context menus of the rows, built from the model each time one opens, and the
// clean-up of finished tasks.
#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>

#include "Views/Components/MenuText.hpp"
#include "Views/Components/RevealInFileManager.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"
#include "Views/Sidebar/SidebarView.hpp"

namespace {

using Kind = SidebarTree::Row::Kind;

// Connects `run` with the menu as context object, so the slot is dropped along with the menu. The
// action is returned so callers can enable it or give it a tooltip.
QAction* addItem(QMenu* menu, const QString& text, const char* symbol, std::function<void()> run) {
    QAction* action = menu->addAction(SidebarStyle::symbol(QString::fromLatin1(symbol)), text);
    QObject::connect(action, &QAction::triggered, menu, std::move(run));
    return action;
}

void copyText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Clearing first makes sure the clipboard holds only this text.
    clipboard->clear();
    clipboard->setText(text);
}

}  // namespace

QMenu* SidebarView::contextMenu(int index) {
    if (index < 0 || index >= m_rows.size())
        return nullptr;
    // A copy, so refreshing it from the model below leaves `m_rows` unchanged.
    SidebarTree::Row row = m_rows.at(index);
    // The rows are rebuilt once the event loop turns after a change; a menu opened before that
    // still takes the session and the project as the model holds them now.
    if (row.kind == Kind::Session && row.host) {
        // Matches by id; if the session has vanished, the menu uses the copy the row was built
        // with.
        const auto& sessions = row.host->sessions();
        const auto live = std::find_if(sessions.begin(), sessions.end(), [&](const SessionInfo& s) {
            return s.id == row.session.id;
        });
        if (live != sessions.end())
            row.session = *live;
    } else if (row.kind == Kind::ProjectHeader) {
        const auto project = m_model.projects().project(row.project->id);
        // A project deleted since the last rebuild gets no menu.
        if (!project)
            return nullptr;
        row.project = *project;
        // Refreshed along with the project, since `projectMenu` derives "New Task…" from the
        // members.
        row.members = m_model.sessionsIn(project->id);
    }
    switch (row.kind) {
        case Kind::ProjectHeader:
            return projectMenu(row);
        case Kind::HostHeader:
            // A host or session row with no host has no menu.
            return row.host ? hostMenu(row.host) : nullptr;
        case Kind::Session:
            return row.host ? sessionMenu(row.host, row.session) : nullptr;
        case Kind::Repo:
            return repoMenu(row.repo, row.host);
        case Kind::Task:
            return taskMenu(*row.task, row.repo);
        case Kind::DragHere:
        // These placeholder rows never get a menu.
        case Kind::EmptyHost:
            break;
    }
    return nullptr;
}

void SidebarView::newSession(std::optional<QString> hostID, std::optional<QString> directory,
                             std::optional<QUuid> projectID, bool asTask) {
    NewSessionRequest request;
    request.hostID = std::move(hostID);
    request.directory = std::move(directory);
    request.projectID = std::move(projectID);
    request.asTask = asTask;
    // Without a callback the request is dropped.
    if (m_onNewSession)
        m_onNewSession(request);
}

QMenu* SidebarView::projectMenu(const SidebarTree::Row& row) {
    const Project project = *row.project;
    ProjectStore& store = m_model.projects();
    const QList<Project>& projects = store.projects();
    // The project's place in the store's order drives Move Up and Move Down. With three projects,
    // position 0 disables Up and position 2 disables Down; a project not found stays at 0.
    qsizetype position = 0;
    for (qsizetype i = 0; i < projects.size(); ++i)
        if (projects.at(i).id == project.id) {
            position = i;
            break;
        }
    auto* menu = new QMenu(this);
    // "New Task…" comes from the first member whose host is still there and whose session lies in
    // a repository; the `break` keeps it to one entry.
    for (const AppModel::HostSession& member : row.members) {
        if (!member.host)
            continue;
        const auto repo = m_model.tasks().repo(member.session, *member.host);
        if (!repo)
            continue;
        const QString hostID = member.host->host().id;
        const auto projectID = m_model.projectID(member.session, *member.host);
        addItem(menu, tr("New Task…"), "arrow.triangle.branch",
                [this, hostID, path = repo->path, projectID] {
                    newSession(hostID, path, projectID, true);
                });
        break;
    }
    // A project without a linked repository asks for a session with neither host nor directory.
    addItem(menu, tr("New Session in Project…"), "plus", [this, project] {
        newSession(project.repo ? std::optional(project.repo->hostID) : std::nullopt,
                   project.repo ? std::optional(project.repo->path) : std::nullopt, project.id,
                   false);
    });
    addItem(menu, tr("Branch Prefix for Tasks…"), "textform", [this, project] {
        startNaming(Naming{Naming::Kind::BranchPrefix, project.id, {}, {}});
    });
    menu->addSeparator();
    // Only one of Unlink and Link appears, depending on whether the project already has a
    // repository.
    if (project.repo)
        addItem(menu, tr("Unlink Git Repository"), "link.badge.minus",
                [this, id = project.id] { m_model.projects().link(id, std::nullopt); });
    else
        addItem(menu, tr("Link Git Repository…"), "link",
                [this, project] { presentProjectSheet(ProjectSheetMode::link(project)); });
    menu->addSeparator();
    addItem(menu, tr("Rename…"), "pencil", [this, id = project.id] {
        startNaming(Naming{Naming::Kind::RenameProject, id, {}, {}});
    });
    addItem(menu, tr("Move Up"), "arrow.up", [this, id = project.id] {
        m_model.projects().shift(id, -1);
    })->setEnabled(position != 0);
    addItem(menu, tr("Move Down"), "arrow.down", [this, id = project.id] {
        m_model.projects().shift(id, 1);
    })->setEnabled(position + 1 != projects.size());
    menu->addSeparator();
    addItem(menu, tr("New Project…"), "folder.badge.plus",
            [this] { presentProjectSheet(ProjectSheetMode::newProject()); });
    addItem(menu, tr("Delete Project"), "trash",
            [this, id = project.id] { m_model.projects().remove(id); });
    return menu;
}

QMenu* SidebarView::repoMenu(const RepoRef& repo, HostConnection* host) {
    auto* menu = new QMenu(this);
    addItem(menu, tr("New Session Here…"), "plus",
            [this, repo] { newSession(repo.hostID, repo.path, std::nullopt, false); });
    menu->addSeparator();
    // "Show in File Manager" is offered only for the local host.
    if (host && host->host().isLocal())
        addReveal(menu, repo.path);
    addItem(menu, tr("Copy Path"), "doc.on.doc", [path = repo.path] { copyText(path); });
    return menu;
}

QMenu* SidebarView::hostMenu(HostConnection* host) {
    auto* menu = new QMenu(this);
    // The host may go away while the menu is open, so every entry that uses it checks this weak
    // pointer, and the id is captured as a string.
    QPointer<HostConnection> weak = host;
    const QString hostID = host->host().id;
    addItem(menu, tr("New Session…"), "plus",
            [this, hostID] { newSession(hostID, std::nullopt, std::nullopt, false); });
    addItem(menu, tr("Run Doctor"), "stethoscope", [this, weak] {
        if (weak && m_openDiagnostics)
            m_openDiagnostics(weak);
    });
    addItem(menu, tr("Reconnect"), "arrow.clockwise", [weak] {
        if (weak)
            weak->connectToDaemon();
    });
    addItem(menu, tr("New Project…"), "folder.badge.plus",
            [this] { presentProjectSheet(ProjectSheetMode::newProject()); });
    // The local host ends here, without repair, rename or removal.
    if (host->host().isLocal())
        return menu;
    menu->addSeparator();
    addItem(menu, tr("Reconnect/Repair…"), "stethoscope.circle",
            [this, hostID] { m_model.setServerWizard(ServerWizardMode::repair(hostID)); });
    addItem(menu, tr("Rename…"), "pencil", [this, weak] {
        if (weak)
            startNaming(Naming{Naming::Kind::RenameHost, {}, weak, {}});
    });
    addItem(menu, tr("Remove Server…"), "minus.circle", [this, weak] {
        if (weak)
            askRemoveServer(weak);
    });
    return menu;
}

QMenu* SidebarView::sessionMenu(HostConnection* host, const SessionInfo& session) {
    auto* menu = new QMenu(this);
    QPointer<HostConnection> weak = host;
    const QString hostID = host->host().id;
    // A session that belongs to a task leads its menu with Finish and, when there is one, the
    // review link.
    if (const auto found = m_model.tasks().task(session, *host)) {
        const FinishRequest request{found->repo, found->task};
        addItem(menu, tr("Finish Task…"), "checkmark.circle",
                [this, request] { presentFinish(request); });
        addOpenReview(menu, found->task);
        menu->addSeparator();
    }
    addItem(menu, tr("Rename…"), "pencil", [this, weak, session] {
        if (weak)
            startNaming(Naming{Naming::Kind::RenameSession, {}, weak, session});
    });
    addItem(menu, tr("Choose Icon…"), "paintpalette", [this, weak, session] {
        if (weak)
            presentIconPicker(weak, session);
    });
    addItem(menu, tr("Copy Directory"), "doc.on.doc", [cwd = session.cwd] { copyText(cwd); });
    addItem(menu, tr("New Session Here"), "plus",
            [this, hostID, cwd = session.cwd] { newSession(hostID, cwd, std::nullopt, false); });
    // Offered only when the session's directory lies in a known repository; the new task carries
    // the session's project.
    if (const auto repo = m_model.tasks().repo(session, *host)) {
        const auto projectID = m_model.projectID(session, *host);
        addItem(menu, tr("New Task…"), "arrow.triangle.branch",
                [this, hostID, path = repo->path, projectID] {
                    newSession(hostID, path, projectID, true);
                });
    }
    // The count comes from the repository the session belongs to. The entry stays visible but
    // disabled when nothing can be cleaned, and the `%n` form picks the plural.
    if (const auto under = m_model.tasksUnder(session, *host)) {
        const QList<TaskInfo> cleanable = m_model.cleanableTasks(under->repo);
        QAction* item =
            addItem(menu, tr("Clean Up %n Task(s)", nullptr, int(cleanable.size())), "sparkles",
                    [this, cleanable, repo = under->repo] { cleanUp(cleanable, repo); });
        item->setEnabled(!cleanable.isEmpty());
        item->setToolTip(
            tr("Removes tasks without new commits, changes, merge request or sessions."));
    }
    QMenu* projects = menu->addMenu(SidebarStyle::symbol("folder"), tr("Move to Project"));
    fillProjectSubmenu(projects, host, session);
    menu->addSeparator();
    // An exited session is restarted or removed at once; a running one is stopped or removed only
    // after a confirmation.
    if (session.status == SessionStatus::Exited) {
        addItem(menu, tr("Restart Session"), "arrow.clockwise", [this, weak, id = session.id] {
            perform([weak, id](AppModel::StatusCallback done) {
                if (!weak)
                    return done(LinkError::closed());
                weak->restart(id, [done](LinkResult<SessionInfo> result) {
                    // Any successful restart counts as `Done`; the new session info is not used
                    // here.
                    done(result ? LinkStatus(Done{}) : LinkStatus(result.error()));
                });
            });
        });
        addItem(menu, tr("Remove Session"), "trash", [this, weak, session] {
            perform([this, weak, session](AppModel::StatusCallback done) {
                if (!weak)
                    return done(LinkError::closed());
                m_model.removeSession(session, weak, std::move(done));
            });
        });
    } else {
        addItem(menu, tr("Stop Session…"), "stop.circle", [this, weak, session] {
            if (weak)
                askStop(weak, session);
        });
        addItem(menu, tr("Remove Session…"), "trash", [this, weak, session] {
            if (weak)
                askRemoveRunning(weak, session);
        });
    }
    return menu;
}

void SidebarView::fillProjectSubmenu(QMenu* submenu, HostConnection* host,
                                     const SessionInfo& session) {
    ProjectStore& store = m_model.projects();
    const QString hostID = host->host().id;
    // Checked against the session's current project, so moving to the project it is already in is
    // disabled.
    const auto current = store.project(hostID, session.id);
    for (const Project& project : store.projects()) {
        QAction* item = submenu->addAction(MenuText::name(project.name));
        item->setEnabled(project.id != current);
        connect(item, &QAction::triggered, submenu,
                [this, hostID, id = session.id, to = project.id] {
                    m_model.projects().assign(hostID, id, to);
                });
    }
    // The separator appears only when there are projects above it.
    if (!store.projects().isEmpty())
        submenu->addSeparator();
    connect(submenu->addAction(tr("New Project…")), &QAction::triggered, submenu,
            [this, hostID, id = session.id] {
                presentProjectSheet(ProjectSheetMode::newProject(SessionSelection{hostID, id}));
            });
    // "Remove from Project" appears only for a session that is in one.
    if (current)
        connect(submenu->addAction(tr("Remove from Project")), &QAction::triggered, submenu,
                [this, hostID, id = session.id] {
                    m_model.projects().assign(hostID, id, std::nullopt);
                });
}

QMenu* SidebarView::taskMenu(const TaskInfo& task, const RepoRef& repo) {
    auto* menu = new QMenu(this);
    std::optional<QUuid> projectID;
    HostConnection* host = m_model.host(repo.hostID);
    // The project comes from the repository's anchor session. With no anchor or no connected host,
    // the new session has no project.
    if (const auto anchor = m_model.anchor(repo); anchor && host)
        projectID = m_model.projectID(*anchor, *host);
    addItem(menu, tr("New Session in Task…"), "plus", [this, repo, path = task.path, projectID] {
        newSession(repo.hostID, path, projectID, false);
    });
    const FinishRequest request{repo, task};
    addItem(menu, tr("Finish…"), "checkmark.circle", [this, request] { presentFinish(request); });
    addOpenReview(menu, task);
    menu->addSeparator();
    if (host && host->host().isLocal())
        addReveal(menu, task.path);
    addItem(menu, tr("Copy Path"), "doc.on.doc", [path = task.path] { copyText(path); });
    addItem(menu, tr("Copy Branch Name"), "arrow.triangle.branch",
            [branch = task.branch] { copyText(branch); });
    return menu;
}

void SidebarView::addOpenReview(QMenu* menu, const TaskInfo& task) {
    if (!task.review)
        return;
    // Parsed strictly; a link without a scheme gets no entry at all.
    const QUrl url(*task.review, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return;
    // A link from the repository's configuration opens only as a web page.
    const bool web =
        url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    // A link that is not http or https still shows, but disabled, and the slot also refuses to
    // open it.
    addItem(menu, tr("Open Merge Request"), "arrow.up.right.square", [url, web] {
        if (web)
            QDesktopServices::openUrl(url);
    })->setEnabled(web);
}

void SidebarView::addReveal(QMenu* menu, const QString& path) {
    addItem(menu, tr("Show in File Manager"), "folder",
            [path] { RevealInFileManager::reveal(path); });
}

void SidebarView::cleanUp(const QList<TaskInfo>& tasks, const RepoRef& repo) {
    // Task lists are refreshed first; the weak `self` drops the chain if the view is destroyed
    // meanwhile.
    perform([this, tasks, repo](AppModel::StatusCallback done) {
        // The lists may be up to 20 seconds old: look again before discarding anything.
        QPointer<SidebarView> self(this);
        m_model.tasks().refresh(m_model.hosts(), [self, tasks, repo, done] {
            if (self)
                self->cleanUpNext(tasks, repo, done);
        });
    });
}

// Discards the tasks one after another, each starting only when the previous finish has answered.
// `done` is called once: at the end, at the first error, or when the view is gone. For example, of
// three tasks, one that gained a commit is skipped while the other two are discarded in order.
void SidebarView::cleanUpNext(QList<TaskInfo> tasks, RepoRef repo, AppModel::StatusCallback done) {
    if (tasks.isEmpty())
        return done(Done{});
    const TaskInfo task = tasks.takeFirst();
    // Skip a task that gained commits, changes, a merge request or a session since the menu
    // was built.
    const QList<TaskInfo> cleanable = m_model.cleanableTasks(repo);
    // Tasks are matched by path and branch, not by identity, against the freshly refreshed list.
    const bool stillCleanable = std::any_of(
        cleanable.begin(), cleanable.end(),
        [&](const TaskInfo& t) { return t.path == task.path && t.branch == task.branch; });
    if (!stillCleanable)
        return cleanUpNext(std::move(tasks), std::move(repo), std::move(done));
    QPointer<SidebarView> self(this);
    m_model.finish(task, repo, FinishAction::Discard, false,
                   [self, tasks, repo, done](LinkResult<std::optional<QString>> result) {
                       if (!result)
                           return done(result.error());
                       // A view destroyed mid-chain stops here, leaving the remaining tasks in
                       // place and reporting success.
                       if (!self)
                           return done(Done{});
                       self->cleanUpNext(tasks, repo, done);
                   });
}
