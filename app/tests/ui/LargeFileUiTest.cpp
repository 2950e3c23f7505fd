// A 20 MB file's page in the Changes window, under a real X server with the real app and daemon:
// both of its changes (one near the start, one 11 MB in) are on the page, read through its
// accessible text, under the notice that the file is too large to show whole. A screenshot shows
// the page.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>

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

}  // namespace

TEST_F(LargeFileUi, BothChangesOfATwentyMegabyteFileAreOnItsPage) {
    const QByteArray committed = numberedLines(400'000);
    QByteArray changed = committed;
    changed.replace(2 * 50, 50, "a change near the start of the file..............\n");
    changed.replace(220'000 * 50, 50, "a change 11 MB into the file, past any cut.......\n");
    const QString repo = changedRepository(committed, changed);
    const QString id = shellIn(QStringLiteral("large-file"), repo);
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(app, "Session Header"); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(openChangesWindow(app)) << app.log().toStdString();
    const QString window = openFirstChangedFile(app);
    ASSERT_FALSE(window.isEmpty());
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
