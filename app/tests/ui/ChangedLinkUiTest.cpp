// A file that became a symbolic link, under a real X server with the real app and daemon: its
// page in the Changes window shows the one change it is, the file's old content going and the
// link's target coming, read through the page's accessible text.
#include <gtest/gtest.h>

#include <QFile>

#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class ChangedLinkUi : public UiTest {};

}  // namespace

TEST_F(ChangedLinkUi, AFileThatBecameALinkShowsItsOldContentAndItsTarget) {
    const QString repo = changedRepository("hello world\n", "hello world\n");
    ASSERT_TRUE(QFile::remove(repo + "/notes.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("target.txt"), repo + "/notes.txt"));
    const QString id = shellIn(QStringLiteral("link"), repo);
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    const QString window = openChangedFileOfSession(app, id);
    ASSERT_FALSE(window.isEmpty()) << app.log().toStdString();

    // The whole-file diff and the ordinary patch alike hold both sides, once each.
    QString text;
    EXPECT_TRUE(waitUntil(
        [&] {
            text = app.ask({{"cmd", "accessible"},
                            {"name", QStringLiteral("Changes of notes.txt")},
                            {"window", window}})
                       .value("text")
                       .toString();
            return text.contains("-hello world\n") && text.contains("+target.txt\n");
        },
        60s))
        << text.toStdString();
    EXPECT_EQ(text.count("hello world"), 1) << text.toStdString();
    EXPECT_FALSE(text.contains("/dev/null")) << text.toStdString();
}
