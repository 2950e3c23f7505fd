// The real app on a private X server with a real daemon: the icon picker opened from a session
// row's menu searches the symbols, a symbol chosen in a tint is stored, and the sidebar draws it
// at once. Screenshots of the picker and of the sidebar are kept in the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>

#include <limits>

#include "Connection/DaemonCalls.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

// Pixels near the pink tile colour (light #FF2D55, a little lighter towards the top), left of
// `right` (the sidebar lies at the window's leading edge).
int pinkPixels(const QString& screenshot, int right = std::numeric_limits<int>::max()) {
    const QImage image(screenshot);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(image.width(), right); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 225 && c.green() > 20 && c.green() < 110 && c.blue() > 60 &&
                c.blue() < 140)
                ++count;
        }
    return count;
}

class IconPickerUi : public UiTest {
  protected:
    bool isVisible(App& app, const QString& name) {
        const std::optional<QJsonObject> widget = app.widget(name);
        return widget && widget->value("visible").toBool();
    }
};

TEST_F(IconPickerUi, ASymbolChosenInATintShowsInTheSidebar) {
    CreateSessionParams params;
    params.name = QStringLiteral("alpha");
    params.cwd = daemon.root();
    params.command = QStringLiteral("/bin/sh");
    params.cols = 80;
    params.rows = 24;
    ASSERT_TRUE(request<SessionInfo>(QStringLiteral("session.create"), params).ok());

    App app(daemon, x);
    // Logo searches reach no knowledge base outside this machine: nothing listens there.
    app.setEnvironment("PIVRA_KNOWLEDGE_BASE", "http://127.0.0.1:1/sparql");
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    std::optional<QJsonObject> row;
    ASSERT_TRUE(waitUntil([&] { return (row = widgetStarting(app, "alpha, ")).has_value(); }, 30s))
        << app.log().toStdString();
    EXPECT_EQ(pinkPixels(app.screenshot("icon-sidebar-before")), 0);

    // The row's menu: "Rename…", then "Choose Icon…".
    ASSERT_TRUE(clickOn(app, *row, "3"));
    ASSERT_TRUE(app.xdotool({"key", "--delay", "100", "Down", "Down", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return isVisible(app, "Search"); }, 30s));
    EXPECT_TRUE(app.widget("Search")->value("focused").toBool())
        << "without a language model the search has the keys";
    EXPECT_FALSE(app.screenshot("icon-picker").isEmpty());

    ASSERT_TRUE(app.xdotool({"type", "--delay", "40", "leaf"}));
    ASSERT_TRUE(waitUntil([&] { return isVisible(app, "leaf"); }, 30s));
    ASSERT_TRUE(clickNamed(app, "leaf"));
    ASSERT_TRUE(clickNamed(app, "Pink"));
    EXPECT_GT(pinkPixels(app.screenshot("icon-picker-chosen")), 100) << "the preview and the tile";
    ASSERT_TRUE(clickNamed(app, "Choose"));
    ASSERT_TRUE(waitUntil([&] { return !isVisible(app, "Search"); }, 30s));

    const int sidebar = row->value("width").toInt();
    EXPECT_TRUE(
        waitUntil([&] { return pinkPixels(app.screenshot("icon-sidebar"), sidebar) > 100; }, 30s))
        << "the session's row in the sidebar shows the pink leaf";
}

}  // namespace
