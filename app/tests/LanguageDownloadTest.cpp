// The downloadable languages end to end: the shipped catalog against the npm packages its URLs
// name, served from a loopback HTTP server, installed through the store's own downloads and run by
// the WebAssembly highlighter.
#include "HostileHttpServer.hpp"
#include "LinkTestSupport.hpp"
#include "LoopbackHttpServer.hpp"
#include "Model/Syntax/CodeGrammar.hpp"
#include "Model/Syntax/LanguageStore.hpp"
#include "Model/Syntax/WasmHighlighter.hpp"
#include "SyntaxTestSupport.hpp"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

using State = LanguageStore::State;

namespace {

// The fixture file behind a package CDN's URL: /npm/<package>@<version>/<path> is <path> in the
// package's tarball, which the build fetched and checked.
QString fixtureFor(const QUrl& url) {
    // Maps a CDN path to the fixture checked out by the build. For /npm/lang@v/dir/f.wasm, the
    // slash searched for after the five-character /npm/ prefix ends the package lang@v, and the
    // last @ splits it into lang and v. This gives PIVRA_NPM_FIXTURES/lang-v/package/dir/f.wasm.
    const QString path = url.path();
    const qsizetype slash = path.indexOf(u'/', QStringLiteral("/npm/").size());
    const QString package = path.mid(5, slash - 5);
    const qsizetype at = package.lastIndexOf(u'@');
    return QStringLiteral(PIVRA_NPM_FIXTURES "/%1-%2/package%3")
        .arg(package.left(at), package.mid(at + 1), path.mid(slash));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped catalog with every URL pointing to the same path on the loopback server, which
// serves the fixture bytes there.
LanguageCatalog servedCatalog(LoopbackHttpServer& server) {
    // Starts from the shipped catalog so that every real grammar and query passes through the
    // loopback server.
    std::vector<LanguageCatalog::Entry> entries = LanguageCatalog::bundled().languages();
    for (LanguageCatalog::Entry& entry : entries) {
        // Gathers pointers to the grammar and every query so that one loop can rewrite each file's
        // URL in place.
        for (LanguageCatalog::File* file : [&] {
                 std::vector<LanguageCatalog::File*> all{&entry.grammar};
                 for (LanguageCatalog::File& query : entry.queries) {
                     all.push_back(&query);
                 }
                 return all;
             }()) {
            // Serves first, because fixtureFor needs the original CDN URL; the next line replaces
            // it with the loopback URL at the same path.
            server.serve(file->url.path(), readAll(fixtureFor(file->url)));
            file->url = server.url(file->url.path());
        }
    }
    return LanguageCatalog(std::move(entries));
}

// Waits up to a minute for the highlighter. An unfinished or empty future yields no lines, so the
// span checks fail instead of blocking on result().
SyntaxLines await(QFuture<SyntaxLines> future) {
    EXPECT_TRUE(linktest::waitUntil([&] { return future.isFinished(); }, std::chrono::seconds(60)));
    return future.isFinished() && future.resultCount() > 0 ? future.result() : SyntaxLines();
}

// Settled means the store has no state for the id, or its state is anything but Downloading, such
// as installed or failed.
void waitSettled(LanguageStore& store, const QString& id) {
    ASSERT_TRUE(linktest::waitUntil(
        [&] {
            const auto state = store.state(id);
            return !state || state->kind != State::Kind::Downloading;
        },
        std::chrono::seconds(60)));
}

}  // namespace

// Compares each shipped file with its fixture: the URL must be https, and the byte count and
// lowercase hex SHA-256 must match the catalog.
TEST(LanguageCatalogShipped, EveryFileIsTheNamedPackageFileWithItsDigestAndSize) {
    const auto& languages = LanguageCatalog::bundled().languages();
    ASSERT_GE(languages.size(), 10U);
    for (const LanguageCatalog::Entry& entry : languages) {
        SCOPED_TRACE(entry.id.toStdString());
        std::vector<LanguageCatalog::File> files{entry.grammar};
        files.insert(files.end(), entry.queries.begin(), entry.queries.end());
        for (const LanguageCatalog::File& file : files) {
            SCOPED_TRACE(file.url.toString().toStdString());
            EXPECT_EQ(file.url.scheme(), QStringLiteral("https"));
            const QByteArray bytes = readAll(fixtureFor(file.url));
            EXPECT_EQ(bytes.size(), file.size);
            // toHex gives lowercase hex, so the catalog's digests must be written in lowercase to
            // compare equal.
            EXPECT_EQ(QString::fromLatin1(
                          QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()),
                      file.sha256);
        }
    }
}

TEST(LanguageCatalogShipped, EveryLanguageInstallsFromTheServerAndColoursASnippet) {
    // Each snippet pairs a path, which installed() resolves to the language, with one line to
    // colour. The Cargo.lock path relies on toml claiming that file name rather than an extension.
    const std::map<QString, std::pair<const char*, const char*>> snippets{
        {QStringLiteral("bash"), {"run.sh", "echo \"hi\" # done"}},
        {QStringLiteral("c"), {"main.c", "int main(void) { return 0; }"}},
        {QStringLiteral("cpp"), {"a.cpp", "class A { public: int x = 1; };"}},
        {QStringLiteral("csharp"), {"A.cs", "class A { int X() { return 1; } }"}},
        {QStringLiteral("css"), {"a.css", "a { color: red; } /* x */"}},
        {QStringLiteral("go"), {"main.go", "package main"}},
        {QStringLiteral("html"), {"index.html", "<p class=\"x\">hi</p>"}},
        {QStringLiteral("java"), {"A.java", "class A { int x = 1; }"}},
        {QStringLiteral("php"), {"a.php", "<?php echo \"hi\"; // x"}},
        {QStringLiteral("toml"), {"Cargo.lock", "a = \"b\" # c"}},
    };
    LoopbackHttpServer server;
    QTemporaryDir dir;
    // The store downloads through its own network code from the loopback server, into a folder
    // inside the temporary directory.
    LanguageStore store(servedCatalog(server), dir.path() + QStringLiteral("/Languages"));
    for (const LanguageCatalog::Entry& entry : store.catalog().languages()) {
        SCOPED_TRACE(entry.id.toStdString());
        store.install(entry);
        waitSettled(store, entry.id);
        ASSERT_EQ(store.state(entry.id), State::installed(entry.version));
        const auto snippet = snippets.find(entry.id);
        // A language added to the catalog without a snippet fails here, so every shipped entry
        // gets coloured.
        ASSERT_NE(snippet, snippets.end()) << "add a snippet for this language";
        const auto language = store.installed(QString::fromUtf8(snippet->second.first));
        ASSERT_TRUE(language.has_value());
        const QStringList lines{QString::fromUtf8(snippet->second.second)};
        // One input line must give one line of spans. An empty span list means the downloaded
        // grammar or query produced nothing.
        const SyntaxLines spans = await(CodeGrammar::downloaded(*language).spans(lines));
        ASSERT_EQ(spans.size(), 1U);
        EXPECT_FALSE(spans[0].empty()) << "the grammar or its query did not load";
    }
}

TEST(LanguageDownload, RefusesABadDigestThenInstallsUpdatesColoursAndRemoves) {
    LoopbackHttpServer server;
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Languages");
    const LanguageCatalog served = servedCatalog(server);
    // The served entry points at the loopback server, while the real grammar bytes are read via
    // the bundled entry's CDN URL.
    LanguageCatalog::Entry go = *served.entryWithId(QStringLiteral("go"));
    const QByteArray wasm = readAll(
        fixtureFor(LanguageCatalog::bundled().entryWithId(QStringLiteral("go"))->grammar.url));
    LanguageStore store(LanguageCatalog({go}), folder);

    // Bytes that cannot match the catalog digest make the first install fail the checksum.
    server.serve(go.grammar.url.path(), "not the grammar");
    store.install(go);
    waitSettled(store, go.id);
    // The checksum message names the grammar by the file name in its URL.
    EXPECT_EQ(store.state(go.id),
              State::failed(LanguageStore::checksumMessage(QStringLiteral("tree-sitter-go.wasm"))));
    // A failed first install must leave no folder for the language.
    EXPECT_FALSE(QDir(folder + QStringLiteral("/go")).exists());

    // The same path now serves the real grammar, and install is called again on the same store
    // after the failure.
    server.serve(go.grammar.url.path(), wasm);
    store.install(go);
    waitSettled(store, go.id);
    ASSERT_EQ(store.state(go.id), State::installed(go.version));
    const QStringList lines{QStringLiteral("package main"), QStringLiteral("func main() {}")};
    const auto installed = store.installed(QStringLiteral("cmd/main.go"));
    ASSERT_TRUE(installed.has_value());
    const SyntaxLines spans = await(CodeGrammar::downloaded(*installed).spans(lines));
    // Checks the letters lettersOf reports for func on the second line, index 1, against the
    // expected kkkk.
    EXPECT_EQ(syntaxtest::lettersOf(lines, spans, 1, QStringLiteral("func")), "kkkk");

    // A newer catalog version offers an update; afterwards the grammar is a new one.
    LanguageCatalog::Entry newer = go;
    // A second store over the same folder reads the installed version from disk. Because the
    // catalog now names another version, installing again is an update.
    newer.version = QStringLiteral("0.20.0-1");
    LanguageStore updating(LanguageCatalog({newer}), folder);
    EXPECT_EQ(updating.state(go.id), State::installed(go.version));
    updating.install(newer);
    waitSettled(updating, go.id);
    EXPECT_EQ(updating.state(go.id), State::installed(newer.version));
    // The revision counts this store's own changes from zero, so one update gives 1.
    EXPECT_EQ(updating.revision(), 1);
    const auto updated = updating.installed(QStringLiteral("main.go"));
    ASSERT_TRUE(updated.has_value());
    // The updated install must give a CodeGrammar different from the first one, yet colour the
    // same lines identically.
    EXPECT_NE(CodeGrammar::downloaded(*updated), CodeGrammar::downloaded(*installed));
    EXPECT_EQ(await(CodeGrammar::downloaded(*updated).spans(lines)), spans);
    // The listing includes hidden entries, so no temporary or leftover folder may remain next to
    // go after the swap.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("go")});

    // Removal deletes the folder at once, with no wait, and the path no longer resolves.
    updating.remove(newer);
    EXPECT_FALSE(QDir(folder + QStringLiteral("/go")).exists());
    EXPECT_EQ(updating.installed(QStringLiteral("main.go")), std::nullopt);
}

TEST(LanguageDownload, AServerErrorOrAnotherSchemeFailsWithAMessage) {
    LoopbackHttpServer server;
    QTemporaryDir dir;
    LanguageCatalog::Entry entry = LanguageCatalog::bundled().languages().front();
    // The loopback server has nothing at this path, so it answers 404, which becomes the failure
    // text.
    entry.grammar.url = server.url(QStringLiteral("/missing.wasm"));
    LanguageStore store(LanguageCatalog({entry}), dir.path());
    store.install(entry);
    waitSettled(store, entry.id);
    EXPECT_EQ(store.state(entry.id),
              State::failed(QStringLiteral("The server answered with status 404.")));

    // A file URL is refused for its scheme, and this second install runs on the same store after
    // the earlier failure.
    entry.grammar.url = QUrl::fromLocalFile(dir.path() + QStringLiteral("/x.wasm"));
    store.install(entry);
    waitSettled(store, entry.id);
    EXPECT_EQ(store.state(entry.id),
              State::failed(QStringLiteral("Pivra downloads grammars over http and https only.")));
}

TEST(LanguageDownload, ANetworkFailureSaysTheGrammarCouldNotBeDownloadedAndWhy) {
    QTemporaryDir dir;
    LanguageCatalog::Entry entry = LanguageCatalog::bundled().languages().front();
    // The listener exists only inside this block. It picks a free local port and closes on
    // leaving, so the URL points at a port where nothing listens.
    QUrl closed;
    {
        QTcpServer nobody;
        nobody.listen(QHostAddress::LocalHost);
        closed = QUrl(QStringLiteral("http://127.0.0.1:%1/g.wasm").arg(nobody.serverPort()));
    }
    entry.grammar.url = closed;
    LanguageStore store(LanguageCatalog({entry}), dir.path());
    store.install(entry);
    waitSettled(store, entry.id);
    EXPECT_EQ(store.state(entry.id),
              State::failed(QStringLiteral("The grammar couldn't be downloaded: 127.0.0.1 can't be "
                                           "reached. Check your internet connection.")));

    // downloadMessage is called directly for each failure kind with a made-up host, since these
    // failures are hard to produce on loopback.
    const struct {
        HttpClient::Failure failure;
        const char* expected;
    } rows[] = {
        {HttpClient::Failure::HostNotFound,
         "The grammar couldn't be downloaded: cdn.example wasn't found. Check your internet "
         "connection."},
        {HttpClient::Failure::TimedOut,
         "The grammar couldn't be downloaded: cdn.example didn't answer in time."},
        {HttpClient::Failure::NotSecured,
         "The grammar couldn't be downloaded: the connection to cdn.example couldn't be secured."},
        {HttpClient::Failure::Other, "The grammar couldn't be downloaded from cdn.example."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LanguageStore::downloadMessage(row.failure, QStringLiteral("cdn.example")),
                  QString::fromLatin1(row.expected));
}

// A file far larger than any grammar ends its download as soon as it passes the limit, announced
// or not, and the grammar fails with a message; the server sees its connection end.
TEST(LanguageDownload, AFileOverTheLimitEndsItsDownloadAtOnce) {
    // The test runs twice: once with a Content-Length the client can check up front, and once
    // chunked, where only the counted bytes reveal the size.
    constexpr qint64 kGigabyte = 1024LL * 1024 * 1024;
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "with its length");
        HostileHttpServer server;
        HostileHttpServer::Answer huge;
        // The server invents a gigabyte of body rather than holding it in memory.
        huge.madeUpBytes = kGigabyte;
        huge.chunked = chunked;
        server.serve("/g.wasm", huge);
        QTemporaryDir dir;
        LanguageCatalog::Entry entry = LanguageCatalog::bundled().languages().front();
        entry.grammar.url = server.url("/g.wasm");
        LanguageStore store(LanguageCatalog({entry}), dir.path());
        store.install(entry);
        waitSettled(store, entry.id);
        EXPECT_EQ(store.state(entry.id),
                  State::failed(QStringLiteral("The grammar couldn't be downloaded: 127.0.0.1 sent "
                                               "a file far larger than a grammar.")));
        // The client must close the connection, not just stop reading, for the server's open count
        // to reach zero.
        EXPECT_TRUE(linktest::waitUntil([&] { return server.openConnections() == 0; },
                                        std::chrono::seconds(60)));
        // The body sent must stay within the store's download limit plus 64 MiB. A client that
        // read to the end would exceed it.
        EXPECT_LT(server.bodyBytesSent(), LanguageStore::kMostDownloadBytes + 64 * 1024 * 1024);
    }
}
