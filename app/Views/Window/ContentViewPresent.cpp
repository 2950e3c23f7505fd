// What the main window's content presents: the new-session sheet, the server wizard, a host's
// diagnostics, the worktree question of a removal and the alert of a failed removal.
#include <QDir>
#include <QMessageBox>

#include "Model/Hosts/HostConnection.hpp"
#include "Views/ServerSetup/DoctorView.hpp"
#include "Views/ServerSetup/ServerWizard.hpp"
#include "Views/Sessions/NewSessionSheet.hpp"
#include "Views/Sidebar/SidebarDialogs.hpp"
#include "Views/Window/ContentView.hpp"

namespace {

// A local path under the home folder with "~" in its place; other paths in full.
QString shownPath(const QString& path, bool local) {
    const QString home = QDir::homePath();
    if (!local || home.isEmpty() || home == QLatin1String("/"))
        return path;
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

}  // namespace

NewSessionSheet* ContentView::newSessionSheet() const {
    // A closed sheet lingers until its deferred deletion; it no longer counts.
    return m_newSession && m_newSession->isVisible() ? m_newSession.data() : nullptr;
}

void ContentView::presentNewSession() {
    const auto& request = m_model.newSessionRequest();
    if (m_newSession && (!request || m_newSession->form().request().id != request->id)) {
        // The request was replaced or withdrawn: this sheet no longer answers it.
        m_newSession->disconnect(this);
        m_newSession->close();
        m_newSession->deleteLater();
    }
    if (!request || (m_newSession && m_newSession->form().request().id == request->id))
        return;
    m_newSession = new NewSessionSheet(m_model, *request, window());
    m_newSession->setAttribute(Qt::WA_DeleteOnClose);
    const QUuid id = request->id;
    connect(m_newSession, &QDialog::finished, this, [this, id] {
        if (m_model.newSessionRequest() && m_model.newSessionRequest()->id == id)
            m_model.setNewSessionRequest(std::nullopt);
    });
    m_newSession->open();
}

void ContentView::presentServerWizard() {
    const auto& mode = m_model.serverWizard();
    if (!mode || m_serverWizard)
        return;
    auto* wizard = new ServerWizard(m_model, *mode, window());
    wizard->setAttribute(Qt::WA_DeleteOnClose);
    connect(wizard, &QDialog::finished, this, [this] { m_model.setServerWizard(std::nullopt); });
    m_serverWizard = wizard;
    wizard->open();
}

void ContentView::showDoctor(HostConnection* host) {
    if (!host)
        return;
    if (m_doctor)
        m_doctor->close();
    m_doctor = new DoctorView(*host, window());
    m_doctor->setAttribute(Qt::WA_DeleteOnClose);
    m_doctor->open();
}

void ContentView::presentWorktreeQuestion() {
    const auto& removal = m_model.worktreeRemoval();
    if (m_worktreeQuestion && (!removal || removal != m_askedRemoval)) {
        // The question was answered elsewhere or replaced: this dialog no longer asks it.
        m_worktreeQuestion->disconnect();
        m_worktreeQuestion->close();
    }
    if (!removal || (m_worktreeQuestion && removal == m_askedRemoval))
        return;
    m_askedRemoval = removal;
    const AppModel::WorktreeRemoval asked = *removal;
    const SessionInfo& session = asked.session;
    const bool local = asked.host && asked.host->host().isLocal();
    const QString folder =
        shownPath(session.worktree ? session.worktree->root : session.cwd, local);
    const QString branch = session.gitBranch
                               ? tr("Branch %1 and its commits stay.").arg(*session.gitBranch)
                               : tr("Its branch and commits stay.");
    const QString message =
        asked.hasChanges
            ? tr("The worktree at %1 has uncommitted changes or new files, which deleting it "
                 "throws away. %2")
                  .arg(folder, branch)
            : tr("Its worktree at %1 can be deleted too. %2").arg(folder, branch);
    const QString first =
        asked.hasChanges ? tr("Delete Worktree Anyway") : tr("Remove Session and Worktree");
    const bool force = asked.hasChanges;
    m_worktreeQuestion =
        SidebarDialogs::confirm(window(), tr("Remove %1?").arg(session.name), message,
                                {{first, QMessageBox::DestructiveRole,
                                  [this, asked, force] { finish(asked, true, force); }},
                                 {tr("Remove Session Only"), QMessageBox::AcceptRole,
                                  [this, asked] { finish(asked, false, false); }}},
                                [this] {
                                    // This dialog is closing: it is no longer the one to withdraw.
                                    m_worktreeQuestion.clear();
                                    m_askedRemoval.reset();
                                    m_model.setWorktreeRemoval(std::nullopt);
                                });
}

void ContentView::finish(const AppModel::WorktreeRemoval& removal, bool deleteWorktree,
                         bool force) {
    QPointer<ContentView> self(this);
    m_model.finishRemoval(removal, deleteWorktree, force, [self](LinkStatus status) {
        if (self && !status)
            self->showRemovalError(status.error().description());
    });
}

void ContentView::showRemovalError(const QString& message) {
    // A later failure replaces the message of an earlier one.
    if (m_removalAlert)
        m_removalAlert->close();
    m_removalAlert =
        SidebarDialogs::alert(window(), tr("Couldn't remove the session"), message, {});
}
