/*
 * Tests LanguageStore against a temporary folder and a fake fetch, without network. At
 * construction, the store reads each language's version file, and install fetches the grammar and
 * then each query in catalog order, checking every digest. Only when all are fetched and verified
 * does it write grammar.wasm, the joined highlights.scm and the version file into the language's
 * folder. Each finished install or remove raises the revision and emits revisionChanged, while a
 * failure records its message and leaves the old files.
 */
#include "LinkTestSupport.hpp"
#include "Model/Syntax/LanguageStore.hpp"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

using State = LanguageStore::State;

namespace {

// Lowercase hex SHA-256, the form the store compares against; the upper-case row below relies on
// this.
QByteArray sha(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Builds a catalog file whose URL ends in name, whose digest matches bytes, and whose size is
// bytes' length. FakeFetch keys its answers by that file name.
LanguageCatalog::File file(const QString& name, const QByteArray& bytes) {
    return {QUrl(QStringLiteral("https://example.invalid/") + name),
            QString::fromLatin1(sha(bytes)), bytes.size()};
}

// A Go entry whose grammar is expected to be the bytes WASM, with the given version and queries.
LanguageCatalog::Entry goEntry(const QString& version, std::vector<LanguageCatalog::File> queries) {
    LanguageCatalog::Entry entry;
    entry.id = QStringLiteral("go");
    entry.name = QStringLiteral("Go");
    entry.extensions = {QStringLiteral("go")};
    entry.source = QUrl(QStringLiteral("https://example.invalid/go"));
    entry.version = version;
    entry.grammar = file(QStringLiteral("go.wasm"), "WASM");
    entry.queries = std::move(queries);
    return entry;
}

// Returns <missing> for a file that cannot be opened, so a missing file never compares equal to an
// empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A fetch function over a table of URLs, answering on a later turn of the event loop as a
// download would; it records what was asked for.
class FakeFetch {
  public:
    // Answers keyed by URL file name; a name not in the table gets the error offline.
    std::map<QString, Result<QByteArray>> answers;
    // Every file name requested, in order, including those answered with an error.
    QStringList asked;

    LanguageStore::Fetch function() {
        return [this](const QUrl& url, std::function<void(Result<QByteArray>)> done) {
            asked.append(url.fileName());
            const auto found = answers.find(url.fileName());
            Result<QByteArray> answer = found == answers.end()
                                            ? Result<QByteArray>(Error(QStringLiteral("offline")))
                                            : found->second;
            // Answering on a zero-length timer means install returns before any result. Callers
            // can therefore see the Downloading state, and need an event loop to settle.
            QTimer::singleShot(0, [done = std::move(done), answer] { done(answer); });
        };
    }
};

class LanguageStoreTest : public testing::Test {
  protected:
    QString folder() const { return m_dir.path() + QStringLiteral("/Languages"); }
    // Sorted listing that includes hidden entries, so a stray temporary folder next to go would
    // show up.
    QStringList listing() const {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }
    // Polls until the id has no state or has left Downloading, failing the test if that never
    // happens.
    void waitSettled(LanguageStore& store, const QString& id) {
        ASSERT_TRUE(linktest::waitUntil([&] {
            const auto state = store.state(id);
            return !state || state->kind != State::Kind::Downloading;
        }));
    }

    QTemporaryDir m_dir;
    FakeFetch m_fetch;
};

}  // namespace

TEST_F(LanguageStoreTest, StartsFromTheVersionFilesExactlyAsWritten) {
    const LanguageCatalog::Entry go = goEntry(QStringLiteral("1.2"), {});
    LanguageCatalog::Entry c = goEntry(QStringLiteral("1"), {});
    c.id = QStringLiteral("c");
    c.extensions = {QStringLiteral("c")};
    QDir().mkpath(folder() + QStringLiteral("/go"));
    QDir().mkpath(folder() + QStringLiteral("/c"));
    // The version is written with a trailing newline, while the c folder gets no version file at
    // all.
    QFile version(folder() + QStringLiteral("/go/version"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("1.2\n");
    version.close();

    LanguageStore store(LanguageCatalog({go, c}), folder(), m_fetch.function());
    // The file's text is taken as written, newline included. The c folder without a version file
    // counts as not installed, and nothing has changed the revision.
    EXPECT_EQ(store.state(QStringLiteral("go")), State::installed(QStringLiteral("1.2\n")));
    EXPECT_EQ(store.state(QStringLiteral("c")), std::nullopt);
    EXPECT_EQ(store.revision(), 0);
    // An installed language resolves to fixed file names inside its folder, and a path without an
    // extension matches nothing.
    const InstalledLanguage expected{QStringLiteral("go"), QStringLiteral("1.2\n"),
                                     folder() + QStringLiteral("/go/grammar.wasm"),
                                     folder() + QStringLiteral("/go/highlights.scm")};
    EXPECT_EQ(store.installed(QStringLiteral("cmd/main.go")), expected);
    EXPECT_EQ(store.installed(QStringLiteral("main.c")), std::nullopt);
    EXPECT_EQ(store.installed(QStringLiteral("README")), std::nullopt);
}

TEST_F(LanguageStoreTest, InstallChecksJoinsAndSwapsInExactlyThreeFiles) {
    const LanguageCatalog::Entry go =
        goEntry(QStringLiteral("2"),
                {file(QStringLiteral("a.scm"), "a"), file(QStringLiteral("b.scm"), "b")});
    m_fetch.answers = {{QStringLiteral("go.wasm"), QByteArray("WASM")},
                       {QStringLiteral("a.scm"), QByteArray("a")},
                       {QStringLiteral("b.scm"), QByteArray("b")}};
    LanguageStore store(LanguageCatalog({go}), folder(), m_fetch.function());
    int revisionSignals = 0;
    QObject::connect(&store, &LanguageStore::revisionChanged, [&] { ++revisionSignals; });

    store.install(go);
    // The fake answers later, so right after install the state is Downloading and nothing resolves
    // yet.
    EXPECT_EQ(store.state(QStringLiteral("go")), State::downloading());
    EXPECT_EQ(store.installed(QStringLiteral("x.go")), std::nullopt);
    waitSettled(store, QStringLiteral("go"));

    EXPECT_EQ(store.state(QStringLiteral("go")), State::installed(QStringLiteral("2")));
    EXPECT_EQ(store.revision(), 1);
    EXPECT_EQ(revisionSignals, 1);
    // One request per file, grammar first, then queries in catalog order.
    EXPECT_EQ(m_fetch.asked, (QStringList{"go.wasm", "a.scm", "b.scm"}));
    EXPECT_EQ(listing(), QStringList{QStringLiteral("go")});
    EXPECT_EQ(QDir(folder() + QStringLiteral("/go")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"grammar.wasm", "highlights.scm", "version"}));
    EXPECT_EQ(readAll(folder() + QStringLiteral("/go/grammar.wasm")), "WASM");
    // Queries are joined with a single newline and no trailing one, e.g. a and b give a\nb. The
    // version file holds the catalog version as given.
    EXPECT_EQ(readAll(folder() + QStringLiteral("/go/highlights.scm")), "a\nb");
    EXPECT_EQ(readAll(folder() + QStringLiteral("/go/version")), "2");
}

TEST_F(LanguageStoreTest, NoQueryFilesInstallAnEmptyHighlightsFile) {
    const LanguageCatalog::Entry go = goEntry(QStringLiteral("1"), {});
    m_fetch.answers = {{QStringLiteral("go.wasm"), QByteArray("WASM")}};
    LanguageStore store(LanguageCatalog({go}), folder(), m_fetch.function());
    store.install(go);
    waitSettled(store, QStringLiteral("go"));
    EXPECT_EQ(store.state(QStringLiteral("go")), State::installed(QStringLiteral("1")));
    // With no queries, highlights.scm still exists but is empty; readAll would give <missing> if
    // it were absent.
    EXPECT_EQ(readAll(folder() + QStringLiteral("/go/highlights.scm")), "");
}

TEST_F(LanguageStoreTest, AFailedInstallWritesNothingAndKeepsTheOldFiles) {
    const struct {
        const char* name;
        // An upper-cased digest cannot equal the lowercase hex of the download, so the install
        // fails right after the grammar, before any query is requested.
        bool upperCaseGrammarDigest;
        // Leaving b.scm out of the answers makes the last fetch fail with offline after all three
        // were requested.
        bool secondQueryFails;
        QString message;
        QStringList asked;
    } rows[] = {
        {"upper-case digest never matches",
         true,
         false,
         LanguageStore::checksumMessage(QStringLiteral("go.wasm")),
         {"go.wasm"}},
        {"download error on the second query",
         false,
         true,
         QStringLiteral("offline"),
         {"go.wasm", "a.scm", "b.scm"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a folder holding only an old version file 1.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder() + QStringLiteral("/go"));
        QFile old(folder() + QStringLiteral("/go/version"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("1");
        old.close();
        LanguageCatalog::Entry go =
            goEntry(QStringLiteral("2"),
                    {file(QStringLiteral("a.scm"), "a"), file(QStringLiteral("b.scm"), "b")});
        if (row.upperCaseGrammarDigest) {
            go.grammar.sha256 = go.grammar.sha256.toUpper();
        }
        m_fetch.asked.clear();
        m_fetch.answers = {{QStringLiteral("go.wasm"), QByteArray("WASM")},
                           {QStringLiteral("a.scm"), QByteArray("a")}};
        if (!row.secondQueryFails) {
            m_fetch.answers.insert({QStringLiteral("b.scm"), QByteArray("b")});
        }
        LanguageStore store(LanguageCatalog({go}), folder(), m_fetch.function());
        store.install(go);
        waitSettled(store, QStringLiteral("go"));
        EXPECT_EQ(store.state(QStringLiteral("go")), State::failed(row.message));
        // The failure must not raise the revision, and the folder keeps its single go entry with
        // version 1.
        EXPECT_EQ(store.revision(), 0);
        EXPECT_EQ(m_fetch.asked, row.asked);
        EXPECT_EQ(listing(), QStringList{QStringLiteral("go")});
        EXPECT_EQ(readAll(folder() + QStringLiteral("/go/version")), "1");
        // While the state is failed, the store is expected not to resolve the language, even
        // though version 1 is on disk.
        EXPECT_EQ(store.installed(QStringLiteral("main.go")), std::nullopt);
    }
}

TEST_F(LanguageStoreTest, UpdateReplacesTheOldFilesAndRemoveForgetsEverything) {
    const LanguageCatalog::Entry go = goEntry(QStringLiteral("2"), {});
    QDir().mkpath(folder() + QStringLiteral("/go"));
    QFile old(folder() + QStringLiteral("/go/version"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("1");
    old.close();
    // A file no install writes; it must be gone after the update, showing the folder is replaced
    // whole rather than written over.
    QFile stale(folder() + QStringLiteral("/go/stale"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    m_fetch.answers = {{QStringLiteral("go.wasm"), QByteArray("WASM")}};
    LanguageStore store(LanguageCatalog({go}), folder(), m_fetch.function());
    EXPECT_EQ(store.state(QStringLiteral("go")), State::installed(QStringLiteral("1")));

    store.install(go);
    waitSettled(store, QStringLiteral("go"));
    EXPECT_EQ(store.state(QStringLiteral("go")), State::installed(QStringLiteral("2")));
    EXPECT_EQ(listing(), QStringList{QStringLiteral("go")});
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/go/stale")));
    EXPECT_EQ(store.installed(QStringLiteral("main.go"))->version, QStringLiteral("2"));

    store.remove(go);
    EXPECT_EQ(store.state(QStringLiteral("go")), std::nullopt);
    // The install and the remove each raise the revision by one, from 0 to 2.
    EXPECT_EQ(store.revision(), 2);
    EXPECT_TRUE(listing().isEmpty());
    // Removing what is not there succeeds silently and still moves the revision.
    store.remove(go);
    EXPECT_EQ(store.revision(), 3);
}
