// SidebarView: the naming sheet for a project's name or branch prefix, a session's name and a
// server's name.
#include "Views/Components/NameSheet.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"
#include "Views/Sidebar/SidebarView.hpp"

namespace {

using Kind = SidebarView::Naming::Kind;

// Only a branch prefix and a server name accept an empty answer. commitNaming hands an empty value
// for these two kinds straight to the model, while an empty project or session name is dropped
// there.
bool allowsEmpty(Kind kind) {
    return kind == Kind::BranchPrefix || kind == Kind::RenameHost;
}

}  // namespace

// Returns an empty title when no question is open. The return after the switch covers a kind value
// outside the four named cases.
QString SidebarView::namingTitle() const {
    if (!m_naming)
        return QString();
    switch (m_naming->kind) {
        case Kind::RenameProject:
            return tr("Rename Project");
        case Kind::BranchPrefix:
            return tr("Branch Prefix for New Tasks");
        case Kind::RenameSession:
            return tr("Rename Session");
        case Kind::RenameHost:
            return tr("Rename Server");
    }
    return QString();
}

QString SidebarView::namingConfirm() const {
    return tr("Rename");
}

// Gives the placeholder shown while the field is empty. Project and prefix get fixed examples, a
// session gets the last component of its working directory, and a server gets its alias, or
// nothing when the question carries no connection.
QString SidebarView::namingPrompt() const {
    if (!m_naming)
        return QString();
    switch (m_naming->kind) {
        case Kind::RenameProject:
            return tr("e.g. Velto");
        case Kind::BranchPrefix:
            return tr("e.g. feature/ (empty: none)");
        case Kind::RenameSession:
            return SidebarRowTexts::lastComponent(m_naming->session.cwd);
        case Kind::RenameHost:
            return m_naming->host ? m_naming->host->host().alias : QString();
    }
    return QString();
}

void SidebarView::startNaming(const Naming& naming) {
    // A new question replaces one still open.
    if (QPointer<QDialog> old = m_namingSheet) {
        // The member is cleared before close(), so the old sheet's finished handler no longer
        // matches m_namingSheet. It then leaves m_naming alone, which this call is about to
        // overwrite.
        m_namingSheet = nullptr;
        old->close();
    }
    // The field starts with the current value. A project the store no longer has starts it empty.
    ProjectStore& projects = m_model.projects();
    switch (naming.kind) {
        case Kind::RenameProject: {
            const auto project = projects.project(naming.project);
            m_draftName = project ? project->name : QString();
            break;
        }
        case Kind::BranchPrefix: {
            const auto project = projects.project(naming.project);
            m_draftName = project && project->branchPrefix ? *project->branchPrefix : QString();
            break;
        }
        case Kind::RenameSession:
            m_draftName = naming.session.name;
            break;
        case Kind::RenameHost: {
            // Without a connection, a default Host decides the draft.
            const Host host = naming.host ? naming.host->host() : Host();
            // A name that is just the alias shows as the placeholder instead.
            m_draftName = !host.isLocal() && host.name == host.alias ? QString() : host.name;
            break;
        }
    }
    // Set before the sheet is built, because namingTitle and namingPrompt read m_naming.
    m_naming = naming;
    auto* sheet = new NameSheet({namingTitle(), namingConfirm(), namingPrompt()}, m_draftName,
                                allowsEmpty(naming.kind), window());
    // The sheet deletes itself once closed, which is why the finished handler below checks it
    // through a QPointer rather than a raw pointer.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the draft in step with every edit, so m_draftName always holds what the field shows.
    connect(sheet, &NameSheet::textChanged, this,
            [this](const QString& text) { m_draftName = text; });
    connect(sheet, &NameSheet::confirmed, this, [this](const QString& text) {
        m_draftName = text;
        commitNaming();
    });
    // Closing by any choice ends the question; a newer question replaces an older one.
    QPointer<NameSheet> guard(sheet);
    connect(sheet, &QDialog::finished, this, [this, guard] {
        if (guard && m_namingSheet == guard)
            m_naming.reset();
    });
    m_namingSheet = sheet;
    sheet->open();
}

void SidebarView::commitNaming() {
    const QString name = NameSheet::confirmedName(m_draftName);
    // A confirmation that arrives after the question was reset does nothing.
    if (!m_naming)
        return;
    // A copy keeps the request fixed for the rest of the method, even if m_naming is reset or
    // replaced meanwhile.
    const Naming naming = *m_naming;
    switch (naming.kind) {
        // Both kinds pass the name through even when it is empty.
        case Kind::BranchPrefix:
            m_model.projects().setBranchPrefix(naming.project, name);
            return;
        case Kind::RenameHost:
            if (naming.host)
                m_model.renameHost(naming.host->host().id, name);
            return;
        case Kind::RenameProject:
        case Kind::RenameSession:
            break;
    }
    // An empty name leaves a project or session as it was.
    if (name.isEmpty())
        return;
    if (naming.kind == Kind::RenameProject) {
        m_model.projects().rename(naming.project, name);
        return;
    }
    // A session rename goes to its host asynchronously. Capturing the connection as a QPointer
    // means a connection gone by the time the action runs reports LinkError::closed() instead of
    // being used.
    QPointer<HostConnection> host = naming.host;
    const QString id = naming.session.id;
    // perform turns any failure reported through done into the sidebar's failure alert.
    perform([host, id, name](AppModel::StatusCallback done) {
        if (!host)
            return done(LinkError::closed());
        host->rename(id, name, [done](LinkResult<SessionInfo> result) {
            // Success maps to Done; any failure passes the link's error on unchanged.
            done(result ? LinkStatus(Done{}) : LinkStatus(result.error()));
        });
    });
}
