// The session detail view's actions: the header's buttons and "More" menu, the published session
// actions, the stop and remove confirmations, renaming, and the action runner.
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Views/Companion/CompanionController.hpp"
#include "Views/Components/FocusedSessionActions.hpp"
#include "Views/Components/NameSheet.hpp"
#include "Views/Components/RevealInFileManager.hpp"
#include "Views/Icons/IconPickerSheet.hpp"
#include "Views/Sessions/SessionBanners.hpp"
#include "Views/Sessions/SessionDetailView.hpp"
#include "Views/Sidebar/SidebarDialogs.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"

// Each handler captures `this`, so the header that holds them must not outlive the view. The
// toggles only flip the model's flags; the panel and the header's texts change when the view
// follows the model, not here.
SessionHeader::Handlers SessionDetailView::headerHandlers() {
    SessionHeader::Handlers h;
    h.toggleChanges = [this] { m_model.setShowsChanges(!m_model.showsChanges()); };
    h.toggleSummary = [this] { m_model.setShowsSummary(!m_model.showsSummary()); };
    h.toggleTerminal = [this] { toggleTerminal(); };
    h.reveal = [this] { RevealInFileManager::reveal(m_session.cwd); };
    h.copyDirectory = [this] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(m_session.cwd);
    };
    h.newSessionHere = [this] {
        NewSessionRequest request;
        // With the host gone the request still carries the directory, with an empty host id.
        request.hostID = m_host ? m_host->host().id : QString();
        request.directory = m_session.cwd;
        m_onNewSession(request);
    };
    h.newTask = [this] { newTask(); };
    h.rename = [this] { startRenaming(); };
    h.chooseIcon = [this] {
        if (!m_host)
            return;
        auto* sheet = new IconPickerSheet(m_host->host().id, m_session, isLocal(), this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
    h.doctor = [this] { m_onDoctor(); };
    // Built from a fresh `actions()` at the time of the click, so it acts on the session's state
    // then. That differs from the state when the header was given its handlers.
    h.restart = [this] { actions().restart(); };
    h.remove = [this] { actions().remove(); };
    h.confirmStop = [this] { confirmStop(); };
    h.confirmRemove = [this] { confirmRemove(); };
    return h;
}

// Returns without a word when the host is gone or the tasks model finds no repository for the
// session. The request uses the repository's path rather than the session's cwd, and is marked as
// a task.
void SessionDetailView::newTask() {
    if (!m_host)
        return;
    const auto repo = m_model.tasks().repo(m_session, *m_host);
    if (!repo)
        return;
    NewSessionRequest request;
    request.hostID = m_host->host().id;
    request.directory = repo->path;
    request.projectID = m_model.projectID(m_session, *m_host);
    request.asTask = true;
    m_onNewSession(request);
}

// Derives what the session can do now. The changes need a connection and a git branch, the summary
// a connection and an agent, the companion terminal a connection. An exited session gets restart
// and an immediate remove; a live, connected one gets remove through a confirmation. A
// disconnected live one gets neither. Members left unset stay empty functions.
SessionActions SessionDetailView::actions() {
    SessionActions out;
    const bool online = connected();
    const bool inRepository = m_session.gitBranch.has_value();
    const bool exited = m_session.status == SessionStatus::Exited;
    if (online && inRepository) {
        out.toggleChanges = [this] { m_model.setShowsChanges(!m_model.showsChanges()); };
        out.openChangesWindow = [this] {
            emit changesWindowRequested(SessionSelection{m_host->host().id, m_session.id});
        };
    }
    if (online && m_session.agent)
        out.toggleSummary = [this] { m_model.setShowsSummary(!m_model.showsSummary()); };
    if (online)
        out.toggleTerminal = [this] { toggleTerminal(); };
    // Captured by value so each action works on the session as it was when the actions were built.
    // A host that has gone away shows as null, not as a dangling pointer.
    QPointer<HostConnection> host = m_host;
    const SessionInfo session = m_session;
    if (exited) {
        out.restart = [this, host, id = session.id] {
            // The banners hand in `done`; reporting a closed link when the host is gone makes that
            // an action error instead of silence.
            perform([host, id](AppModel::StatusCallback done) {
                if (!host)
                    return done(LinkError::closed());
                host->restart(id, [done](LinkResult<SessionInfo> result) {
                    // Only success or the error is kept; the returned session is dropped, and the
                    // view sees the new state through the host's list.
                    done(result ? LinkStatus(Done{}) : LinkStatus(result.error()));
                });
            });
        };
        out.remove = [this, host, session] {
            perform([this, host, session](AppModel::StatusCallback done) {
                if (!host)
                    return done(LinkError::closed());
                m_model.removeSession(session, host, std::move(done));
            });
        };
    } else if (online) {
        out.remove = [this] { confirmRemove(); };
    }
    return out;
}

void SessionDetailView::publishActions() {
    // Rebuilt on each publish so the window's menu and shortcuts match the session's current
    // state.
    if (m_focused)
        m_focused->publish(this, actions());
}

void SessionDetailView::perform(Work work) {
    m_sessionBanners->perform(std::move(work));
}

bool SessionDetailView::showsCompanion() const {
    return m_companion->showsCompanion();
}

void SessionDetailView::toggleTerminal() {
    m_companion->toggle();
}

// One sheet at a time: `m_rename` turns null once the sheet closes and deletes itself, which lets
// the next call open another. The placeholder is the last component of the cwd.
void SessionDetailView::startRenaming() {
    if (m_rename)
        return;
    const QString placeholder = SidebarRowTexts::lastComponent(m_session.cwd);
    m_rename = new NameSheet({tr("Rename Session"), tr("Rename"), placeholder}, m_session.name,
                             false, this);
    m_rename->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<HostConnection> host = m_host;
    connect(m_rename, &NameSheet::confirmed, this, [this, host](const QString& text) {
        const QString name = NameSheet::confirmedName(text);
        // The name is normalised by `confirmedName`, and the session id is read when the user
        // confirms.
        perform([host, id = m_session.id, name](AppModel::StatusCallback done) {
            if (!host)
                return done(LinkError::closed());
            host->rename(id, name, [done](LinkResult<SessionInfo> result) {
                done(result ? LinkStatus(Done{}) : LinkStatus(result.error()));
            });
        });
    });
    m_rename->open();
}

void SessionDetailView::confirmStop() {
    // Kept so `confirmation()` reports the open dialog; the confirmed work runs through `perform`,
    // so its failure lands in the action error banner.
    m_confirmation = SidebarDialogs::confirmStop(this, m_host, m_session,
                                                 [this](Work work) { perform(std::move(work)); });
}

void SessionDetailView::confirmRemove() {
    m_confirmation = SidebarDialogs::confirmRemoveRunning(
        this, m_model, m_host, m_session, [this](Work work) { perform(std::move(work)); });
}
