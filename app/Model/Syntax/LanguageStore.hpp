// The downloaded grammars: installs a catalog entry's WebAssembly grammar and highlight queries
// into the Languages folder after checking every file against the catalog's SHA-256, removes
// them, keeps one observable state per entry, and answers which installed grammar colours a path.
//
// Folder layout: <id>/grammar.wasm, <id>/highlights.scm (the query files joined by one line
// feed), <id>/version (the catalog's version, no line end); an install stages its files in
// .<id>-<UUID>/ and only then swaps them in, so the folder never holds half an install. An update
// moves the old folder aside, moves the new one in and only then deletes the old one (restoring
// it when the move fails), so a failed update never leaves the language without its grammar.
//
// GUI thread only. Downloads run through the fetch function, one file after another; hashing and
// writing happen on the GUI thread between them (grammar files are a few megabytes at most).
#pragma once

#include "Model/Syntax/InstalledLanguage.hpp"
#include "Model/Syntax/LanguageCatalog.hpp"
#include "Platform/HttpClient.hpp"
#include "Platform/Result.hpp"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class LanguageStore : public QObject {
    Q_OBJECT

  public:
    struct State {
        enum class Kind { Installed, Downloading, Failed };
        Kind kind = Kind::Downloading;
        QString text;  // the installed version, or the failure's message

        static State installed(QString version) { return {Kind::Installed, std::move(version)}; }
        static State failed(QString message) { return {Kind::Failed, std::move(message)}; }
        static State downloading() { return {Kind::Downloading, QString()}; }
        friend bool operator==(const State&, const State&) = default;
    };

    // Several times the largest grammar: a file this large or larger fails as soon as it passes.
    static constexpr qint64 kMostDownloadBytes = 32 * 1024 * 1024;

    // Downloads one file and calls `done` exactly once, on the GUI thread, with its bytes or the
    // error's user-facing description.
    using Fetch =
        std::function<void(const QUrl& url, std::function<void(Result<QByteArray>)> done)>;

    // Without a fetch function the store downloads over http and https with its own HTTP client,
    // each file within `kMostDownloadBytes` and a minute's wait for more data. States start from
    // the folder: an entry whose <id>/version reads as UTF-8 is installed with exactly that text.
    LanguageStore(LanguageCatalog catalog, QString directory, Fetch fetch = {},
                  QObject* parent = nullptr);
    ~LanguageStore() override;

    const LanguageCatalog& catalog() const { return m_catalog; }
    const QString& directory() const { return m_directory; }
    // The state of each entry that is installed, downloading or failed, by id.
    const QHash<QString, State>& states() const { return m_states; }
    std::optional<State> state(const QString& id) const;
    // Grows by one after each successful install and each removal: highlighting keyed by it runs
    // again when grammars come and go.
    int revision() const { return m_revision; }

    // The installed grammar that colours `path`, when its catalog entry is installed.
    std::optional<InstalledLanguage> installed(const QString& path) const;

    // Starts an install (or an update, or a retry); the entry is downloading at once and ends
    // installed or failed.
    void install(const LanguageCatalog::Entry& entry);
    // Deletes the entry's folder and forgets its state; never fails.
    void remove(const LanguageCatalog::Entry& entry);

    // The user-facing text of a file that failed its checksum.
    static QString checksumMessage(const QString& fileName);
    // The user-facing text of a download from `host` that failed with `error`: that the grammar
    // couldn't be downloaded, and why, in the user's words (never the network layer's own text).
    static QString downloadMessage(HttpClient::Failure failure, const QString& host);

  signals:
    void statesChanged();
    void revisionChanged();

  private:
    void fetchNext(const LanguageCatalog::Entry& entry, std::vector<QByteArray> fetched);
    Status writeInstall(const LanguageCatalog::Entry& entry, const std::vector<QByteArray>& files);
    void setState(const QString& id, std::optional<State> state);
    void defaultFetch(const QUrl& url, std::function<void(Result<QByteArray>)> done);

    LanguageCatalog m_catalog;
    QString m_directory;
    Fetch m_fetch;
    QHash<QString, State> m_states;
    int m_revision = 0;
    std::unique_ptr<HttpClient> m_client;  // made on the first default download
};
