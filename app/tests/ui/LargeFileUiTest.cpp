// Large files' pages under a real X server with the real app and daemon, read through their
// accessible text. A 20 MB file's page in the Changes window: both of its changes (one near the
// start, one 11 MB in) are on the page, under the notice that the file is too large to show whole;
// a screenshot shows the page. A regenerated lock file whose patch the session's diff leaves out:
// its page follows every edit, and Refresh brings one that left the counts as they were.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>

#include "DiffTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class LargeFileUi : public UiTest {};

// `count` numbered lines of 50 bytes.
QByteArray numberedLines(int count) {
    QByteArray text;
    text.reserve(qsizetype(count) * 50);
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(i).rightJustified(8, '0').prepend("line ") +
                " of a file too large to show whole..\n";
    return text;
}

// A lock file of 8,000 lines of 72 bytes, each naming its `version`, from line `kept` on: the
// lines before it stay as the committed file has them. A regenerated file's patch (16,000 lines)
// passes the daemon's budget for one reply, so the session's diff leaves it out.
QByteArray lockFile(const QByteArray& version, int kept = 0) {
    QByteArray text;
    for (int i = 0; i < 8000; ++i)
        text += "entry " + QByteArray::number(i).rightJustified(5, '0') + " resolved " +
                (i < kept ? QByteArray("v0") : version) + " integrity sha512-" +
                QByteArray(34, 'a' + char(i % 26)) + "\n";
    return text;
}

// The accessible text of the visible patch of `path` in each window (empty for a window where it
// is not shown as rows).
QStringList patchTexts(App& app, const QString& path) {
    QStringList texts;
    for (const auto& value : app.ask({{"cmd", "windows"}}).value("windows").toArray())
        texts << app.ask({{"cmd", "accessible"},
                          {"name", QStringLiteral("Changes of ") + path},
                          {"window", value.toObject().value("window").toString()}})
                     .value("text")
                     .toString();
    return texts;
}

}  // namespace

TEST_F(LargeFileUi, AnOmittedPatchsPageFollowsEveryEditAndRefresh) {
    const QString repo = changedRepository(lockFile("v0"), lockFile("v1", 1));
    const QString id = shellIn(QStringLiteral("lock-file"), repo);
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    const QString window = openChangedFileOfSession(app, id);
    ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();
    const QString path = QStringLiteral("notes.txt");
    const auto page = [&] {
        return app.ask({{"cmd", "accessible"}, {"name", "Changes of " + path}, {"window", window}})
            .value("text")
            .toString();
    };
    // Every patch of the file on screen, in both windows, shows `version` and no other.
    const auto showsOnly = [&](const QByteArray& version, const QByteArray& old) {
        const QString now = "+entry 07999 resolved " + version;
        return waitUntil(
            [&] {
                if (!page().contains(now))
                    return false;
                for (const QString& text : patchTexts(app, path))
                    if (text.contains("+entry 07999 resolved " + old))
                        return false;
                return true;
            },
            120s);
    };
    ASSERT_TRUE(showsOnly("v1", "none")) << page().left(500).toStdString();

    // Regenerated twice on disk: the page follows by itself; the counts change each time.
    ASSERT_TRUE(difftest::writeFile(repo + "/notes.txt", lockFile("v2", 2)));
    EXPECT_TRUE(showsOnly("v2", "v1")) << page().left(500).toStdString();
    ASSERT_TRUE(difftest::writeFile(repo + "/notes.txt", lockFile("v3", 3)));
    EXPECT_TRUE(showsOnly("v3", "v2")) << page().left(500).toStdString();

    // Regenerated with the same counts: nothing in the session's diff tells; Refresh shows it.
    ASSERT_TRUE(difftest::writeFile(repo + "/notes.txt", lockFile("v4", 3)));
    const auto refresh = widgetIn(app, window, QStringLiteral("Refresh"));
    ASSERT_TRUE(refresh);
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto button = widgetIn(app, window, QStringLiteral("Refresh"));
            return button && button->value("enabled").toBool();
        },
        60s));
    ASSERT_TRUE(clickOn(app, *refresh));
    EXPECT_TRUE(showsOnly("v4", "v3")) << page().left(500).toStdString();
}

TEST_F(LargeFileUi, BothChangesOfATwentyMegabyteFileAreOnItsPage) {
    const QByteArray committed = numberedLines(400'000);
    QByteArray changed = committed;
    changed.replace(2 * 50, 50, "a change near the start of the file..............\n");
    changed.replace(220'000 * 50, 50, "a change 11 MB into the file, past any cut.......\n");
    const QString repo = changedRepository(committed, changed);
    const QString id = shellIn(QStringLiteral("large-file"), repo);
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    const QString window = openChangedFileOfSession(app, id);
    ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Too Large Notice"); }, 120s))
        << app.log().toStdString();

    const QString diff = QStringLiteral("Changes of notes.txt");
    QString text;
    ASSERT_TRUE(waitUntil(
        [&] {
            text = app.ask({{"cmd", "accessible"}, {"name", diff}, {"window", window}})
                       .value("text")
                       .toString();
            return text.contains("a change 11 MB into the file");
        },
        60s))
        << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains("+a change near the start of the file"));
    EXPECT_TRUE(text.contains("+a change 11 MB into the file, past any cut"));
    EXPECT_TRUE(text.contains("-line 00220000 of"));
    EXPECT_FALSE(text.contains("line 00100000 of")) << "its changes, not the whole file";
    EXPECT_TRUE(app.ask({{"cmd", "screenshot"},
                         {"class", "ChangesWindow"},
                         {"path", QDir(artifactsFolder()).filePath("large-file-page.png")}})
                    .value("ok")
                    .toBool());
}
