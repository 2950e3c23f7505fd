// The Changes window's Refresh for a keyboard user, under a real X server with the real app and
// daemon: the button is disabled while each poll of the working tree loads, and the focus a user
// gave it by Tab stays on it through the polls; no other control takes a key meanwhile, and Space
// refreshes.
#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QJsonArray>

#include "Connection/DaemonCalls.hpp"
#include "DiffTestSupport.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

using difftest::git;

class ChangesRefreshUi : public UiTest {
  protected:
    // The repository's one file with `added` lines after its committed first one.
    bool addLines(int added) {
        QByteArray text = "one\n";
        for (int line = 1; line <= added; ++line)
            text += "added " + QByteArray::number(line) + "\n";
        return difftest::writeFile(m_repo + "/notes.txt", text);
    }

    // A shell session in a repository whose file has two lines added.
    QString sessionInRepository() {
        m_repo = QDir(daemon.root()).filePath(QStringLiteral("shop"));
        EXPECT_TRUE(QDir().mkpath(m_repo));
        EXPECT_TRUE(difftest::writeFile(m_repo + "/notes.txt", "one\n"));
        EXPECT_TRUE(git(m_repo, {"init", "-q", "-b", "main"}) && git(m_repo, {"add", "."}) &&
                    git(m_repo, {"commit", "-q", "-m", "first"}));
        EXPECT_TRUE(addLines(2));
        return createShellIn(m_repo);
    }

    QString createShellIn(const QString& folder) {
        CreateSessionParams params;
        params.name = QStringLiteral("refresh");
        params.cwd = folder;
        params.command = QStringLiteral("/bin/sh");
        params.cols = 100;
        params.rows = 30;
        auto created = request<SessionInfo>(QStringLiteral("session.create"), params);
        return created ? created.value().id : QString();
    }

    QString m_repo;
};

// The widgets of one window, by accessible name (the main window's changes panel has a Refresh
// of its own).
QHash<QString, QJsonObject> widgetsIn(App& app, const QString& window) {
    QHash<QString, QJsonObject> found;
    for (const auto& value : app.ask({{"cmd", "widgets"}}).value("widgets").toArray()) {
        const QJsonObject widget = value.toObject();
        if (widget.value("visible").toBool() && widget.value("window").toString() == window)
            found.insert(widget.value("name").toString(), widget);
    }
    return found;
}

QString changesWindow(App& app) {
    for (const auto& value : app.ask({{"cmd", "windows"}}).value("windows").toArray())
        if (value.toObject().value("class").toString() == QLatin1String("ChangesWindow"))
            return value.toObject().value("window").toString();
    return QString();
}

// Whether Refresh holds the window's focus and takes a press.
bool refreshFocusedAndEnabled(App& app, const QString& window) {
    const QJsonObject refresh = widgetsIn(app, window).value(QStringLiteral("Refresh"));
    return refresh.value("focusWidget").toBool() && refresh.value("enabled").toBool();
}

// Whether each named widget of the window is checked (a check box, a toggle).
QHash<QString, bool> checkedStates(App& app, const QString& window) {
    QHash<QString, bool> states;
    const QHash<QString, QJsonObject> widgets = widgetsIn(app, window);
    for (auto widget = widgets.cbegin(); widget != widgets.cend(); ++widget)
        states.insert(widget.key(), widget->value("checked").toBool());
    return states;
}

}  // namespace

TEST_F(ChangesRefreshUi, RefreshKeepsTheKeyboardFocusThroughThePollsAndSpaceRefreshes) {
    const QString id = sessionInRepository();
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start({QStringLiteral("pivra://open?session=") + id}))
        << app.log().toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return app.widget(QStringLiteral("Session Header")).has_value(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+alt+shift+d"}));
    QString window;
    ASSERT_TRUE(waitUntil([&] { return !(window = changesWindow(app)).isEmpty(); }, 60s))
        << app.log().toStdString();
    ASSERT_TRUE(app.xdotool({"windowfocus", "--sync", window}));
    const auto shows = [&](int added) {
        return waitUntil(
            [&] {
                return widgetsIn(app, window)
                    .contains(QStringLiteral("%1 lines added, 0 removed").arg(added));
            },
            60s);
    };
    ASSERT_TRUE(shows(2)) << app.log().toStdString();

    // Tab until Refresh has the focus (a poll may have it disabled as Tab passes: round again).
    for (int press = 0; press < 80 && !refreshFocusedAndEnabled(app, window); ++press) {
        const QJsonObject before = app.ask({{"cmd", "tabStops"}});
        ASSERT_TRUE(app.xdotool({"key", "Tab"}));
        // The press has landed once the focus has moved (or there is one place it can be).
        (void)waitUntil([&] { return app.ask({{"cmd", "tabStops"}}) != before; }, 5s);
    }
    // A poll may disable the button again between the loop's look and this one; the focus stays.
    ASSERT_TRUE(waitUntil([&] { return refreshFocusedAndEnabled(app, window); }, 30s))
        << "Tab never reached Refresh";
    const QHash<QString, bool> checked = checkedStates(app, window);

    // Two polls, each seen as the change it brings; the button comes back with the focus on it.
    for (const int added : {3, 4}) {
        SCOPED_TRACE(added);
        ASSERT_TRUE(addLines(added));
        ASSERT_TRUE(shows(added));
        EXPECT_TRUE(waitUntil([&] { return refreshFocusedAndEnabled(app, window); }, 30s))
            << "the focus left Refresh as a poll disabled it";
    }

    // Space on Refresh loads the change, and the focus stays; no other control was toggled.
    ASSERT_TRUE(addLines(5));
    ASSERT_TRUE(waitUntil([&] { return refreshFocusedAndEnabled(app, window); }, 30s));
    ASSERT_TRUE(app.xdotool({"key", "space"}));
    EXPECT_TRUE(shows(5));
    EXPECT_TRUE(waitUntil([&] { return refreshFocusedAndEnabled(app, window); }, 30s));
    const QHash<QString, bool> after = checkedStates(app, window);
    for (auto widget = checked.cbegin(); widget != checked.cend(); ++widget)
        if (after.contains(widget.key())) {
            EXPECT_EQ(after.value(widget.key()), widget.value()) << widget.key().toStdString();
        }
}
