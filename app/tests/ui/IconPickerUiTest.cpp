// The real app on a private X server with a real daemon: the icon picker opened from a session
// row's menu searches the symbols, a symbol chosen in a tint is stored, and the sidebar draws it
// at once, also when the tile and the swatch are chosen through their accessible actions; a logo
// found through a knowledge base and a product site on loopback is chosen with the keys alone and
// drawn in the sidebar. Screenshots are kept in the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <limits>

#include "Connection/DaemonCalls.hpp"
#include "IconTestSupport.hpp"
#include "LoopbackHttpServer.hpp"
#include "UiHarness.hpp"

using namespace uitest;
using linktest::waitUntil;

namespace {

// The screenshot's pixels for which `near` holds, left of `right` (the sidebar lies at the
// window's leading edge).
int pixels(const QString& screenshot, const std::function<bool(const QColor&)>& near,
           int right = std::numeric_limits<int>::max()) {
    const QImage image(screenshot);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < std::min(image.width(), right); ++x)
            count += near(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// Near the pink tile colour (light #FF2D55, a little lighter towards the top).
bool pink(const QColor& c) {
    return c.red() > 225 && c.green() > 20 && c.green() < 110 && c.blue() > 60 && c.blue() < 140;
}

int pinkPixels(const QString& screenshot, int right = std::numeric_limits<int>::max()) {
    return pixels(screenshot, pink, right);
}

// The logo of the loopback product site: pure green, which no tint and no theme colour is.
const QColor kLogoGreen(0, 200, 0);

bool logoGreen(const QColor& c) {
    return c.red() < 40 && c.green() > 170 && c.green() < 230 && c.blue() < 40;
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

// A screen reader's user chooses as a mouse user does: a tile's toggle action and a swatch's press
// action choose them (a radio button each, checked once chosen), and Choose stores the choice.
TEST_F(IconPickerUi, ATileAndASwatchChosenThroughTheirActionsAreStored) {
    if (const auto missing = ScreenReader::missingTools())
        GTEST_SKIP() << missing->toStdString();
    ScreenReader reader;
    ASSERT_TRUE(reader.start());
    const QString id = createShell(QStringLiteral("alpha"));
    ASSERT_FALSE(id.isEmpty());
    App app(daemon, x);
    reader.prepare(app);
    app.setEnvironment("PIVRA_KNOWLEDGE_BASE", "http://127.0.0.1:1/sparql");
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    std::optional<QJsonObject> row;
    ASSERT_TRUE(waitUntil([&] { return (row = widgetStarting(app, "alpha, ")).has_value(); }, 30s))
        << app.log().toStdString();
    ASSERT_TRUE(clickOn(app, *row, "3"));
    ASSERT_TRUE(app.xdotool({"key", "--delay", "100", "Down", "Down", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return isVisible(app, "Search"); }, 30s));
    ASSERT_TRUE(app.xdotool({"type", "--delay", "40", "leaf"}));
    ASSERT_TRUE(waitUntil([&] { return isVisible(app, "leaf"); }, 30s));

    const auto node = [&](const QString& name) -> std::optional<QJsonObject> {
        for (const QJsonObject& n : accessibleNodes(reader.tree(app)))
            if (n.value("name").toString() == name &&
                n.value("states").toArray().contains(QStringLiteral("showing")))
                return n;
        return std::nullopt;
    };
    struct Case {
        const char* name;
        const char* action;
    };
    for (const Case c : {Case{"leaf", "Toggle"}, Case{"Pink", "Press"}}) {
        SCOPED_TRACE(c.name);
        QJsonObject done;
        ASSERT_TRUE(waitUntil(
            [&] {
                done = reader.run(app, {QStringLiteral("action"), QString::fromLatin1(c.name),
                                        QString::fromLatin1(c.action)});
                return done.value("ok").toBool();
            },
            30s))
            << QJsonDocument(done).toJson().toStdString();
        std::optional<QJsonObject> read;
        EXPECT_TRUE(waitUntil(
            [&] {
                read = node(QString::fromLatin1(c.name));
                return read && read->value("role").toString() == "radio button" &&
                       read->value("states").toArray().contains(QStringLiteral("checked"));
            },
            30s))
            << (read ? QJsonDocument(*read).toJson().toStdString() : "not found");
    }
    EXPECT_GT(pinkPixels(app.screenshot("icon-picker-by-actions")), 100) << "the preview";
    const QJsonObject chose = reader.run(app, {"action", "Choose", "Press"});
    ASSERT_TRUE(chose.value("ok").toBool()) << QJsonDocument(chose).toJson().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !isVisible(app, "Search"); }, 30s));
    const int sidebar = row->value("width").toInt();
    EXPECT_TRUE(waitUntil(
        [&] { return pinkPixels(app.screenshot("icon-sidebar-by-actions"), sidebar) > 100; }, 30s))
        << "the session's row in the sidebar shows the pink leaf";
}

TEST_F(IconPickerUi, ALogoFromTheWebIsChosenWithTheKeysAndShowsInTheSidebar) {
    // The knowledge base knows "Rust" (the typed word with a capital) and its site, whose page
    // declares one icon: every address is this loopback server.
    LoopbackHttpServer web;
    const QJsonObject row{{"name", QJsonObject{{"value", "Rust"}}},
                          {"site", QJsonObject{{"value", web.url("/rust/").toString()}}},
                          {"links", QJsonObject{{"value", "40"}}}};
    web.serve("/sparql",
              QJsonDocument(QJsonObject{{"results", QJsonObject{{"bindings", QJsonArray{row}}}}})
                  .toJson());
    web.serve("/rust/", R"(<html><head><link rel="icon" sizes="256x256" href="logo.png"></head>)");
    web.serve("/rust/logo.png", icontest::png(256, 256, kLogoGreen));
    ASSERT_FALSE(createShell(QStringLiteral("ferric")).isEmpty());

    App app(daemon, x);
    app.setEnvironment("PIVRA_KNOWLEDGE_BASE", web.url("/sparql").toString());
    ASSERT_TRUE(app.start()) << app.log().toStdString();
    ASSERT_TRUE(app.focusMainWindow());
    std::optional<QJsonObject> ferric;
    ASSERT_TRUE(
        waitUntil([&] { return (ferric = widgetStarting(app, "ferric, ")).has_value(); }, 30s))
        << app.log().toStdString();
    ASSERT_TRUE(clickOn(app, *ferric, "3"));
    ASSERT_TRUE(app.xdotool({"key", "--delay", "100", "Down", "Down", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return isVisible(app, "Search"); }, 30s));

    ASSERT_TRUE(app.xdotool({"type", "--delay", "40", "rust"}));
    ASSERT_TRUE(waitUntil([&] { return isVisible(app, "Rust logo"); }, 60s))
        << web.requested().join(' ').toStdString();
    EXPECT_TRUE(web.requested().contains("/rust/logo.png"));
    // The logo tile follows the search field in the Tab chain; Space picks it, Return chooses.
    ASSERT_TRUE(app.xdotool({"key", "--delay", "150", "Tab", "space"}));
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<QJsonObject> choose = app.widget("Choose");
            return choose && choose->value("enabled").toBool();
        },
        30s));
    EXPECT_GT(pixels(app.screenshot("icon-picker-logo"), logoGreen), 500) << "tile and preview";
    ASSERT_TRUE(app.xdotool({"key", "Return"}));
    ASSERT_TRUE(waitUntil([&] { return !isVisible(app, "Search"); }, 30s));

    const int sidebar = ferric->value("width").toInt();
    EXPECT_TRUE(waitUntil(
        [&] { return pixels(app.screenshot("icon-sidebar-logo"), logoGreen, sidebar) > 50; }, 30s))
        << "the session's row in the sidebar shows the logo";
}

}  // namespace
