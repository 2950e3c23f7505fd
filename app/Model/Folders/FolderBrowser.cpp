/*
 * Drives the folder picker: every navigation action ends in `load`, which sends `folder.list` over
 * the host's daemon connection and applies only the reply whose generation is still the newest. A
 * successful reply replaces the listing, the path field and the selection, and clears any problem.
 * A failure goes through `applyFailure`, which marks an unknown-method reply as needing a daemon
 * update. `update` restarts or installs the daemon through the host connection and then lists the
 * current folder again, keeping `m_updating` set until that listing answers. State changes are
 * announced through `changed`, and `canNavigate` gates actions while loading or updating.
 */
#include "Model/Folders/FolderBrowser.hpp"

#include <QCoreApplication>

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"

namespace {

// Only compared together with an Rpc-kind error, so a failure of another kind with the same number
// is not read as an outdated daemon.
constexpr qint64 kUnknownMethod = -32601;

}  // namespace

// Name and locality are copied now, so messages still name the host after the weakly held
// connection is destroyed and `m_host` turns null.
FolderBrowser::FolderBrowser(HostConnection& host, QString startPath, QObject* parent)
    : QObject(parent),
      m_host(&host),
      m_hostName(host.host().name),
      m_isLocal(host.host().isLocal()),
      m_startPath(std::move(startPath)) {}

QString FolderBrowser::hostName() const {
    // Prefers the live host's current name and falls back to the copy once the connection is gone.
    return m_host ? m_host->host().name : m_hostName;
}

bool FolderBrowser::isLocalHost() const {
    return m_isLocal;
}

void FolderBrowser::setTyped(const QString& text) {
    if (m_typed == text)
        return;
    m_typed = text;
    emit changed();
}

void FolderBrowser::select(const std::optional<FolderEntry>& entry) {
    if (m_selection == entry)
        return;
    m_selection = entry;
    emit changed();
}

void FolderBrowser::setShowsHidden(bool shows) {
    if (m_showsHidden == shows)
        return;
    m_showsHidden = shows;
    emit changed();
    // The signal comes first, so the switch shows its new state while the relisting is still under
    // way.
    listAgain();
}

void FolderBrowser::load(const QString& path, std::function<void()> done) {
    // Each call takes a fresh generation. E.g. loading /a (1) and then /b (2): if /a's reply
    // arrives after /b was requested, 1 is not 2, so it is dropped and `loading` stays set until
    // /b answers.
    const quint64 generation = ++m_latest;
    m_loading = true;
    emit changed();
    // Guards against the browser being destroyed before the reply; `done` still runs in that case.
    QPointer<FolderBrowser> self(this);
    auto finish = [self, generation, done](LinkResult<FolderList> reply) {
        if (self && generation == self->m_latest) {
            if (reply) {
                self->m_list = std::move(reply).value();
                ++self->m_listVersion;
                // The path field shows the path as the daemon reports it rather than as requested.
                self->m_typed = self->m_list->path;
                // A new listing drops the old selection and any problem, including an update
                // notice.
                self->m_selection.reset();
                self->m_error.reset();
                self->m_needsUpdate = false;
            } else {
                self->applyFailure(reply.error());
            }
            self->m_loading = false;
            emit self->changed();
        }
        // Also runs for stale replies and after the browser is gone, so callers such as `update`
        // learn that their listing ended.
        if (done)
            done();
    };
    // Without a live host, a closed-link error takes the same `finish` path, synchronously, before
    // `load` returns.
    auto connection = m_host ? m_host->requireConnection()
                             : LinkResult<std::shared_ptr<DaemonConnection>>(LinkError::closed(
                                   HostConnection::tr("Not connected to %1.").arg(m_hostName)));
    if (!connection)
        return finish(connection.error());
    callDaemon<FolderList>(*connection.value(), QStringLiteral("folder.list"),
                           FolderListParams{path, m_showsHidden}, std::move(finish));
}

void FolderBrowser::applyFailure(const LinkError& error) {
    // An unknown method means the daemon cannot list folders. The wording depends on whether the
    // remedy is a local restart or a server update, and `m_needsUpdate` switches `problemTitle`.
    if (error.kind() == LinkError::Kind::Rpc && error.code() == kUnknownMethod) {
        m_needsUpdate = true;
        m_error = m_isLocal
                      ? tr("The background service on this computer is from before the last "
                           "update and can't list folders yet. After a restart, agents continue "
                           "their conversations; shells start fresh and keep their output.")
                      : tr("%1 runs an older Pivra background service that can't list folders "
                           "yet. It restarts after the update: agents continue their "
                           "conversations, shells start fresh and keep their output.")
                            .arg(hostName());
        return;
    }
    // Any other failure leaves `m_needsUpdate` as it was.
    m_error = error.description();
}

void FolderBrowser::open() {
    load(m_startPath.isEmpty() ? QStringLiteral("~") : m_startPath);
}

void FolderBrowser::goUp() {
    // Does nothing at the root or before the first listing.
    if (m_list && m_list->parent)
        load(*m_list->parent);
}

void FolderBrowser::goHome() {
    load(QStringLiteral("~"));
}

void FolderBrowser::listTyped() {
    load(m_typed);
}

void FolderBrowser::enter(const FolderEntry& entry) {
    load(childPath(entry));
}

void FolderBrowser::resetTyped() {
    if (m_list)
        setTyped(m_list->path);
}

void FolderBrowser::listAgain(std::function<void()> done) {
    // Before any listing, it uses the start path as given, even when it is empty, unlike `open`,
    // which substitutes "~".
    load(m_list ? m_list->path : m_startPath, std::move(done));
}

std::optional<QString> FolderBrowser::chosenPath() const {
    if (!m_list)
        return std::nullopt;
    // E.g. listed "/home/u" with row "src" selected gives "/home/u/src"; with no selection it
    // gives "/home/u".
    return m_selection ? childPath(*m_selection) : m_list->path;
}

void FolderBrowser::update(std::function<void()> done) {
    // A second request while one is under way is ignored, and its `done` never runs.
    if (m_updating)
        return;
    m_updating = true;
    emit changed();
    QPointer<FolderBrowser> self(this);
    // The last step: `m_updating` is cleared only once the relisting has answered, so
    // `canNavigate` stays false for the whole update.
    auto listed = [self, done] {
        if (self) {
            self->m_updating = false;
            emit self->changed();
        }
        if (done)
            done();
    };
    // Runs when the restart or the successful install is done: it clears the update notice first,
    // then relists with `listed` as the completion.
    auto updated = [self, listed] {
        if (!self)
            return;
        self->m_needsUpdate = false;
        emit self->changed();
        self->listAgain(listed);
    };
    // The connection is gone: the update is reported as a problem and finishes at once.
    if (!m_host) {
        m_updating = false;
        m_error = HostConnection::tr("Not connected to %1.").arg(m_hostName);
        emit changed();
        if (done)
            done();
        return;
    }
    // A local host is restarted; a remote one is installed through its connection, and only a
    // successful install leads to a relisting.
    if (m_isLocal)
        return m_host->restartDaemon(updated);
    m_host->installDaemon([self, updated, done](Status installed) {
        if (!self)
            return;
        if (installed)
            return updated();
        // `m_needsUpdate` stays set, so the notice remains, now with the install's message.
        self->m_error = installed.error().message();
        self->m_updating = false;
        emit self->changed();
        if (done)
            done();
    });
}

void FolderBrowser::folderCreated(const QString& path) {
    load(path);
}

void FolderBrowser::createNeedsUpdate() {
    // The current listing stays in place, but `canChoose` turns false because a problem is now
    // set.
    m_needsUpdate = true;
    m_error = tr("%1 runs an older Pivra background service that can't create folders yet. It "
                 "restarts after the update: agents continue their conversations, shells start "
                 "fresh and keep their output.")
                  .arg(hostName());
    emit changed();
}

bool FolderBrowser::canGoUp() const {
    return m_list && m_list->parent && canNavigate();
}

bool FolderBrowser::canChoose() const {
    // A shown problem blocks Choose even while an older listing is still held.
    return m_list && !m_error && canNavigate();
}

QString FolderBrowser::childPath(const FolderEntry& entry) const {
    // Joins with exactly one slash: "/" and "etc" give "/etc", "/home/u" and "src" give
    // "/home/u/src". With no listing the result is "/" and the name.
    const QString parent = m_list ? m_list->path : QString();
    if (parent.endsWith(QLatin1Char('/')))
        return parent + entry.name;
    return parent + QLatin1Char('/') + entry.name;
}

QString FolderBrowser::status() const {
    if (!m_list || m_error)
        return QStringLiteral(" ");
    const QString separator = QStringLiteral(" \u00b7 ");
    // E.g. 37 entries, truncated, with "src" selected, gives "37 folders · Showing the first 2,000
    // · Choose takes src"; `%n` picks the plural form.
    QString text = tr("%n folders", nullptr, int(m_list->entries.size()));
    if (m_list->truncated)
        text += separator + tr("Showing the first 2,000");
    if (m_selection)
        text += separator + tr("Choose takes %1").arg(m_selection->name);
    return text;
}

QString FolderBrowser::updateTitle() const {
    if (m_isLocal)
        return m_updating ? tr("Restarting…") : tr("Restart Background Service");
    return m_updating ? tr("Updating…") : tr("Update Pivra on %1").arg(hostName());
}

QString FolderBrowser::problemTitle() const {
    return m_needsUpdate ? tr("Pivra Update Required") : tr("Can't Open Folder");
}
