/*
 * Keeps the install state of each downloadable language and moves its files between the network
 * and the Languages folder. The constructor seeds the states from each catalog entry's version
 * file. install marks an entry downloading, and fetchNext then asks the fetch function for the
 * grammar and each query in turn, checking every SHA-256 before asking for the next. Once all
 * files have arrived, writeInstall builds them in a staging folder and swaps that folder in, and
 * the state ends installed or failed. Every state change goes through setState, which emits
 * statesChanged; successful installs and removals also bump the revision.
 */
#include "Model/Syntax/LanguageStore.hpp"

#include "Model/Syntax/SyntaxLog.hpp"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStringDecoder>
#include <QUuid>

namespace {

// Gives nullopt when the file can't be opened or isn't valid UTF-8, and otherwise the whole text
// exactly, untrimmed; that is why writeInstall writes the version with no line end.
std::optional<QString> readVersion(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// Fails on an open failure, a short write or a failed flush, with the path and the file's own
// error text; Truncate drops any longer earlier content.
Status writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        return Error(QCoreApplication::translate("LanguageStore", "Pivra couldn't write %1: %2")
                         .arg(path, file.errorString()));
    }
    return {};
}

// Only the last path segment, so a checksum failure names the file without its host or folders.
QString fileName(const QUrl& url) {
    return url.fileName();
}

}  // namespace

LanguageStore::LanguageStore(LanguageCatalog catalog, QString directory, Fetch fetch,
                             QObject* parent)
    : QObject(parent),
      m_catalog(std::move(catalog)),
      m_directory(std::move(directory)),
      m_fetch(std::move(fetch)) {
    // With no fetch given, downloads go through defaultFetch and so through the store's own
    // client, which is made on first use.
    if (!m_fetch) {
        m_fetch = [this](const QUrl& url, std::function<void(Result<QByteArray>)> done) {
            defaultFetch(url, std::move(done));
        };
    }
    // Only catalog ids are looked up, so folders of languages absent from the catalog get no
    // state; an unreadable or non-UTF-8 version file leaves the entry with no state, as if not
    // installed.
    for (const LanguageCatalog::Entry& entry : m_catalog.languages()) {
        if (auto version =
                readVersion(m_directory + u'/' + entry.id + QStringLiteral("/version"))) {
            m_states.insert(entry.id, State::installed(*version));
        }
    }
}

LanguageStore::~LanguageStore() = default;

std::optional<LanguageStore::State> LanguageStore::state(const QString& id) const {
    const auto it = m_states.constFind(id);
    return it == m_states.constEnd() ? std::nullopt : std::optional<State>(*it);
}

// Answers only while the entry's state is Installed, so during an update or after a failed one it
// gives nothing, even while the old folder is still on disk; the paths are built, not checked for
// existence.
std::optional<InstalledLanguage> LanguageStore::installed(const QString& path) const {
    const LanguageCatalog::Entry* entry = m_catalog.entry(path);
    if (entry == nullptr) {
        return std::nullopt;
    }
    const auto current = state(entry->id);
    if (!current || current->kind != State::Kind::Installed) {
        return std::nullopt;
    }
    const QString folder = m_directory + u'/' + entry->id;
    return InstalledLanguage{entry->id, current->text, folder + QStringLiteral("/grammar.wasm"),
                             folder + QStringLiteral("/highlights.scm")};
}

QString LanguageStore::checksumMessage(const QString& fileName) {
    return tr("%1 isn't the file Pivra expects. Nothing was installed.").arg(fileName);
}

// setState emits statesChanged before the first fetch starts, so observers see downloading even if
// the fetch answers at once.
void LanguageStore::install(const LanguageCatalog::Entry& entry) {
    setState(entry.id, State::downloading());
    fetchNext(entry, {});
}

// Fetches the grammar, then each query file, one after another; every file must match its digest
// before the next is asked for, and nothing is written until all have passed.
void LanguageStore::fetchNext(const LanguageCatalog::Entry& entry,
                              std::vector<QByteArray> fetched) {
    // One grammar plus every query: with two queries, sizes 0, 1 and 2 each fetch a file, and size
    // 3 writes the install.
    if (fetched.size() == entry.queries.size() + 1) {
        const Status written = writeInstall(entry, fetched);
        if (written) {
            setState(entry.id, State::installed(entry.version));
            ++m_revision;
            emit revisionChanged();
        } else {
            qCWarning(lcSyntax) << "installing" << entry.id
                                << "failed:" << written.error().fullText();
            setState(entry.id, State::failed(written.error().message()));
        }
        return;
    }
    // Size 0 asks for the grammar; size k asks for queries[k - 1].
    const LanguageCatalog::File& file =
        fetched.empty() ? entry.grammar : entry.queries[fetched.size() - 1];
    // The entry and file are copied into the callback, so the caller's entry need not outlive the
    // download; the QPointer lets a callback that arrives after the store is destroyed return
    // without touching it.
    m_fetch(file.url, [this, self = QPointer<LanguageStore>(this), entry, file,
                       fetched = std::move(fetched)](Result<QByteArray> bytes) mutable {
        if (self.isNull()) {
            return;
        }
        if (!bytes) {
            setState(entry.id, State::failed(bytes.error().message()));
            return;
        }
        // toHex gives lower-case hex, matching the catalog's lower-case digests; a mismatch fails
        // the whole install before anything is written, leaving any existing folder as it was.
        const QByteArray digest =
            QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex();
        if (QString::fromLatin1(digest) != file.sha256) {
            setState(entry.id, State::failed(checksumMessage(fileName(file.url))));
            return;
        }
        // Each step moves the vector into the next callback, so the fetched bytes are carried
        // along rather than copied.
        fetched.push_back(std::move(*bytes));
        fetchNext(entry, std::move(fetched));
    });
}

Status LanguageStore::writeInstall(const LanguageCatalog::Entry& entry,
                                   const std::vector<QByteArray>& files) {
    QDir directory(m_directory);
    // mkpath of "." creates the Languages folder itself, with any missing parents.
    if (!directory.mkpath(QStringLiteral("."))) {
        return Error(tr("Pivra couldn't create the folder %1.").arg(m_directory));
    }
    // A fresh UUID keeps the staging and set-aside names apart from leftovers of earlier installs.
    const QString unique = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString staging = directory.filePath(u'.' + entry.id + u'-' + unique);
    // Whatever happens below, the staging folder does not outlive the install.
    const auto cleanup = qScopeGuard([staging] { QDir(staging).removeRecursively(); });
    if (!directory.mkdir(staging)) {
        return Error(tr("Pivra couldn't create the folder %1.").arg(staging));
    }
    // Queries are joined with one line feed between them and none after: queries a and b give a,
    // line feed, b; an entry with no queries gets an empty highlights.scm.
    QByteArray highlights;
    for (size_t i = 1; i < files.size(); ++i) {
        highlights += (i > 1 ? QByteArray("\n") : QByteArray()) + files[i];
    }
    for (const auto& [name, bytes] :
         {std::pair{QStringLiteral("grammar.wasm"), files[0]},
          std::pair{QStringLiteral("highlights.scm"), highlights},
          std::pair{QStringLiteral("version"), entry.version.toUtf8()}}) {
        if (Status written = writeFile(staging + u'/' + name, bytes); !written) {
            return written;
        }
    }
    // The swap moves the old folder aside, moves the staging folder into its place, and only then
    // deletes the old one; if the second move fails, the old folder is moved back, and that
    // restore's own result is not checked.
    const QString target = directory.filePath(entry.id);
    const QString aside = directory.filePath(u'.' + entry.id + QStringLiteral("-old-") + unique);
    const bool hadOld = QFileInfo::exists(target);
    if (hadOld && !directory.rename(target, aside)) {
        return Error(tr("Pivra couldn't replace the folder %1.").arg(target));
    }
    if (!directory.rename(staging, target)) {
        if (hadOld) {
            directory.rename(aside, target);
        }
        return Error(tr("Pivra couldn't move the new files into %1.").arg(target));
    }
    // By now the staging folder has been renamed away, so the scope guard's removal finds nothing
    // to delete.
    if (hadOld) {
        QDir(aside).removeRecursively();
    }
    return {};
}

// The result of removeRecursively is ignored, and the state and revision change even when nothing
// was installed.
void LanguageStore::remove(const LanguageCatalog::Entry& entry) {
    QDir(m_directory + u'/' + entry.id).removeRecursively();
    setState(entry.id, std::nullopt);
    ++m_revision;
    emit revisionChanged();
}

// Emits even when the state is unchanged; nullopt removes the id, so states() lists only ids that
// have a state.
void LanguageStore::setState(const QString& id, std::optional<State> state) {
    if (state) {
        m_states.insert(id, *state);
    } else {
        m_states.remove(id);
    }
    emit statesChanged();
}

// Untrusted and NotSecured share one message; every other failure falls to the plain message
// naming the host.
QString LanguageStore::downloadMessage(HttpClient::Failure failure, const QString& host) {
    switch (failure) {
        case HttpClient::Failure::HostNotFound:
            return tr("The grammar couldn't be downloaded: %1 wasn't found. Check your internet "
                      "connection.")
                .arg(host);
        case HttpClient::Failure::Unreachable:
            return tr("The grammar couldn't be downloaded: %1 can't be reached. Check your "
                      "internet connection.")
                .arg(host);
        case HttpClient::Failure::TimedOut:
            return tr("The grammar couldn't be downloaded: %1 didn't answer in time.").arg(host);
        case HttpClient::Failure::Untrusted:
        case HttpClient::Failure::NotSecured:
            return tr("The grammar couldn't be downloaded: the connection to %1 couldn't be "
                      "secured.")
                .arg(host);
        case HttpClient::Failure::TooLarge:
            return tr("The grammar couldn't be downloaded: %1 sent a file far larger than a "
                      "grammar.")
                .arg(host);
        default:
            return tr("The grammar couldn't be downloaded from %1.").arg(host);
    }
}

// Refuses any scheme but http and https before a client is made, answering through done at once.
void LanguageStore::defaultFetch(const QUrl& url, std::function<void(Result<QByteArray>)> done) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")) {
        done(Error(tr("Pivra downloads grammars over http and https only.")));
        return;
    }
    if (!m_client)
        m_client = std::make_unique<HttpClient>(HttpClient::defaultUserAgent());
    HttpClient::Request request;
    request.url = url;
    // Past the limit the request fails instead of being cut short; the idle timeout bounds a
    // stalled transfer, not the total time.
    request.limit = {kMostDownloadBytes, HttpClient::Limit::Over::Fails};
    request.idleTimeout = std::chrono::seconds(60);
    m_client->start(
        std::move(request), this, [done = std::move(done)](HttpClient::Response response) {
            // A transport success with a status outside 200 to 299 still fails, with the status in
            // the message; a transport failure logs its detail and shows only the text from
            // downloadMessage.
            if (response.ok() && (response.status < 200 || response.status > 299)) {
                done(Error(tr("The server answered with status %1.").arg(response.status)));
            } else if (!response.ok()) {
                qCInfo(lcSyntax) << "grammar download failed:" << response.detail;
                done(Error(downloadMessage(response.failure, response.url.host())));
            } else {
                done(std::move(response.body));
            }
        });
}
