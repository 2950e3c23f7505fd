/*
 * Holds the new-folder popover's name and sends one `folder.create` call per valid request to the
 * host's daemon. The name is trimmed of spaces and tabs at both ends before it is checked and
 * sent. The reply clears `working`, sets an error text for ordinary failures, and hands a created
 * path, or an unknown-method reply, to the picker through the callbacks.
 */
#include "Model/Folders/NewFolderForm.hpp"

#include <QCoreApplication>

#include "Connection/DaemonCalls.hpp"
#include "Model/Hosts/HostConnection.hpp"

namespace {

constexpr qint64 kUnknownMethod = -32601;

// Tabs and Unicode space separators only, so line breaks survive trimming, unlike with
// `QString::trimmed`.
bool isSpaceOrTab(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

}  // namespace

NewFolderForm::NewFolderForm(HostConnection* host, QString parent, Callbacks callbacks,
                             QObject* parentObject)
    : QObject(parentObject),
      m_host(host),
      m_parent(std::move(parent)),
      m_callbacks(std::move(callbacks)),
      m_name(QCoreApplication::translate("NewFolderForm", "Untitled Folder")) {}

void NewFolderForm::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

QString NewFolderForm::trimmedName() const {
    // E.g. " \tdocs  " becomes "docs"; a name of only blanks leaves start equal to end and gives
    // an empty string.
    qsizetype start = 0;
    qsizetype end = m_name.size();
    while (start < end && isSpaceOrTab(m_name[start]))
        ++start;
    while (end > start && isSpaceOrTab(m_name[end - 1]))
        --end;
    return m_name.mid(start, end - start);
}

bool NewFolderForm::isInvalid() const {
    const QString name = trimmedName();
    return name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
           name.contains(QLatin1Char('/'));
}

bool NewFolderForm::showsSlashHint() const {
    return trimmedName().contains(QLatin1Char('/'));
}

void NewFolderForm::create() {
    // Also stops a second click while the first request is under way.
    if (isInvalid() || m_working)
        return;
    m_working = true;
    m_error.reset();
    emit changed();
    QPointer<NewFolderForm> self(this);
    // Copied so the callbacks still run if the form is destroyed mid-request.
    const Callbacks callbacks = m_callbacks;
    auto finish = [self, callbacks](LinkResult<FolderCreated> reply) {
        // An unknown method is not shown as an error in the form; it only triggers `needsUpdate`.
        const bool unknownMethod = !reply && reply.error().kind() == LinkError::Kind::Rpc &&
                                   reply.error().code() == kUnknownMethod;
        if (self) {
            self->m_working = false;
            if (!reply && !unknownMethod)
                self->m_error = reply.error().description();
            emit self->changed();
        }
        if (reply && callbacks.created)
            callbacks.created(reply->path);
        else if (unknownMethod && callbacks.needsUpdate)
            callbacks.needsUpdate();
    };
    // Without a host, a closed-link error goes through the same `finish` synchronously.
    auto connection = m_host ? m_host->requireConnection()
                             : LinkResult<std::shared_ptr<DaemonConnection>>(LinkError::closed());
    if (!connection)
        return finish(connection.error());
    callDaemon<FolderCreated>(*connection.value(), QStringLiteral("folder.create"),
                              FolderCreateParams{m_parent, trimmedName()}, std::move(finish));
}
