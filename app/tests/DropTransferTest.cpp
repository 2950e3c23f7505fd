// Dropped files and images become typed paths: local files as they are (copies of lent ones in
// a private drop folder), remote ones uploaded to the real daemon, with the refusals the user
// sees for folders, big files and a host that is not connected.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sys/stat.h>
#include <unistd.h>

#include "HostConnectionTestSupport.hpp"
#include "Model/Terminal/DropFolder.hpp"
#include "Model/Terminal/DropTransfer.hpp"

using namespace linktest;

namespace {

// Succeeds only if the file opens and every byte is written; a short write counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable or missing file reads as empty, so comparisons against it fail instead of
// throwing.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets its own daemon, and the runtime and temporary folders are pointed at that
// daemon's for the length of the test.
class DropTransferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The daemon starts first because the variables below copy values from its environment.
        ASSERT_TRUE(daemon.start()) << daemon.log().toStdString();
        // Drop folders go to the daemon's private runtime folder of this test.
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", daemon.environment().value("XDG_RUNTIME_DIR").toUtf8());
        // The system's temporary folder is the daemon's own, so that files of the test count as
        // lent only where a test says so, even when the build folder is under /tmp.
        previousTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", daemon.environment().value("TMPDIR").toUtf8());
    }
    // Both variables go back to their earlier state so that later tests see the original
    // environment.
    void TearDown() override {
        restore("XDG_RUNTIME_DIR", previousRuntime);
        restore("TMPDIR", previousTemporary);
    }
    // A null value means the variable did not exist before, so it is removed rather than set to an
    // empty string.
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    // Returns a host connected over the test daemon's tools; a failed connection is reported with
    // the host's failure message but still returned.
    std::unique_ptr<TestHost> connected(const Host& kind) {
        LinkTools tools = toolsFor(daemon, &clock);
        // ssh that runs the bridge right here: a "server" whose daemon is the test's.
        const QString ssh = files.filePath(QStringLiteral("ssh"));
        EXPECT_TRUE(writeScript(
            ssh, QStringLiteral("#!/bin/sh\nexec '%1' bridge\n").arg(localBridgeDaemon())));
        tools.sshPath = ssh;
        auto host = std::make_unique<TestHost>(kind, tools);
        (*host)->connectToDaemon();
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(host->waitFor(HostConnection::State::Connected))
            << (*host)->failureMessage().toStdString();
        return host;
    }

    // What the transfer types, or the message it shows.
    QString insert(HostConnection& host, const DroppedItems& items) {
        // Every transfer belongs to session "s1", which is why local images land under
        // /pivra-drops/s1/.
        DropTransfer transfer(host, QStringLiteral("s1"));
        std::optional<QString> outcome;
        // Exactly one of the callbacks is expected to set the outcome, tagged "typed:" or
        // "error:"; on a timeout the result is an empty string and the expectation has already
        // failed.
        transfer.insert(
            items, [&](const QString& text) { outcome = QStringLiteral("typed:") + text; },
            [&](const QString& message) { outcome = QStringLiteral("error:") + message; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(QString());
    }

    // Each path becomes a file URL, as a drop from a file manager would carry it.
    DroppedItems dropFiles(const QStringList& paths) {
        DroppedItems items;
        for (const QString& path : paths)
            items.files << QUrl::fromLocalFile(path);
        return items;
    }

    TestDaemon daemon;
    ManualClock clock;
    // Outside the system's temporary folder (see SetUp), whose files count as lent.
    QTemporaryDir files{QDir::current().filePath(QStringLiteral("drops-XXXXXX"))};
    QByteArray previousRuntime;
    QByteArray previousTemporary;
};

}  // namespace

TEST_F(DropTransferTest, TypesLocalPathsEscapedWithASpaceBetweenAndAfter) {
    auto host = connected(Host::local());
    const QString a = files.filePath(QStringLiteral("a b.txt"));
    const QString b = files.filePath(QStringLiteral("c$d"));
    ASSERT_TRUE(writeFile(a, "a") && writeFile(b, "b"));
    // Files outside the temporary folders are typed as they are.
    EXPECT_EQ(insert(*host->connection, dropFiles({a, b})),
              QStringLiteral("typed:%1\\ b.txt %2\\$d ")
                  .arg(files.filePath(QStringLiteral("a")), files.filePath(QStringLiteral("c"))));
    // An empty drop resolves to an empty, successful list, and the callback has run by the time
    // resolve() returns, since nothing waits for it.
    DropTransfer transfer(*host->connection, QStringLiteral("s1"));
    std::optional<Result<QStringList>> none;
    transfer.resolve(dropFiles({}), [&](Result<QStringList> paths) { none = std::move(paths); });
    ASSERT_TRUE(none && none->ok());
    EXPECT_TRUE(none->value().isEmpty());
}

TEST_F(DropTransferTest, KeepsLentFilesInADropFolderOnce) {
    // The root and the lent path are both built from the canonical path, so they share one
    // spelling.
    const QString root = QFileInfo(files.path()).canonicalFilePath();
    // The narrow no-break space in the name becomes an ordinary space in the kept copy, as the
    // endsWith check shows.
    const QString lent = root + QStringLiteral("/shot\u202f1.png");
    ASSERT_TRUE(writeFile(lent, "picture"));
    // A path under one of the lent roots is copied into the session's drop folder, and the copy's
    // path is returned.
    auto copy = DropTransfer::keepIfLent(lent, {root}, QStringLiteral("s1"));
    ASSERT_TRUE(copy.ok()) << copy.error().message().toStdString();
    EXPECT_TRUE(copy->contains(QLatin1String("/pivra-drops/")));
    EXPECT_TRUE(copy->endsWith(QLatin1String("/shot 1.png")));
    EXPECT_EQ(readFile(*copy), "picture");
    // Dragged out of the drop folder again, it is not copied a second time.
    EXPECT_EQ(DropTransfer::keepIfLent(*copy, {root, QFileInfo(*copy).path()}, QStringLiteral("s1"))
                  .value(),
              *copy);
    // Elsewhere, nothing is copied.
    EXPECT_EQ(
        DropTransfer::keepIfLent(lent, {QStringLiteral("/nowhere")}, QStringLiteral("s1")).value(),
        lent);
}

// How a lent drop is kept: a file by a link to its bytes (never a copy, whatever its size), a
// folder by a copy with its progress while it is small enough, and a folder too large to copy as
// it is, leaving nothing behind.
TEST_F(DropTransferTest, LinksLentFilesCopiesSmallFoldersAndTypesLargeOnesAsTheyAre) {
    // Lent from a folder on the drop folders' own file system, where a link can be made.
    ASSERT_TRUE(QDir().mkpath(DropFolder::runtimeDirectory() + QStringLiteral("/lent")));
    // The canonical path matters because the kept paths are compared with it; the folder sits
    // beside pivra-drops so that a hard link can work.
    const QString root =
        QFileInfo(DropFolder::runtimeDirectory() + QStringLiteral("/lent")).canonicalFilePath();
    const QString file = root + QStringLiteral("/big.bin");
    ASSERT_TRUE(writeFile(file, QByteArray(4096, 'x')));
    const QString folder = root + QStringLiteral("/shots");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/a.png"), "aaaa") &&
                writeFile(folder + QStringLiteral("/inner/b.png"), "bbbbbb"));
    // Equal inode numbers show that the kept path is a hard link to the same bytes rather than a
    // copy.
    const auto inode = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    };
    struct Case {
        const char* rule;
        QString path;
        qint64 maxCopyBytes;
        enum { Linked, Copied, AsItIs } kept;
    };
    // The folder holds 4 + 6 = 10 bytes, so a limit of 1000 copies it and a limit of 9 refuses;
    // the 4096-byte file is over its limit of 10 and is linked anyway.
    const QList<Case> cases = {
        {"a file is linked, even over the copy limit", file, 10, Case::Linked},
        {"a folder under the limit is copied", folder, 1000, Case::Copied},
        {"a folder over the limit is typed as it is", folder, 9, Case::AsItIs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // A separate session for each case, session-0 to session-2, keeps one case's drop folder
        // from hiding another's; the AsItIs case checks that session-2 stays empty.
        const QString session = QStringLiteral("session-%1").arg(int(c.kept));
        QList<std::pair<qint64, qint64>> reports;
        auto kept = DropTransfer::keepIfLent(c.path, {root}, session, c.maxCopyBytes,
                                             [&](qint64 done, qint64 total) {
                                                 reports.append({done, total});
                                             });
        ASSERT_TRUE(kept.ok()) << kept.error().message().toStdString();
        const QString drops = DropFolder::runtimeDirectory() + QStringLiteral("/pivra-drops/");
        switch (c.kept) {
            case Case::Linked:
                EXPECT_TRUE(kept->startsWith(drops + session + QLatin1Char('/')));
                EXPECT_EQ(inode(*kept), inode(c.path));
                break;
            case Case::Copied:
                EXPECT_TRUE(kept->startsWith(drops + session + QLatin1Char('/')));
                EXPECT_EQ(readFile(*kept + QStringLiteral("/inner/b.png")), "bbbbbb");
                ASSERT_FALSE(reports.isEmpty());
                // Both progress numbers count bytes across the whole folder, so the last report is
                // 10 of 10 (4 bytes from a.png plus 6 from b.png).
                EXPECT_EQ(reports.last(), (std::pair<qint64, qint64>{10, 10}));
                break;
            case Case::AsItIs:
                EXPECT_EQ(*kept, c.path);
                EXPECT_TRUE(QDir(drops + session).isEmpty());
                break;
        }
    }
}

// A session's drop folders go once the session is no longer listed; those of listed sessions
// stay, and so does whatever a link in the drop folders points to.
TEST_F(DropTransferTest, PruningRemovesTheDropFoldersOfSessionsNoLongerListed) {
    // A private runtime folder keeps this test away from the drop folders under XDG_RUNTIME_DIR.
    QTemporaryDir runtime;
    auto kept = DropFolder::createIn(runtime.path(), QStringLiteral("alive"));
    auto gone = DropFolder::createIn(runtime.path(), QStringLiteral("removed"));
    ASSERT_TRUE(kept.ok() && gone.ok());
    ASSERT_TRUE(writeFile(*gone + QStringLiteral("/copy.txt"), "copy"));
    QTemporaryDir outside;
    ASSERT_TRUE(writeFile(outside.filePath(QStringLiteral("mine.txt")), "mine"));
    // The link inside pivra-drops points at a folder outside it, whose file must survive pruning.
    ASSERT_TRUE(QFile::link(outside.path(), runtime.path() + QStringLiteral("/pivra-drops/link")));

    // The list holds the session ids still listed; any other session folder in pivra-drops is
    // removed.
    DropFolder::pruneIn(runtime.path(), {QStringLiteral("alive")});
    EXPECT_TRUE(QDir(*kept).exists());
    EXPECT_FALSE(QDir(*gone).exists());
    // The link itself is gone, yet the file it pointed to still reads "mine", so pruning removes
    // links without following them.
    EXPECT_FALSE(QFileInfo::exists(runtime.path() + QStringLiteral("/pivra-drops/link")));
    EXPECT_EQ(readFile(outside.filePath(QStringLiteral("mine.txt"))), "mine");
}

TEST_F(DropTransferTest, KeepsDropFoldersPrivateAndRefusesOnesItDoesNotOwn) {
    QTemporaryDir runtime;
    const QString drops = runtime.filePath(QStringLiteral("pivra-drops"));
    ASSERT_TRUE(QDir().mkdir(drops));
    // An existing pivra-drops left open to everyone is accepted, then narrowed to 0700 by
    // createIn.
    ASSERT_EQ(::chmod(QFile::encodeName(drops).constData(), 0777), 0);
    auto folder = DropFolder::createIn(runtime.path(), QStringLiteral("s1"));
    ASSERT_TRUE(folder.ok()) << folder.error().message().toStdString();
    // Each new drop folder gets a name of eight uppercase hex digits inside the session's folder.
    EXPECT_TRUE(QFileInfo(*folder).fileName().contains(QRegularExpression("^[0-9A-F]{8}$")));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(drops).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    QTemporaryDir elsewhere;
    QTemporaryDir linked;
    // A pivra-drops that is a symbolic link to another folder is refused rather than used.
    ASSERT_TRUE(QFile::link(elsewhere.path(), linked.filePath(QStringLiteral("pivra-drops"))));
    auto refused = DropFolder::createIn(linked.path(), QStringLiteral("s1"));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message().contains(QLatin1String("not a folder of its own")));

    // Only root may change a folder's owner, so the foreign-owner case runs only as root, with an
    // owner id other than root's.
    if (::geteuid() == 0) {
        QTemporaryDir foreign;
        const QString theirs = foreign.filePath(QStringLiteral("pivra-drops"));
        ASSERT_TRUE(QDir().mkdir(theirs));
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 4242, 4242), 0);
        auto taken = DropFolder::createIn(foreign.path(), QStringLiteral("s1"));
        ASSERT_FALSE(taken.ok());
        EXPECT_TRUE(taken.error().message().contains(QLatin1String("another user")));
    }
}

TEST_F(DropTransferTest, WritesALocalImageAsAPngFileNamedAfterTheTime) {
    auto host = connected(Host::local());
    DroppedItems image;
    image.kind = DroppedItems::Kind::Image;
    image.png = "\x89PNG data";
    const QString typed = insert(*host->connection, image);
    ASSERT_TRUE(typed.startsWith(QLatin1String("typed:"))) << typed.toStdString();
    // The image goes under s1's drop folder, in an eight-hex-digit folder, named "Image
    // <date>T<hh.mm.ss>.png", with its space escaped and a trailing space.
    EXPECT_TRUE(typed.contains(QRegularExpression(
        R"(/pivra-drops/s1/[0-9A-F]{8}/Image\\ \d{4}-\d\d-\d\dT\d\d\.\d\d\.\d\d\.png $)")))
        << typed.toStdString();
    // The name takes the given time with dots in place of colons, so 09:05:07 becomes 09.05.07.
    EXPECT_EQ(
        DropTransfer::imageName(QDateTime(QDate(2025, 1, 31), QTime(9, 5, 7), QTimeZone::utc())),
        QStringLiteral("Image 2025-01-31T09.05.07.png"));
}

TEST_F(DropTransferTest, UploadsFilesAndImagesToAServerAndTypesWhereTheyWereStored) {
    // On an ssh host, dropped files are uploaded rather than typed as local paths.
    auto host = connected(Host::ssh(QStringLiteral("server")));
    const QString file = files.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(writeFile(file, "remote bytes"));
    const QString typed = insert(*host->connection, dropFiles({file}));
    ASSERT_TRUE(typed.startsWith(QLatin1String("typed:"))) << typed.toStdString();
    // mid(6) removes "typed:" and chopped(1) removes the trailing space; notes.txt needs no
    // escaping, so what remains is the stored path itself.
    const QString stored = typed.mid(6).chopped(1);
    EXPECT_TRUE(stored.endsWith(QLatin1String("/notes.txt")));
    // The stored path differs from the dropped one, so the bytes read back were written by the
    // upload, not read from the source.
    EXPECT_NE(stored, file);
    EXPECT_EQ(readFile(stored), "remote bytes");

    DroppedItems image;
    image.kind = DroppedItems::Kind::Image;
    image.png = "\x89PNG";
    const QString picture = insert(*host->connection, image);
    EXPECT_TRUE(picture.contains(QLatin1String("Image\\ "))) << picture.toStdString();
}

TEST_F(DropTransferTest, RefusesFoldersAndBigFilesForAServerWithoutTypingAnything) {
    auto host = connected(Host::ssh(QStringLiteral("server")));
    const QString folder = files.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // A folder is refused for a remote session with a message naming it, and nothing is typed.
    EXPECT_EQ(insert(*host->connection, dropFiles({folder})),
              QStringLiteral("error:Could not transfer the file: Folders can't be sent to a "
                             "remote session (folder)."));
    const QString big = files.filePath(QStringLiteral("big.bin"));
    // Resizing without writing makes a file one byte over kMaxUploadBytes without writing that
    // many bytes; the message shows 50 MB for both the size and the limit.
    QFile sparse(big);
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) &&
                sparse.resize(DropTransfer::kMaxUploadBytes + 1));
    sparse.close();
    EXPECT_EQ(
        insert(*host->connection, dropFiles({big})),
        QStringLiteral("error:Could not transfer the file: file too large (50 MB, limit 50 MB)"));
    // A missing file fails with the same prefix, whatever reason follows it.
    EXPECT_TRUE(insert(*host->connection, dropFiles({files.filePath(QStringLiteral("missing"))}))
                    .startsWith(QLatin1String("error:Could not transfer the file: ")));
}

TEST_F(DropTransferTest, RefusesADropWhileTheHostIsNotConnected) {
    // The host is built but never connected, so the drop is refused before any file is read.
    TestHost host(Host::local(), toolsFor(daemon, &clock));
    EXPECT_EQ(
        insert(*host.connection, dropFiles({files.filePath(QStringLiteral("x"))})),
        QStringLiteral("error:Not connected to This Computer. Try again after it reconnects."));
}
