// The real app on a private X server with a real daemon: a session the daemon holds appears in
// the sidebar, a click selects it, and its context menu renames it on the daemon through the
// naming sheet, with mouse and keys given through X; the window's screenshot is kept in the build
// folder.
#include <gtest/gtest.h>

#include <QJsonArray>

#include "Connection/DaemonCalls.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

class SidebarUi : public UiTest {
  protected:
    std::optional<QString> daemonName(const QString& id) {
        auto listed = request<QList<SessionInfo>>(QStringLiteral("session.list"), Empty{});
        if (listed)
            for (const SessionInfo& session : listed.value())
                if (session.id == id)
                    return session.name;
        return std::nullopt;
    }

    // The visible widget whose accessible name starts with `prefix` (a session row is named
    // "<name>, <subtitle>, <status>, on <host>"), or none.
    std::optional<QJsonObject> widgetStarting(App& app, const QString& prefix) {
        const QJsonObject answer = app.ask({{"cmd", "widgets"}});
        for (const auto& value : answer.value("widgets").toArray()) {
            const QJsonObject widget = value.toObject();
            if (widget.value("visible").toBool() &&
                widget.value("name").toString().startsWith(prefix))
                return widget;
        }
        return std::nullopt;
    }
};

TEST_F(SidebarUi, ASessionRowSelectsAndItsMenuRenamesTheSession) {
    const QString id = createShell(QStringLiteral("alpha"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());

    std::optional<QJsonObject> row;
    ASSERT_TRUE(waitUntil([&] { return (row = widgetStarting(app, "alpha, ")).has_value(); }, 30s))
        << app.log().toStdString();
    EXPECT_TRUE(row->value("name").toString().endsWith(", on This Computer"))
        << row->value("name").toString().toStdString();

    // A left click selects the session: the window shows it in place of the placeholder.
    ASSERT_TRUE(app.widget("Select a session"));
    ASSERT_TRUE(clickOn(app, *row, "1"));
    EXPECT_TRUE(waitUntil([&] { return !app.widget("Select a session"); }, 30s));

    // A right click opens the row's menu; its first entry asks for the new name.
    ASSERT_TRUE(clickOn(app, *row, "3"));
    ASSERT_TRUE(app.xdotool({"key", "--delay", "100", "Down", "Return"}));
    std::optional<QJsonObject> field;
    ASSERT_TRUE(waitUntil([&] { return (field = app.widget("Name")).has_value(); }, 30s));
    EXPECT_EQ(field->value("text").toString(), "alpha");
    EXPECT_TRUE(field->value("focused").toBool());
    ASSERT_TRUE(app.xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "20", "beta"}));
    ASSERT_TRUE(app.xdotool({"key", "Return"}));

    EXPECT_TRUE(waitUntil([&] { return daemonName(id) == QString("beta"); }, 30s));
    EXPECT_TRUE(waitUntil([&] { return widgetStarting(app, "beta, ").has_value(); }, 30s));
    EXPECT_FALSE(app.widget("Name")) << "the sheet closed";

    EXPECT_FALSE(app.screenshot(QStringLiteral("sidebar")).isEmpty());
}

}  // namespace
